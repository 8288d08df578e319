// The DXF reader: sections, tables, blocks, entities and objects into the drawing database.
// Modelled kinds are parsed into their records; everything else is kept as tags. This file reads
// the records every section is made of and the sections in their order; each section's own
// reading is in the file DxfReading.h names for it.
#include "platform/cad/dxf/DxfReader.h"

#include "platform/cad/dxf/BinaryDxf.h"
#include "platform/cad/dxf/DxfReading.h"
#include "platform/cad/dxf/FileErrors.h"

#include "platform/FileKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cad::dxf::reading {

using namespace cad::db;

QString Reader::name(const RawTag& t) {
    auto it = names_.find(t.value);
    if (it != names_.end()) return it->second;
    QString v = text(t).trimmed();
    names_.emplace(t.value, v);
    return v;
}

bool Reader::readRecord(std::vector<RawTag>& out, QString& type, qint64& line) {
    out.clear();
    RawTag t;
    if (!tk_.next(t)) return false;
    if (t.code != 0) tk_.fail(t.line, QStringLiteral("oczekiwano kodu grupy 0, jest %1").arg(t.code));
    // Record types repeat endlessly: one shared string per type.
    const std::string_view tv = trimmed(t.value);
    auto it = types_.find(tv);
    if (it == types_.end())
        it = types_.emplace(tv, QString::fromLatin1(tv.data(), qsizetype(tv.size()))).first;
    type = it->second;
    line = t.line;
    while (tk_.next(t)) {
        if (t.code == 0) {
            tk_.pushBack();
            break;
        }
        out.push_back(t);
    }
    return true;
}

// Where the application group opened at `rec[open]` ("{NAME") closes: the index of its "}" (or
// "NAME}", as some writers close it), or 0 when another group opens, a subclass marker or the
// extended data comes first. A scan stops at the next opener, so the scans of a record's openers
// never cover a tag twice.
size_t groupEnd(const std::vector<RawTag>& rec, size_t open) {
    const std::string_view name = trimmed(rec[open].value).substr(1);
    for (size_t k = open + 1; k < rec.size(); ++k) {
        const RawTag& t = rec[k];
        if (t.code == 100 || t.code >= 1000) return 0;
        if (t.code != 102) continue;
        const std::string_view v = trimmed(t.value);
        if (v == "}" || (v.size() == name.size() + 1 && v.back() == '}' && v.substr(0, name.size()) == name))
            return k;
        if (v.starts_with('{')) return 0;
    }
    return 0;
}

// The engine's own groups: reactors (330s only) and the extension dictionary (one 360); 0 when the
// group opened at `rec[open]` and closing at `end` is neither, or holds more than its pointers.
static int ownGroup(const std::vector<RawTag>& rec, size_t open, size_t end) {
    const std::string_view v = trimmed(rec[open].value);
    const int code = v == "{ACAD_REACTORS" ? 330 : v == "{ACAD_XDICTIONARY" && end == open + 2 ? 360 : 0;
    for (size_t k = open + 1; code && k < end; ++k)
        if (rec[k].code != code) return 0;
    return code;
}

