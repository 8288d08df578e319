// A group is read from the entry of the stream's base name in the attribute GRUPY, as a whole number
// from 1 to 32767. What the entries hold when they give none.
#include "conflictor/conflicts/GroupEntries.h"

#include "automation/AttributeTable.h"
#include "common/TextHelpers.h"
#include "conflictor/streams/Intersections.h"
#include "conflictor/streams/SetGuard.h"
#include "conflictor/streams/StreamBlocks.h"
#include "conflictor/streams/StreamRecords.h"

#include <QHash>
#include <QRegularExpression>

namespace conflictor {

namespace {

QString T(const char* text) {
    return common::Tlumacz(QString::fromUtf8(text));
}

QString groupsText() {
    for (const automation::AttributeTagEntry& e : automation::StreamAttributeTags)
        if (e.Tag == QLatin1String("GRUPY")) return e.Value;
    return {};
}

// The entries whose name holds blanks around it ("K2 :2"), by the name without them (case folded):
// the reading looks a name up as it is, so such an entry is never read. One pass over the text, which
// may be megabytes long.
QHash<QString, std::pair<QString, QString>> blankNamedEntries() {
    QHash<QString, std::pair<QString, QString>> found;
    const QString text = groupsText();
    for (const QString& entry : text.split(QLatin1Char('^'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString name = entry.left(colon);
        const QString bare = name.trimmed();
        if (bare != name && !bare.isEmpty() && !found.contains(bare.toCaseFolded()))
            found.insert(bare.toCaseFolded(), {name, entry.mid(colon + 1)});
    }
    return found;
}

// What one value holds, as a message quotes it; `readable` set when there is something to quote.
QString quoted(const QString& value, bool& readable) {
    constexpr int Longest = 40;  // characters of an entry quoted; a longer one is too long to read
    if (value.isEmpty()) return T("brak wpisu");
    readable = true;
    return value.size() > Longest ? T("wartość za długa, by ją odczytać (%1 znaków)").arg(value.size())
                                  : QStringLiteral("\"%1\"").arg(value);
}

// The line of one stream without a group. A conditional variant "K1[2]" shares the entry of K1 by
// design and is told under K1; any other name with a "[" ("K1[") reads the entry of the name before
// it, which is said, with the stream's own entry that is not read.
QString noGroupLine(const StreamRecord& r, const QHash<QString, std::pair<QString, QString>>& blankNamed,
                    bool& readable) {
    QString said = quoted(GetStreamAttribute(QStringLiteral("GRUPY"), r.BaseName).trimmed(), readable);
    if (const auto blank = blankNamed.constFind(r.BaseName.toCaseFolded()); blank != blankNamed.cend()) {
        said += T("; wpis \"%1\" (%2) nie jest czytany: jego nazwa ma odstęp")
                    .arg(common::ShortForMessage(blank->first), quoted(blank->second.trimmed(), readable));
    }
    static const QRegularExpression variant(QStringLiteral("^\\[\\d+\\]$"));
    if (r.Name == r.BaseName || variant.match(r.Name.mid(r.BaseName.size())).hasMatch())
        return QStringLiteral("- ") + common::ShortForMessage(r.BaseName) + QStringLiteral(": ") + said;
    readable = true;
    QString line =
        QStringLiteral("- ") + common::ShortForMessage(r.Name) + QStringLiteral(": ") +
        T("grupa czytana z wpisu strumienia %1: %2").arg(common::ShortForMessage(r.BaseName), said);
    if (const QString own = GetStreamAttribute(QStringLiteral("GRUPY"), r.Name).trimmed(); !own.isEmpty())
        line +=
            T("; wpis %1 (%2) nie jest czytany").arg(common::ShortForMessage(r.Name), quoted(own, readable));
    return line;
}

}  // namespace

QStringList StreamsWithoutGroup(bool onlyReadable) {
    QStringList lines;
    bool anyWithout = false;
    for (const StreamRecord& r : StreamTable) anyWithout = anyWithout || r.Group <= 0;
    if (!anyWithout) return lines;
    const auto blankNamed = blankNamedEntries();
    for (const StreamRecord& r : StreamTable) {
        if (r.Group > 0) continue;
        bool readable = false;
        const QString line = noGroupLine(r, blankNamed, readable);
        if ((readable || !onlyReadable) && !lines.contains(line)) lines << line;
    }
    constexpr int Listed = 10;
    if (lines.size() > Listed) lines = lines.mid(0, Listed) << QStringLiteral("…");
    return lines;
}

QString MissingAttributeBlockNote() {
    if (!StreamAttributeBlockHandle.isEmpty() || !IntersectionAttributeBlockProblem().isEmpty()) return {};
    const QString prefix = IntersectionBlockPrefix();
    const QString note =
        T("Skrzyżowanie \"%1\" nie ma bloku atrybutów %2, z którego czyta się grupy strumieni.")
            .arg(common::ShortForMessage(IntersectionNumber),
                 common::ShortForMessage(prefix + IntersectionNumber));
    SetGuard ss(QStringLiteral("SSAtrStrum"));
    for (const cad::Entity& ref : ss.select(InsertFilter(PatternText(prefix) + QLatin1Char('*')))) {
        const QString number = ref.name().mid(prefix.size());
        if (number != IntersectionNumber &&
            number.trimmed().compare(IntersectionNumber.trimmed(), Qt::CaseInsensitive) == 0)
            return note + QLatin1Char(' ') +
                   T("Jest blok \"%1\" skrzyżowania \"%2\": numery różnią się odstępem.")
                       .arg(common::ShortForMessage(ref.name()), common::ShortForMessage(number));
    }
    return note;
}

}  // namespace conflictor
