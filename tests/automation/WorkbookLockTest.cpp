// The lock file of the spreadsheet program that holds a workbook, found for a workbook reached
// through symbolic links: beside the file the save writes, and beside the link it was opened by.
#include "automation/WorkbookLock.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

TEST(WorkbookLock, ALockIsFoundBesideTheFileALinkLeadsToAndBesideTheLink) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dane/stare")));
    ASSERT_EQ(::symlink("stare/czasy.xlsx",
                        QFile::encodeName(dir.filePath(QStringLiteral("dane/czasy.xlsx"))).constData()),
              0);
    const QString link = dir.filePath(QStringLiteral("skrót.xlsx"));
    ASSERT_EQ(::symlink("dane/czasy.xlsx", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(automation::WorkbookLockFile(link), QString());
    const auto make = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    };
    // Excel opened it through the link, from another computer over a shared folder.
    const QString excel = make(QStringLiteral("~$skrót.xlsx"));
    EXPECT_EQ(automation::WorkbookLockFile(link), excel);
    // LibreOffice follows the links; so does the save.
    const QString office = make(QStringLiteral("dane/stare/.~lock.czasy.xlsx#"));
    EXPECT_EQ(automation::WorkbookLockFile(link), office);
    ASSERT_TRUE(QFile::remove(office));
    ASSERT_TRUE(QFile::remove(excel));
    EXPECT_EQ(automation::WorkbookLockFile(link), make(QStringLiteral("dane/stare/~$czasy.xlsx")));
}

}  // namespace
