// Meetings of two streams within the touch tolerance that the crossing routines leave without a point.
#include "conflictor/conflicts/NearComponents.h"

#include "conflictor/conflicts/SegmentCrossings.h"
#include "conflictor/streams/SegmentBounds.h"
#include "conflictor/streams/StreamRecords.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace conflictor {

namespace {

const SegmentRecord& segment(int stream, int k) {
    return StreamTable[size_t(stream)].Segments[size_t(k)];
}

std::vector<common::ToleranceBox> touchBoxes(const StreamRecord& r, double tolerance) {
    std::vector<common::ToleranceBox> out;
    const int count = std::min(r.SegmentCount, MaxSegments);
    for (int k = 1; k <= count; ++k) {
        SegmentRecord s = r.Segments[size_t(k)];
        ComputeSegmentBounds(s);
        out.push_back(common::MakeTouchBox({s.Bounds1, s.Bounds2}, tolerance));
    }
    return out;
}

bool holdsPoint(const std::vector<PlanePoint>& points, const SegmentRecord& a, const SegmentRecord& b,
                double tolerance) {
    return std::any_of(points.begin(), points.end(), [&](const PlanePoint& p) {
        return TouchesComponent(p, a, tolerance) && TouchesComponent(p, b, tolerance);
    });
}

// The components of the stream that follow or precede component k (an end of each at the same point),
// where that end lies within the tolerance of `other`: the meeting runs on into them.
std::vector<int> runningOn(const StreamRecord& r, int k, const SegmentRecord& other, double tolerance) {
    std::vector<int> out;
    const SegmentRecord& s = r.Segments[size_t(k)];
    const int count = std::min(r.SegmentCount, MaxSegments);
    for (const PlanePoint& end : {s.StartPoint, s.EndPoint}) {
        if (!TouchesComponent(end, other, tolerance)) continue;
        for (int m = 1; m <= count; ++m) {
            const SegmentRecord& n = r.Segments[size_t(m)];
            if (m != k && (common::ArePointsWithin(n.StartPoint, end, tolerance) ||
                           common::ArePointsWithin(n.EndPoint, end, tolerance)))
                out.push_back(m);
        }
    }
    return out;
}

}  // namespace

std::optional<NearComponents> MeasureNearComponents(int i, int j, int a, int b, double tolerance) {
    const SegmentRecord& sa = segment(i, a);
    const SegmentRecord& sb = segment(j, b);
    const common::CurveGap gap = MeasureComponentGap(sa, sb);
    if (!(gap.Distance <= common::ToleranceAt(tolerance, std::max(std::fabs(gap.Place.X), std::fabs(gap.Place.Y)))))
        return std::nullopt;
    return NearComponents{i, j, a, b, gap.Place, ShareRun(sa, sb, tolerance)};
}

std::vector<NearComponents> FindNearComponents(int i, int j, double tolerance) {
    const StreamRecord& ri = StreamTable[size_t(i)];
    const StreamRecord& rj = StreamTable[size_t(j)];
    const std::vector<common::ToleranceBox> boxesI = touchBoxes(ri, tolerance), boxesJ = touchBoxes(rj, tolerance);
    std::vector<NearComponents> out;
    for (size_t a = 0; a < boxesI.size(); ++a) {
        const SegmentRecord& sa = ri.Segments[a + 1];
        // A component both streams hold is no meeting of theirs.
        if (HoldsComponent(rj, sa.Handle)) continue;
        for (size_t b = 0; b < boxesJ.size(); ++b) {
            if (!common::DoExtentsOverlap(boxesI[a], boxesJ[b])) continue;
            const SegmentRecord& sb = rj.Segments[b + 1];
            if (HoldsComponent(ri, sb.Handle) || !FindSegmentCrossings(sa, sb, tolerance).empty()) continue;
            if (const auto t = MeasureNearComponents(i, j, int(a) + 1, int(b) + 1, tolerance)) out.push_back(*t);
        }
    }
    return out;
}

std::vector<char> JudgeNearComponents(const std::vector<PlanePoint>& points,
                                      const std::vector<NearComponents>& near, double tolerance) {
    std::map<std::tuple<int, int, int, int>, size_t> index;
    std::vector<char> met(near.size());
    for (size_t k = 0; k < near.size(); ++k) {
        const NearComponents& t = near[k];
        index[{t.Stream1, t.Stream2, t.Segment1, t.Segment2}] = k;
        met[k] = holdsPoint(points, segment(t.Stream1, t.Segment1), segment(t.Stream2, t.Segment2), tolerance);
    }
    // Met through a neighbour, until no more are: a neighbour holding a point of the pair on both
    // (the routines' crossing), or one of the near twos already met.
    auto metAt = [&](const NearComponents& t, int a, int b) {
        const auto it = index.find({t.Stream1, t.Stream2, a, b});
        if (it != index.end() && met[it->second]) return true;
        return holdsPoint(points, segment(t.Stream1, a), segment(t.Stream2, b), tolerance);
    };
    for (bool more = true; more;) {
        more = false;
        for (size_t k = 0; k < near.size(); ++k) {
            if (met[k]) continue;
            const NearComponents& t = near[k];
            const SegmentRecord& a = segment(t.Stream1, t.Segment1);
            const SegmentRecord& b = segment(t.Stream2, t.Segment2);
            bool joined = false;
            for (const int m : runningOn(StreamTable[size_t(t.Stream1)], t.Segment1, b, tolerance))
                joined = joined || metAt(t, m, t.Segment2);
            for (const int m : runningOn(StreamTable[size_t(t.Stream2)], t.Segment2, a, tolerance))
                joined = joined || metAt(t, t.Segment1, m);
            if (joined) met[k] = more = true;
        }
    }
    return met;
}

PlanePoint TouchPlace(const NearComponents& t, double tolerance) {
    const SegmentRecord& a = segment(t.Stream1, t.Segment1);
    const SegmentRecord& b = segment(t.Stream2, t.Segment2);
    // An end as near the place as the gap is within the tolerance of both; one farther (two curves
    // nearest each other inside both) may not be, and the place itself is then the point.
    const PlanePoint end = AtComponentEnd(t.Place, a, b, tolerance);
    return TouchesComponent(end, a, tolerance) && TouchesComponent(end, b, tolerance) ? end : t.Place;
}

std::vector<NearComponents> MeetNearComponents(std::vector<NearComponents> near, std::vector<PlanePoint>& points,
                                               double tolerance, const TouchMade& made, bool refind) {
    if (near.empty()) return near;
    const int i = near.front().Stream1, j = near.front().Stream2;
    std::vector<char> met = JudgeNearComponents(points, near, tolerance);
    // Each round gives one meeting its point: no more rounds than there were meetings.
    for (size_t rounds = near.size(); rounds > 0; --rounds) {
        size_t k = 0;
        while (k < near.size() && (met[k] || near[k].SharedRun)) ++k;
        if (k == near.size()) break;
        const PlanePoint p = TouchPlace(near[k], tolerance);
        points.push_back(p);
        made(p, near[k]);
        if (refind) near = FindNearComponents(i, j, tolerance);
        met = JudgeNearComponents(points, near, tolerance);
    }
    return near;
}

}  // namespace conflictor