void Reader::split(const std::vector<RawTag>& rec, Split& s, const QString& type, bool dimstyle) {
    s.handle = s.owner = s.extDict = 0;
    s.reactors.clear();
    s.appData.clear();
    s.body.clear();
    s.xdata.clear();
    // Of several reactor or dictionary groups the last holds, as in other CAD programs; the earlier
    // ones are kept verbatim among the other groups, which the writer puts before them, so every save
    // writes the head as read.
    size_t lastReactors = rec.size(), lastDict = rec.size();
    for (size_t i = 0; i < rec.size() && rec[i].code != 100 && rec[i].code < 1000; ++i) {
        if (rec[i].code != 102 || !trimmed(rec[i].value).starts_with('{')) continue;
        if (const size_t end = groupEnd(rec, i)) {
            const int own = ownGroup(rec, i, end);
            if (own == 330) lastReactors = i;
            if (own == 360) lastDict = i;
            i = end;
        }
    }
    bool seenSubclass = false;
    bool inXdata = false;
    for (size_t i = 0; i < rec.size(); ++i) {
        const RawTag& t = rec[i];
        if (inXdata || t.code >= 1000) {
            inXdata = true;
            s.xdata.push_back(&t);
            continue;
        }
        if (!seenSubclass && s.handle == 0 && (t.code == 5 || (dimstyle && t.code == 105))) {
            s.handle = toHandle(t);
            continue;
        }
        // Application groups stand in the record's head, before its subclass markers; from the
        // first marker on, 102 is the record's own data (an XRECORD's, a proxy's).
        if (t.code == 102 && !seenSubclass) {
            const std::string_view v = trimmed(t.value);
            if (const size_t end = v.starts_with('{') ? groupEnd(rec, i) : 0) {
                if (i == lastReactors) {
                    for (size_t k = i + 1; k < end; ++k) s.reactors.push_back(toHandle(rec[k]));
                } else if (i == lastDict) {
                    s.extDict = toHandle(rec[i + 1]);
                } else {
                    // Another application's group (or one of these holding more than its pointers,
                    // or an earlier one), kept verbatim.
                    for (size_t k = i; k <= end; ++k) s.appData.push_back(toTag(rec[k]));
                }
                i = end;
                continue;
            }
            // A 102 of the head that opens no group is kept there, in its order among the groups.
            if (v.starts_with('{')) noteOpenGroup(t, type, s.handle);
            s.appData.push_back(toTag(t));
            continue;
        }
        if (t.code == 330 && !seenSubclass && s.owner == 0) {
            s.owner = toHandle(t);
            continue;
        }
        if (t.code == 100) seenSubclass = true;
        s.body.push_back(&t);
    }
}

void Reader::noteOpenGroup(const RawTag& opener, const QString& type, quint64 handle) {
    noteRecord(
        QStringLiteral("Grupa aplikacji \"%1\" w obiekcie %2 o uchwycie %3 nie jest zamknięta kodem 102 "
                       "\"}\": jej kody zachowano na miejscu jako dane obiektu.")
            .arg(text(opener).trimmed(), type, handleToText(handle)));
}

void Reader::noteRecord(const QString& sentence) {
    if (++recordNotes_ <= MaxRecordNotes) db_->readNotes << sentence;
}

void Reader::applyObject(DbObject* o, const Split& s) {
    o->ownerHandle = s.owner;
    o->extensionDictionary = s.extDict;
    o->reactors = s.reactors;
    o->appData = s.appData;
    o->xdata.clear();
    o->xdata.reserve(s.xdata.size());
    for (const RawTag* t : s.xdata) o->xdata.push_back(toTag(*t));
}

std::unique_ptr<Database> Reader::run() {
    collectHandles(data_);
    RawTag t;
    // A file of no section (blank, or an EOF marker alone) holds no drawing: opened, it would show an
    // empty one as if that were what the file holds.
    bool anySection = false;
    const auto refuseEmpty = [&] {
        if (!anySection) tk_.fail(tk_.line(), QStringLiteral("plik jest pusty albo nie zawiera danych DXF"));
    };
    for (;;) {
        if (!tk_.next(t)) {
            refuseEmpty();
            break;  // a missing EOF marker after complete sections is tolerated
        }
        const std::string_view v = trimmed(t.value);
        if (t.code != 0) tk_.fail(t.line, QStringLiteral("oczekiwano kodu grupy 0, jest %1").arg(t.code));
        if (v == "EOF") {
            refuseEmpty();
            break;
        }
        anySection = true;
        if (v != "SECTION")
            tk_.fail(t.line,
                     QStringLiteral("oczekiwano SECTION, jest \"%1\"")
                         .arg(QString::fromLatin1(v.data(), qsizetype(std::min<size_t>(v.size(), 40)))));
        RawTag n;
        if (!tk_.next(n) || n.code != 2) tk_.fail(t.line, QStringLiteral("sekcja nie ma nazwy"));
        const std::string_view section = trimmed(n.value);
        if (section == "HEADER")
            readHeader();
        else if (section == "CLASSES")
            readClasses();
        else if (section == "TABLES")
            readTables();
        else if (section == "BLOCKS")
            readBlocks();
        else if (section == "ENTITIES")
            readEntities(nullptr, "ENDSEC");
        else if (section == "OBJECTS")
            readObjects();
        else if (section == "THUMBNAILIMAGE")
            skipSection();  // a preview of the drawing as it was: stale after any change
        else
            keepSection(cp_.decode(section.data(), qsizetype(section.size())));
    }
    finish();
    return std::move(db_);
}

