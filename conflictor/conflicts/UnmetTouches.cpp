// Components of two streams within the point tolerance of each other, judged against the cut's points.
#include "conflictor/conflicts/UnmetTouches.h"

#include "common/NumberText.h"
#include "common/TextHelpers.h"
#include "conflictor/conflicts/SegmentCrossings.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>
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

bool holdsPoint(const QList<PlanePoint>& points, const SegmentRecord& a, const SegmentRecord& b) {
    return std::any_of(points.begin(), points.end(), [&](const PlanePoint& p) {
        return IsPointOnComponent(p, a) && IsPointOnComponent(p, b);
    });
}

// Whether the point lies within TouchTolerance of the component (measured exactly).
bool within(const PlanePoint& p, const SegmentRecord& s) {
    SegmentRecord point;
    point.IsLine = true;
    point.StartPoint = point.EndPoint = p;
    return MeasureComponentGap(point, s).Distance <= common::TouchTolerance;
}

// The components of the stream that follow or precede component k (an end of each at the same point),
// where that end lies within the tolerance of `other`: the meeting runs on into them.
std::vector<int> runningOn(const StreamRecord& r, int k, const SegmentRecord& other) {
    std::vector<int> out;
    const SegmentRecord& s = r.Segments[size_t(k)];
    const int count = std::min(r.SegmentCount, MaxSegments);
    for (const PlanePoint& end : {s.StartPoint, s.EndPoint}) {
        if (!within(end, other)) continue;
        for (int m = 1; m <= count; ++m) {
            const SegmentRecord& n = r.Segments[size_t(m)];
            if (m != k &&
                (common::ArePointsEqual(n.StartPoint, end) || common::ArePointsEqual(n.EndPoint, end)))
                out.push_back(m);
        }
    }
    return out;
}

}  // namespace

QStringList FindUnmetTouches(const QList<ConflictMarker>& markers, const std::vector<NearComponents>& near) {
    QHash<QString, QList<PlanePoint>> pointsOf;
    for (const ConflictMarker& m : markers) pointsOf[pairKey(m.Stream1, m.Stream2)].append(m.Position);
    auto segment = [](int stream, int k) -> const SegmentRecord& {
        return StreamTable[size_t(stream)].Segments[size_t(k)];
    };
    auto pointsOfPair = [&](const NearComponents& t) {
        return pointsOf.value(
            pairKey(StreamTable[size_t(t.Stream1)].Name, StreamTable[size_t(t.Stream2)].Name));
    };
    // Met directly: a point of the pair on both.
    std::map<std::tuple<int, int, int, int>, size_t> index;
    std::vector<char> met(near.size());
    for (size_t k = 0; k < near.size(); ++k) {
        const NearComponents& t = near[k];
        index[{t.Stream1, t.Stream2, t.Segment1, t.Segment2}] = k;
        met[k] = holdsPoint(pointsOfPair(t), segment(t.Stream1, t.Segment1), segment(t.Stream2, t.Segment2));
    }
    // Met through a neighbour, until no more are: a neighbour holding a point of the pair on both
    // (the routines' crossing), or one of the near twos already met.
    auto metAt = [&](const NearComponents& t, int a, int b) {
        const auto it = index.find({t.Stream1, t.Stream2, a, b});
        if (it != index.end() && met[it->second]) return true;
        return holdsPoint(pointsOfPair(t), segment(t.Stream1, a), segment(t.Stream2, b));
    };
    for (bool more = true; more;) {
        more = false;
        for (size_t k = 0; k < near.size(); ++k) {
            if (met[k]) continue;
            const NearComponents& t = near[k];
            const SegmentRecord& a = segment(t.Stream1, t.Segment1);
            const SegmentRecord& b = segment(t.Stream2, t.Segment2);
            bool joined = false;
            for (const int m : runningOn(StreamTable[size_t(t.Stream1)], t.Segment1, b))
                joined = joined || metAt(t, m, t.Segment2);
            for (const int m : runningOn(StreamTable[size_t(t.Stream2)], t.Segment2, a))
                joined = joined || metAt(t, t.Segment1, m);
            if (joined) met[k] = more = true;
        }
    }
    QStringList out;
    QSet<QString> named;
    for (size_t k = 0; k < near.size(); ++k) {
        if (met[k]) continue;
        const StreamRecord& ri = StreamTable[size_t(near[k].Stream1)];
        const StreamRecord& rj = StreamTable[size_t(near[k].Stream2)];
        if (named.contains(pairKey(ri.Name, rj.Name))) continue;
        named.insert(pairKey(ri.Name, rj.Name));
        out << shown(ri.Name) + T(" i ") + shown(rj.Name) +
                   T(" (stykają się w pobliżu punktu %1, a punktu kolizji tam nie ma)")
                       .arg(common::PointText(near[k].Place));
    }
    return out;
}

}  // namespace conflictor
