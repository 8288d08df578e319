// Block names the cut would make, checked before it makes any.
#include "conflictor/conflicts/BlockNameLimits.h"

#include "common/TextHelpers.h"
#include "conflictor/streams/Intersections.h"
#include "conflictor/streams/StreamNaming.h"
#include "conflictor/streams/StreamRecords.h"

#include <QStringList>
#include <algorithm>

namespace conflictor {

namespace {

constexpr int LongestBlockName = 255;
constexpr int CounterDigits = 10;  // a split's new counter is a 32-bit number

QString refusedCharMessage(const QString& stream, QChar c) {
    return common::Tlumacz(QStringLiteral("Cięcie nie jest możliwe: nazwa strumienia \"%1\" zawiera znak %2, "
                                          "którego nie może zawierać "
                                          "nazwa bloku, a z nazwy strumienia powstają nazwy bloków jego "
                                          "składników. Rysunek nie został "
                                          "zmieniony; nadaj strumieniowi nazwę bez znaków < > / \\ \" : ; ? "
                                          "* | = ` i znaków sterujących."))
        .arg(common::ShortForMessage(stream), CharForMessage(c));
}

// The name ends every block name of the stream's components, and the reading of a saved drawing trims a
// block name's blanks: the stream would come back as pieces of one name and markers of another.
QString blankAtEndMessage(const QString& stream, QChar c) {
    return common::Tlumacz(
               QStringLiteral("Cięcie nie jest możliwe: nazwa strumienia \"%1\" kończy się odstępem "
                              "(znak %2), a nazwy bloków jego składowych kończą się nazwą "
                              "strumienia; w rysunku zapisanym i otwartym ponownie nazwa bloku "
                              "traci odstęp na końcu, więc składowe należałyby do strumienia "
                              "\"%3\", a znaczniki do \"%1\". Rysunek nie został zmieniony; "
                              "nadaj strumieniowi nazwę bez odstępu na końcu."))
        .arg(common::ShortForMessage(stream), CharForMessage(c),
             common::ShortForMessage(WithoutBlanksAtEnd(stream)));
}

QString tooLongNameMessage(const QString& stream) {
    return common::Tlumacz(
               QStringLiteral(
                   "Cięcie nie jest możliwe: nazwa strumienia \"%1\" ma %2, a nazwy bloków jego składników "
                   "utworzone z niej przekroczyłyby 255 znaków. Rysunek nie został zmieniony; nadaj "
                   "strumieniowi "
                   "krótszą nazwę."))
        .arg(common::ShortForMessage(stream),
             common::PolishCount(stream.size(), QStringLiteral("znak"), QStringLiteral("znaki"),
                                 QStringLiteral("znaków")));
}

QString tooLongNumberMessage(const QString& stream) {
    return common::Tlumacz(QStringLiteral("Cięcie nie jest możliwe: nazwy bloków składników strumienia %1 "
                                          "utworzone z numeru skrzyżowania "
                                          "przekroczyłyby 255 znaków. Rysunek nie został zmieniony; nadaj "
                                          "skrzyżowaniu krótszy numer."))
        .arg(common::ShortForMessage(stream));
}

}  // namespace

// A split keeps its component's names after the counter ("12^STRUMIEN_<counter>^K1^S2"): the names
// of every stream sharing the component go into the new block's name; a component without such a
// name is split under the stream's own name.
BlockNameProblem ComponentBlockNameProblem(const std::vector<bool>& marked) {
    const QString prefix = IntersectionNumber + QStringLiteral("^STRUMIEN_");
    for (size_t i = 0; i < StreamTable.size() && i < marked.size(); ++i) {
        if (!marked[i]) continue;
        const StreamRecord& s = StreamTable[i];
        if (const QChar c = FirstCharRefusedInBlockNames(s.Name); !c.isNull())
            return {refusedCharMessage(s.Name, c)};
        if (const QChar c = BlankAtEnd(s.Name); !c.isNull()) return {blankAtEndMessage(s.Name, c)};
        for (int k = 1; k <= std::min(s.SegmentCount, MaxSegments); ++k) {
            const QString& label = s.Segments[size_t(k)].Label;
            if (!label.startsWith(prefix, Qt::CaseInsensitive)) continue;
            qsizetype end = prefix.size();
            while (end < label.size() && label[end].isDigit()) ++end;
            const qsizetype namesLength = label.size() - end;
            const QStringList shared = label.mid(end).split(QLatin1Char('^'), Qt::SkipEmptyParts);
            for (const QString& name : shared)
                if (const QChar c = FirstCharRefusedInBlockNames(name); !c.isNull())
                    return {refusedCharMessage(name, c)};
            for (const QString& name : shared)
                if (const QChar c = BlankAtEnd(name); !c.isNull()) return {blankAtEndMessage(name, c)};
            if (prefix.size() + CounterDigits + namesLength <= LongestBlockName) continue;
            // The names leave no room even for a one-character number: the longest is the cause.
            const qsizetype fixed = prefix.size() - IntersectionNumber.size() + CounterDigits;
            if (1 + fixed + namesLength > LongestBlockName) {
                const auto longest =
                    std::max_element(shared.begin(), shared.end(),
                                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
                return {tooLongNameMessage(longest == shared.end() ? s.Name : *longest)};
            }
            return {tooLongNumberMessage(s.Name), true};
        }
    }
    return {};
}

}  // namespace conflictor
