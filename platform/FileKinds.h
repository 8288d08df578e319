// What a path names besides a regular file, and the file a path stands for through symbolic links:
// the drawing and the workbook readers and writers refuse a folder, a FIFO or a device in the same
// words, and save through a link into the file it points to.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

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

// The same for what is at `path`, links followed; empty for a regular file or nothing at all.
inline QString notRegularFileCause(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    return notRegularFileCause(st.st_mode);
}

// The file a save of `path` writes: the one its symbolic links lead to, even when that file is not
// there yet, so that the links stay links. `path` itself (made absolute) when it is no link; after
// too many links the last one, which the save then fails on with the system's cause.
inline QString linkedFileOf(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(current);
        if (!link.isSymLink()) return current;
        current = link.symLinkTarget();  // absolute, a relative target read from the link's folder
    }
    return current;
}

}  // namespace platform
