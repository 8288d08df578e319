// What a path names, on real files the test makes: symbolic links in a loop, a chain longer than the
// system follows, hard links, a UNIX socket, a FIFO, a folder and the system's /dev/null.
#include "platform/FileKinds.h"
#include "tests/support/BoundSocket.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileKinds : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
    void link(const char* target, const QString& name) {
        ASSERT_EQ(::symlink(target, QFile::encodeName(at(name)).constData()), 0) << target;
    }
    void touch(const QString& name) {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static QString noFile(const char* kind) {
        return QStringLiteral("nie jest zwykłym plikiem, lecz ") + QString::fromUtf8(kind);
    }
};

TEST_F(FileKinds, WhatIsNoFileIsNamedAsWhatItIs) {
    touch(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("teczka")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("potok"))).constData(), 0644), 0);
    const suitetest::BoundSocket socket(at(QStringLiteral("gniazdo.dxf")));
    ASSERT_TRUE(socket.bound());
    const struct {
        QString path;
        QString cause;
    } cases[] = {{at(QStringLiteral("plan.dxf")), QString()},
                 {at(QStringLiteral("brak.dxf")), QString()},
                 {at(QStringLiteral("teczka")), noFile("folderem")},
                 {at(QStringLiteral("potok")), noFile("potokiem (FIFO)")},
                 {at(QStringLiteral("gniazdo.dxf")), noFile("gniazdem")},
                 {QStringLiteral("/dev/null"), noFile("urządzeniem")}};
    for (const auto& c : cases) {
        const platform::PathKind kind = platform::pathKindOf(c.path);
        EXPECT_EQ(kind.cause, c.cause) << c.path.toStdString();
        EXPECT_EQ(kind.exists, !c.path.endsWith(QStringLiteral("brak.dxf"))) << c.path.toStdString();
        EXPECT_EQ(kind.file, c.path);
    }
    EXPECT_TRUE(S_ISREG(platform::pathKindOf(at(QStringLiteral("plan.dxf"))).mode));
}

// A loop is named as the links hold it, and a save finds no file at its end to write: the name
// given is kept, so that nothing takes the links' place.
TEST_F(FileKinds, LinksThatNeverEndAreNamedAndLeaveNoFileToWrite) {
    link("b.dxf", QStringLiteral("a.dxf"));
    link("./b.dxf", QStringLiteral("c.dxf"));  // into the loop from outside it
    link("a.dxf", QStringLiteral("b.dxf"));
    link("sam.dxf", QStringLiteral("sam.dxf"));
    const QString loop = noFile("pętlą dowiązań symbolicznych: ");
    for (const auto& [name, shown] : {std::pair{"a.dxf", "a.dxf -> b.dxf -> a.dxf"},
                                      std::pair{"c.dxf", "c.dxf -> ./b.dxf -> a.dxf -> b.dxf"},
                                      std::pair{"sam.dxf", "sam.dxf -> sam.dxf"}}) {
        const platform::PathKind kind = platform::pathKindOf(at(QString::fromUtf8(name)));
        EXPECT_EQ(kind.cause, loop + QString::fromUtf8(shown));
        EXPECT_TRUE(kind.exists);
        EXPECT_EQ(kind.file, at(QString::fromUtf8(name)));
    }
    // 41 links in a row are more than the system follows; a folder that is a loop has no end either.
    touch(QStringLiteral("l41"));
    for (int i = 40; i >= 0; --i)
        link(QStringLiteral("l%1").arg(i + 1).toUtf8().constData(), QStringLiteral("l%1").arg(i));
    link("petla", QStringLiteral("petla"));
    const QString endless = noFile("dowiązaniem symbolicznym w pętli lub w zbyt długim łańcuchu dowiązań");
    EXPECT_EQ(platform::notRegularFileCause(at(QStringLiteral("l0"))), endless);
    EXPECT_EQ(platform::notRegularFileCause(at(QStringLiteral("petla/plan.dxf"))), endless);
    // One link fewer, the system reaches the file.
    EXPECT_EQ(platform::pathKindOf(at(QStringLiteral("l1"))).file, at(QStringLiteral("l41")));
    EXPECT_TRUE(platform::notRegularFileCause(at(QStringLiteral("l1"))).isEmpty());
}

// A save through links writes the file at their end, also when it is not there yet.
TEST_F(FileKinds, ASaveThroughLinksWritesTheFileAtTheirEnd) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dane/stare")));
    touch(QStringLiteral("dane/stare/plan.dxf"));
    link("stare/plan.dxf", QStringLiteral("dane/plan.dxf"));
    link("dane/plan.dxf", QStringLiteral("plan.dxf"));
    link(QFile::encodeName(at(QStringLiteral("dane/nowy.dxf"))).constData(), QStringLiteral("nowy.dxf"));
    const platform::PathKind linked = platform::pathKindOf(at(QStringLiteral("plan.dxf")));
    EXPECT_EQ(linked.file, at(QStringLiteral("dane/stare/plan.dxf")));
    EXPECT_TRUE(linked.exists);
    EXPECT_TRUE(linked.cause.isEmpty());
    const platform::PathKind dangling = platform::pathKindOf(at(QStringLiteral("nowy.dxf")));
    EXPECT_EQ(dangling.file, at(QStringLiteral("dane/nowy.dxf")));
    EXPECT_FALSE(dangling.exists);
    EXPECT_TRUE(dangling.cause.isEmpty());
    EXPECT_EQ(platform::linkedFileOf(QStringLiteral("/dev/null")), QStringLiteral("/dev/null"));
}

// A file written in place must have no other name: a hard link's other name would see the writing.
TEST_F(FileKinds, AFileWithOtherNamesIsNoneToWriteInPlace) {
    touch(QStringLiteral("blokada"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(at(QStringLiteral("blokada"))).constData(), &st), 0);
    EXPECT_TRUE(platform::notOwnFileCause(st).isEmpty());
    ASSERT_EQ(::link(QFile::encodeName(at(QStringLiteral("blokada"))).constData(),
                     QFile::encodeName(at(QStringLiteral("cudzy.txt"))).constData()),
              0);
    ASSERT_EQ(::stat(QFile::encodeName(at(QStringLiteral("blokada"))).constData(), &st), 0);
    EXPECT_EQ(platform::notOwnFileCause(st),
              QStringLiteral("jest dowiązaniem twardym do pliku, który ma też inne nazwy (dowiązań: 2)"));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_EQ(platform::notOwnFileCause(st), noFile("urządzeniem"));
}

}  // namespace
