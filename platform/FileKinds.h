// What a path names, decided here for every reader and writer of drawings and workbooks: a regular
// file, nothing, or something that is no file, named in the user's words (a folder, a FIFO, a device,
// a socket, a loop of symbolic links); and the file a save through symbolic links writes, so that the
// links stay links. The system's own answers decide: stat, and its ELOOP for links that never end.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace platform {

// "nie jest zwykłym plikiem, lecz folderem" for what `mode` says is not a regular file; empty for a
// regular file.
inline QString notRegularFileCause(mode_t mode) {
    if (S_ISREG(mode)) return QString();
    const char* kind = S_ISDIR(mode)                    ? "folderem"
                       : S_ISFIFO(mode)                 ? "potokiem (FIFO)"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "urządzeniem"
                       : S_ISSOCK(mode)                 ? "gniazdem"
                       : S_ISLNK(mode)                  ? "dowiązaniem symbolicznym"
                                                        : "plikiem specjalnym";
    return QStringLiteral("nie jest zwykłym plikiem, lecz %1").arg(QString::fromUtf8(kind));
}

// For a file written in place rather than replaced by a rename (a lock file): what is no regular
// file, and a file with other names too (a hard link), whose other names would see the writing.
inline QString notOwnFileCause(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return notRegularFileCause(st.st_mode);
    if (st.st_nlink > 1)
        return QStringLiteral("jest dowiązaniem twardym do pliku, który ma też inne nazwy (dowiązań: %1)")
            .arg(qulonglong(st.st_nlink));
    return QString();
}

// What is at a path, symbolic links followed.
struct PathKind {
    // Absolute: the file at the end of the path's links, which a save writes (it may not be there
    // yet); the path itself when it is no link, or when its links never end.
    QString file;
    bool exists = false;  // something is there, a link loop too
    mode_t mode = 0;      // what `file` is and its permissions, when it exists
    // Empty for a regular file or nothing at all; else "nie jest zwykłym plikiem, lecz ...".
    QString cause;
};

inline PathKind pathKindOf(const QString& path) {
    PathKind kind;
    const QString given = QFileInfo(path).absoluteFilePath();
    kind.file = given;
    // The links read one by one, as the system follows them (at most 40), to name a loop as the
    // links hold it: "a.dxf -> b.dxf -> a.dxf".
    QStringList shown{QFileInfo(path).fileName()}, seen{QDir::cleanPath(given)};
    bool loop = false;
    for (int hops = 0; hops < 40 && !loop; ++hops) {
        char text[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(kind.file).constData(), text, sizeof text);
        if (n < 0) break;  // no link (or nothing) here: this is the file
        const QString target = QFile::decodeName(QByteArray(text, qsizetype(n)));
        shown << target;
        kind.file = QDir::cleanPath(QFileInfo(kind.file).absoluteDir().absoluteFilePath(target));
        loop = seen.contains(kind.file);
        seen << kind.file;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(given).constData(), &st) == 0) {
        kind.exists = true;
        kind.mode = st.st_mode;
        kind.cause = notRegularFileCause(st.st_mode);
    } else if (errno == ELOOP) {
        // No file at the end: nothing may be written in the links' place.
        kind.file = given;
        kind.exists = true;
        kind.cause = loop ? QStringLiteral("nie jest zwykłym plikiem, lecz pętlą dowiązań symbolicznych: %1")
                                .arg(shown.join(QStringLiteral(" -> ")))
                          : QStringLiteral(
                                "nie jest zwykłym plikiem, lecz dowiązaniem symbolicznym w pętli lub "
                                "w zbyt długim łańcuchu dowiązań");
    }
    return kind;
}

// The cause for what is at `path`, links followed; empty for a regular file or nothing at all.
inline QString notRegularFileCause(const QString& path) {
    return pathKindOf(path).cause;
}

// The file a save of `path` writes: see PathKind::file.
inline QString linkedFileOf(const QString& path) {
    return pathKindOf(path).file;
}

}  // namespace platform
