// Saving a drawing over an existing one: a process ended between any two steps of the save leaves a
// readable drawing at its path, a failing write names the drawing and the cause, and a drawing found
// missing beside its backup says where the backup is.
#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/cad/dxf/FileReplace.h"
#include "platform/cad/engine/Errors.h"
#include "tests/support/BoundSocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using cad::db::Database;

int linesIn(const QString& path) {
    return int(cad::dxf::readFile(path)->modelSpace()->count());
}

void addLines(Database& db, int n) {
    for (int i = 0; i < n; ++i) db.addLine(db.modelSpace(), {double(i), 0, 0}, {double(i), 1, 0});
}

// Runs `work` in a child process and waits for it; the child's exit status.
template <class Work>
int inChild(Work work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DxfSave, AProcessEndedBetweenAnyTwoStepsLeavesTheOldOrTheNewDrawingAtItsPath) {
    for (const char* stopAt : {"flushed", "temp", "backup", "rename"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        Database old;
        addLines(old, 1);
        cad::dxf::writeFile(old, path);
        const int status = inChild([&] {
            cad::dxf::setReplaceStepHook([&](const char* step) {
                if (qstrcmp(step, stopAt) == 0) ::_exit(7);
            });
            Database next;
            addLines(next, 3);
            cad::dxf::writeFile(next, path);
        });
        ASSERT_EQ(status, 7) << stopAt;
        ASSERT_TRUE(QFile::exists(path)) << stopAt;
        const int lines = linesIn(path);
        EXPECT_EQ(lines, qstrcmp(stopAt, "rename") == 0 ? 3 : 1) << stopAt;
        if (qstrcmp(stopAt, "temp") != 0 && qstrcmp(stopAt, "flushed") != 0)
            EXPECT_EQ(linesIn(dir.filePath(QStringLiteral("plan.bak"))), 1) << stopAt;
    }
}

// The new content reaches the disk before anything else happens to the drawing: a power cut after the
// rename finds the new drawing whole.
TEST(DxfSave, TheNewContentIsOnDiskBeforeTheBackupAndTheRename) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    Database db;
    addLines(db, 1);
    cad::dxf::writeFile(db, path);
    QStringList steps;
    cad::dxf::setReplaceStepHook([&](const char* step) { steps << QString::fromLatin1(step); });
    addLines(db, 1);
    cad::dxf::writeFile(db, path);
    cad::dxf::setReplaceStepHook({});
    EXPECT_EQ(steps, (QStringList{QStringLiteral("flushed"), QStringLiteral("temp"), QStringLiteral("backup"),
                                  QStringLiteral("rename")}));
    EXPECT_EQ(linesIn(path), 2);
}

TEST(DxfSave, ADrawingMissingBesideItsBackupOrAnInterruptedSaveSaysWhereTheyAre) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    EXPECT_EQ(cad::dxf::missingDrawingMessage(path), QStringLiteral("Nie znaleziono pliku rysunku: %1").arg(path));
    Database db;
    addLines(db, 1);
    cad::dxf::writeFile(db, path);
    cad::dxf::writeFile(db, path);
    QFile::remove(path);
    QFile(cad::dxf::temporaryPrefix(path) + QStringLiteral("-99-0")).open(QIODevice::WriteOnly);
    const QString message = cad::dxf::missingDrawingMessage(path);
    EXPECT_TRUE(message.contains(QStringLiteral("Obok leży kopia zapasowa %1").arg(dir.filePath(QStringLiteral("plan.bak")))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("z przerwanego zapisu"))) << message.toStdString();
    // Two saves in a row each replace the drawing; the backup holds the one before.
    EXPECT_EQ(linesIn(dir.filePath(QStringLiteral("plan.bak"))), 1);
}

TEST(DxfSave, EachSaveReplacesTheBackupAndKeepsTheDrawingsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    Database db;
    for (int lines = 1; lines <= 3; ++lines) {
        addLines(db, 1);
        cad::dxf::writeFile(db, path);
        if (lines > 1) continue;
        // A new drawing gets the user's default: its owner reads and writes it.
        const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        EXPECT_EQ(QFileInfo(path).permissions() & own, own);
        QFile::setPermissions(path,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    }
    EXPECT_EQ(linesIn(path), 3);
    EXPECT_EQ(linesIn(dir.filePath(QStringLiteral("plan.bak"))), 2);
    // The owner, group and other bits (the "user" ones depend on who runs the test).
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

TEST(DxfSave, AWriteThatFailsNamesTheDrawingAndTheCauseAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    Database old;
    addLines(old, 1);
    cad::dxf::writeFile(old, path);
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A file-size limit makes the write fail half way, as a full disk does.
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Database big;
        addLines(big, 2000);
        try {
            cad::dxf::writeFile(big, path);
        } catch (const cad::Failed& e) {
            const QString text = e.message();
            const bool named = text.startsWith(QStringLiteral("Nie można zapisać rysunku %1: ").arg(path)) &&
                               text.contains(QStringLiteral("rozmiar"));
            ::_exit(named ? 3 : 4);
        }
        ::_exit(5);
    });
    EXPECT_EQ(status, 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".plan.dxf.tmp*")}, QDir::Files | QDir::Hidden).isEmpty());
    // A folder that is not there: the cause is named.
    try {
        cad::dxf::writeFile(old, dir.filePath(QStringLiteral("brak/plan.dxf")));
        FAIL();
    } catch (const cad::Failed& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": folder nie istnieje"))) << e.message().toStdString();
    }
}

