// Meetings of line and arc components.
#include "conflictor/conflicts/SegmentCrossings.h"

#include "automation/DrawingProperties.h"

#include <algorithm>
#include <cmath>

namespace conflictor {

namespace {

common::PlaneArc arcOf(const SegmentRecord& s) {
    return {s.Center, s.Radius, s.StartAngle, s.EndAngle};
}

// The largest coordinate the component's geometry holds, for the rounding it carries.
double magnitudeOf(const SegmentRecord& s) {
    const PlanePoint& far = s.IsLine ? s.StartPoint : s.Center;
    return std::max({std::fabs(far.X), std::fabs(far.Y), std::fabs(s.EndPoint.X), std::fabs(s.EndPoint.Y)});
}

// How far the point lies from the component (ends included).
double pointGap(const PlanePoint& p, const SegmentRecord& s) {
    return s.IsLine ? common::MeasurePointGap(p, common::PlaneSegment{s.StartPoint, s.EndPoint})
                    : common::MeasurePointGap(p, arcOf(s));
}

// The component's point half-way between a point on it and one of its ends (for an arc, the middle of
// the chord taken out onto the circle).
PlanePoint halfWay(const PlanePoint& p, const PlanePoint& end, const SegmentRecord& s) {
    const PlanePoint m{(p.X + end.X) / 2, (p.Y + end.Y) / 2};
    if (s.IsLine) return m;
    const double d = common::GetDistance(s.Center, m);
    return d > 0 ? common::GetPolarPoint(s.Center, common::GetDirectionAngle(s.Center, m), s.Radius) : m;
}

// A candidate past an end of `c` (not on it) runs on from `on`, a candidate on both components,
// when `c` stays within the tolerance of `other` from `on` to that end: a fillet drawn a hair long
// crosses the lane, runs along it to its end, and its circle crosses the lane again past that end;
// that is one meeting, and its point is where it crosses.
bool runsOnFrom(const PlanePoint& on, const PlanePoint& past, const SegmentRecord& c, const SegmentRecord& other,
                double tolerance) {
    const PlanePoint& end =
        common::GetDistance(past, c.StartPoint) <= common::GetDistance(past, c.EndPoint) ? c.StartPoint : c.EndPoint;
    return TouchesComponent(halfWay(on, end, c), other, tolerance);
}

}  // namespace

double TouchToleranceOfScale(int scale) {
    return common::TouchTolerance * std::max(1, scale);
}

double DrawingTouchTolerance() {
    return TouchToleranceOfScale(automation::DrawingScale);
}

common::CurveGap MeasureComponentGap(const SegmentRecord& a, const SegmentRecord& b) {
    const common::PlaneSegment la{a.StartPoint, a.EndPoint}, lb{b.StartPoint, b.EndPoint};
    if (a.IsLine && b.IsLine) return common::MeasureCurveGap(la, lb);
    if (a.IsLine) return common::MeasureCurveGap(la, arcOf(b));
    if (b.IsLine) return common::MeasureCurveGap(lb, arcOf(a));
    return common::MeasureCurveGap(arcOf(a), arcOf(b));
}

bool IsPointOnComponent(const PlanePoint& p, const SegmentRecord& s) {
    if (common::IsMissingPoint(p)) return false;
    return s.IsLine ? common::IsPointOnSegment(p, s.StartPoint, s.EndPoint)
                    : common::IsPointOnArc(p, arcOf(s));
}

bool TouchesComponent(const PlanePoint& p, const SegmentRecord& s, double tolerance) {
    if (common::IsMissingPoint(p)) return false;
    return pointGap(p, s) <= common::ToleranceAt(tolerance, std::max({std::fabs(p.X), std::fabs(p.Y), magnitudeOf(s)}));
}

bool ShareRun(const SegmentRecord& a, const SegmentRecord& b, double tolerance) {
    if (a.IsLine != b.IsLine) return false;
    return a.IsLine ? common::LieOnOneLine({a.StartPoint, a.EndPoint}, {b.StartPoint, b.EndPoint}, tolerance)
                    : common::LieOnOneCircle(arcOf(a), arcOf(b), tolerance);
}

PlanePoint AtComponentEnd(const PlanePoint& p, const SegmentRecord& a, const SegmentRecord& b, double tolerance) {
    // The nearest end within the tolerance; of two ends equally near within the rounding (one point,
    // or the two ends of a gap with the point half-way), the first, wherever the drawing lies.
    const double noise = common::CoordinateNoise(std::max({std::fabs(p.X), std::fabs(p.Y)}));
    const PlanePoint* at = nullptr;
    double nearest = 0;
    for (const PlanePoint* end : {&a.StartPoint, &a.EndPoint, &b.StartPoint, &b.EndPoint}) {
        if (!common::ArePointsWithin(p, *end, tolerance)) continue;
        const double d = common::GetDistance(p, *end);
        if (!at || d < nearest - noise) {
            at = end;
            nearest = d;
        }
    }
    return at ? *at : p;
}

std::vector<PlanePoint> FindSegmentCrossings(const SegmentRecord& a, const SegmentRecord& b, double tolerance) {
    if (ShareRun(a, b, tolerance)) return {};
    // A line or a circle that misses a circle by the tolerance touches it, wherever the two lie.
    const double touch = common::ToleranceAt(tolerance, std::max(magnitudeOf(a), magnitudeOf(b)));
    common::PlanePointPair candidates{common::MissingPoint(), common::MissingPoint()};
    if (a.IsLine && b.IsLine) {
        candidates.First = common::IntersectLines(a.StartPoint, a.EndPoint, b.StartPoint, b.EndPoint);
    } else if (a.IsLine) {
        candidates = common::IntersectLineCircle({a.StartPoint, a.EndPoint}, b.Center, b.Radius, touch);
    } else if (b.IsLine) {
        candidates = common::IntersectLineCircle({b.StartPoint, b.EndPoint}, a.Center, a.Radius, touch);
    } else {
        candidates = common::IntersectCircles(arcOf(b), arcOf(a), touch);
    }
    // Both candidates count: a line or an arc may cross an arc twice.
    std::vector<PlanePoint> points;
    for (const PlanePoint& p : {candidates.First, candidates.Second}) {
        if (!TouchesComponent(p, a, tolerance) || !TouchesComponent(p, b, tolerance)) continue;
        if (!points.empty() && common::ArePointsWithin(points.front(), p, tolerance)) continue;
        points.push_back(p);
    }
    if (points.size() == 2) {
        // On a component: within its coordinates' rounding of it.
        auto on = [](const PlanePoint& p, const SegmentRecord& s) {
            return TouchesComponent(p, s, 0);
        };
        const bool firstOn = on(points[0], a) && on(points[0], b), secondOn = on(points[1], a) && on(points[1], b);
        if (firstOn != secondOn) {
            const PlanePoint& at = firstOn ? points[0] : points[1];
            const PlanePoint& past = firstOn ? points[1] : points[0];
            const bool runsOn = on(past, a) ? runsOnFrom(at, past, b, a, tolerance) : runsOnFrom(at, past, a, b, tolerance);
            if (runsOn) points = {at};
        }
    }
    return points;
}

}  // namespace conflictor