void Reader::keepSection(const QString& name) {
    RawTag t;
    const qint64 start = tk_.line();
    Tags tags;
    while (tk_.next(t)) {
        if (t.code == 0 && trimmed(t.value) == "ENDSEC") {
            db_->extraSections.emplace_back(name, std::move(tags));
            return;
        }
        tags.push_back(toTag(t));
    }
    tk_.fail(start, QStringLiteral("sekcja nie jest zamknięta przez ENDSEC"));
}

void Reader::skipSection() {
    RawTag t;
    const qint64 start = tk_.line();
    while (tk_.next(t))
        if (t.code == 0 && trimmed(t.value) == "ENDSEC") return;
    tk_.fail(start, QStringLiteral("sekcja nie jest zamknięta przez ENDSEC"));
}

}  // namespace cad::dxf::reading

namespace cad::dxf {

using reading::Reader;
using namespace cad::db;

std::unique_ptr<Database> readBuffer(const QByteArray& data, const QString& sourceName) {
    if (isBinaryDxf(data)) {
        // Binary files hold the same pairs: read through their text form.
        const QByteArray text = binaryDxfToText(data, sourceName);
        Reader reader(text, sourceName);
        return reader.run();
    }
    Reader reader(data, sourceName);
    return reader.run();
}

QString resolveDrawingFile(const QString& path) {
    const QFileInfo info(QString(path).replace('\\', '/'));
    const QString wanted = info.completeBaseName() + QStringLiteral(".dxf");
    QDir dir = info.dir();
    // Folders on the way may differ in case too.
    if (!dir.exists()) {
        QString resolved = info.path().startsWith('/') ? QStringLiteral("/") : QStringLiteral(".");
        for (const QString& part : info.path().split('/', Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".")) continue;
            const QStringList entries = QDir(resolved).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            const auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it == entries.end()) return {};
            resolved = QDir(resolved).filePath(*it);
        }
        dir = QDir(resolved);
    }
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

std::unique_ptr<Database> readFile(const QString& path) {
    // Opened without waiting for a writer (a FIFO would hold the open) and looked at before a byte
    // is read: a folder, a FIFO or a device is no drawing, and "/dev/zero" would be read until
    // memory runs out.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) throw NotFound(QStringLiteral("Plik %1 nie istnieje").arg(path));
        // A socket (which no open reads) and a loop of links are named as what they are.
        QString cause = platform::notRegularFileCause(path);
        if (cause.isEmpty())
            cause = err == EACCES || err == EPERM ? QStringLiteral("brak uprawnień do odczytu")
                                                  : systemErrorText(err);
        throw Failed(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, cause));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Failed(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, platform::notRegularFileCause(st.st_mode)));
    }
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);  // a file descriptor open for reading
    // The file is mapped rather than copied; values are decoded straight from the mapping.
    QByteArray data;
    uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (mapped)
        data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()));
    else
        data = file.readAll();
    auto db = readBuffer(data, QFileInfo(path).fileName());
    db->filePath = QFileInfo(path).absoluteFilePath();
    return db;
}

}  // namespace cad::dxf
