// Meetings of two streams within the touch tolerance, judged against the cut's points.
#include "conflictor/conflicts/UnmetTouches.h"

#include "common/NumberText.h"
#include "common/TextHelpers.h"
#include "conflictor/conflicts/SegmentCrossings.h"

#include <QHash>
#include <QSet>
#include <map>
#include <utility>

namespace conflictor {

namespace {

QString T(const char* text) {
    return common::Tlumacz(QString::fromUtf8(text));
}

QString shown(const QString& name) {
    return name.isEmpty() ? T("(bez nazwy)") : name;
}

// A pair of streams by name, as markers name it: upper case, in order.
QString pairKey(QString a, QString b) {
    a = a.toUpper();
    b = b.toUpper();
    if (b < a) std::swap(a, b);
    return a + QLatin1Char('|') + b;
}

}  // namespace

QStringList FindUnmetTouches(const QList<ConflictMarker>& markers, const std::vector<NearComponents>& near) {
    const double tolerance = DrawingTouchTolerance();
    QHash<QString, std::vector<PlanePoint>> pointsOf;
    for (const ConflictMarker& m : markers) pointsOf[pairKey(m.Stream1, m.Stream2)].push_back(m.Position);
    // The meetings of each pair of streams judged together, the pairs in the order met.
    std::map<std::pair<int, int>, std::vector<NearComponents>> byPair;
    std::vector<std::pair<int, int>> order;
    for (const NearComponents& t : near) {
        std::vector<NearComponents>& of = byPair[{t.Stream1, t.Stream2}];
        if (of.empty()) order.push_back({t.Stream1, t.Stream2});
        of.push_back(t);
    }
    QStringList out;
    QSet<QString> named;
    for (const auto& pair : order) {
        const StreamRecord& ri = StreamTable[size_t(pair.first)];
        const StreamRecord& rj = StreamTable[size_t(pair.second)];
        const std::vector<NearComponents>& of = byPair[pair];
        const std::vector<char> met = JudgeNearComponents(pointsOf.value(pairKey(ri.Name, rj.Name)), of, tolerance);
        for (size_t k = 0; k < of.size(); ++k) {
            if (met[k] || named.contains(pairKey(ri.Name, rj.Name))) continue;
            named.insert(pairKey(ri.Name, rj.Name));
            out << shown(ri.Name) + T(" i ") + shown(rj.Name) +
                       T(" (stykają się w pobliżu punktu %1, a punktu kolizji tam nie ma)")
                           .arg(common::PointText(of[k].Place));
        }
    }
    return out;
}

QString UnmetTouchesAdvice() {
    return T("W każdym z tych miejsc popraw rysunek: doprowadź koniec strumienia do drugiego strumienia (tak, "
             "by go przecinał albo kończył się na nim) albo odsuń go od drugiego strumienia na więcej niż "
             "0,01 m. Strumień biegnący wzdłuż pasa innego strumienia musi na niego wjechać (łukiem albo "
             "odcinkiem pod kątem). Ponowne cięcie bez tej zmiany da ten sam wynik.");
}

}  // namespace conflictor