// A drawing reached through a symbolic link is saved into the file the link points to, with its
// backup beside that file; the link stays a link.
TEST(DxfSave, ASaveThroughALinkWritesTheFileItPointsToAndTheLinkStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dane")));
    const QString real = dir.filePath(QStringLiteral("dane/plan.dxf"));
    const QString link = dir.filePath(QStringLiteral("plan.dxf"));
    Database db;
    addLines(db, 1);
    cad::dxf::writeFile(db, real);
    ASSERT_EQ(::symlink("dane/plan.dxf", QFile::encodeName(link).constData()), 0);
    addLines(db, 1);
    cad::dxf::writeFile(db, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(linesIn(real), 2);
    EXPECT_EQ(linesIn(dir.filePath(QStringLiteral("dane/plan.bak"))), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.dxf")});
}

// A folder, a FIFO, a device, a socket or a loop of links is named as what it is, before a byte of it
// is read and before the save writes anything; the links of a loop stay links. Read in a child that an
// alarm ends: a FIFO with no writer would hold the reader forever.
TEST(DxfSave, WhatIsNotARegularFileIsNamedBeforeAnythingIsReadOrWritten) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("teczka.dxf"));
    const QString fifo = dir.filePath(QStringLiteral("potok.dxf"));
    const QString socket = dir.filePath(QStringLiteral("gniazdo.dxf"));
    const QString loop = dir.filePath(QStringLiteral("a.dxf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("teczka.dxf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const suitetest::BoundSocket bound(socket);
    ASSERT_TRUE(bound.bound());
    ASSERT_EQ(::symlink("b.dxf", QFile::encodeName(loop).constData()), 0);
    ASSERT_EQ(::symlink("a.dxf", QFile::encodeName(dir.filePath(QStringLiteral("b.dxf"))).constData()), 0);
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{folder, "folderem"},
                 {fifo, "potokiem (FIFO)"},
                 {QStringLiteral("/dev/null"), "urządzeniem"},
                 {socket, "gniazdem"},
                 {loop, "pętlą dowiązań symbolicznych: a.dxf -> b.dxf -> a.dxf"}};
    for (const auto& c : cases) {
        const QString cause = QStringLiteral("nie jest zwykłym plikiem, lecz %1").arg(QString::fromUtf8(c.kind));
        const int status = inChild([&] {
            ::alarm(10);
            try {
                cad::dxf::readFile(c.path);
            } catch (const cad::Failed& e) {
                ::_exit(e.message() == QStringLiteral("Nie można otworzyć pliku %1: %2").arg(c.path, cause) ? 3 : 4);
            }
            ::_exit(5);
        });
        EXPECT_EQ(status, 3) << c.kind;
        if (c.path.startsWith(QStringLiteral("/dev/"))) continue;  // the system's device is not written to
        Database db;
        try {
            cad::dxf::writeFile(db, c.path);
            ADD_FAILURE() << "saved onto " << c.kind;
        } catch (const cad::Failed& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nie można zapisać rysunku %1: %2").arg(c.path, cause));
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(loop).symLinkTarget(), dir.filePath(QStringLiteral("b.dxf")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("a.dxf"), QStringLiteral("b.dxf"), QStringLiteral("gniazdo.dxf"),
                           QStringLiteral("potok.dxf")}));
    // A drawing the user may not read is named so, not as what it is not: read by a user other than
    // the file's owner (the system's "nobody" when the test runs as root).
    const QString locked = dir.filePath(QStringLiteral("zamkniety.dxf"));
    cad::dxf::writeFile(Database(), locked);
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const int status = inChild([&] {
        if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(6);
        try {
            cad::dxf::readFile(locked);
        } catch (const cad::Failed& e) {
            ::_exit(
                e.message() ==
                        QStringLiteral("Nie można otworzyć pliku %1: brak uprawnień do odczytu").arg(locked)
                    ? 3
                    : 4);
        }
        ::_exit(5);
    });
    EXPECT_EQ(status, 3);
    try {
        cad::dxf::readFile(locked + QStringLiteral("/plan.dxf"));
        ADD_FAILURE() << "read below a file";
    } catch (const cad::Failed& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": część ścieżki nie jest folderem")))
            << e.message().toStdString();
    }
}

}  // namespace
