// Crossings of line and arc components.
#include "conflictor/conflicts/SegmentCrossings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace conflictor {

namespace {

common::PlaneArc arcOf(const SegmentRecord& s) {
    return {s.Center, s.Radius, s.StartAngle, s.EndAngle};
}

// The point of the component nearest to p. Differences are taken from the component's own points,
// as precise at map-grid coordinates as at the origin.
PlanePoint nearestOnLine(const PlanePoint& p, const SegmentRecord& s) {
    const double dx = s.EndPoint.X - s.StartPoint.X, dy = s.EndPoint.Y - s.StartPoint.Y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return s.StartPoint;
    const double t = std::clamp(((p.X - s.StartPoint.X) * dx + (p.Y - s.StartPoint.Y) * dy) / len2, 0.0, 1.0);
    return {s.StartPoint.X + t * dx, s.StartPoint.Y + t * dy};
}

// Whether the direction `angle` from the centre lies within the arc's sweep (no window).
bool withinSweep(double angle, const SegmentRecord& s) {
    const double twoPi = 2 * std::numbers::pi;
    auto norm = [twoPi](double a) {
        a = std::fmod(a, twoPi);
        return a < 0 ? a + twoPi : a;
    };
    const double sweep = norm(s.EndAngle - s.StartAngle);
    return norm(angle - s.StartAngle) <= sweep;
}

PlanePoint nearestOnArc(const PlanePoint& p, const SegmentRecord& s) {
    const double dx = p.X - s.Center.X, dy = p.Y - s.Center.Y, d = std::hypot(dx, dy);
    if (d > 0 && withinSweep(std::atan2(dy, dx), s))
        return {s.Center.X + dx / d * s.Radius, s.Center.Y + dy / d * s.Radius};
    const PlanePoint a = common::GetPolarPoint(s.Center, s.StartAngle, s.Radius);
    const PlanePoint b = common::GetPolarPoint(s.Center, s.EndAngle, s.Radius);
    return common::GetDistance(p, a) <= common::GetDistance(p, b) ? a : b;
}

PlanePoint nearestOn(const PlanePoint& p, const SegmentRecord& s) {
    return s.IsLine ? nearestOnLine(p, s) : nearestOnArc(p, s);
}

// The ends of a component: a line's two points, an arc's points at its angles.
std::array<PlanePoint, 2> endsOf(const SegmentRecord& s) {
    if (s.IsLine) return {s.StartPoint, s.EndPoint};
    return {common::GetPolarPoint(s.Center, s.StartAngle, s.Radius),
            common::GetPolarPoint(s.Center, s.EndAngle, s.Radius)};
}

// The points of the circle of an arc nearest to and farthest from `towards` (centre on the line),
// where the distance between a circle and another curve may be smallest inside both.
std::array<PlanePoint, 2> polesOf(const SegmentRecord& s, const PlanePoint& towards) {
    const double dx = towards.X - s.Center.X, dy = towards.Y - s.Center.Y, d = std::hypot(dx, dy);
    if (d == 0) return {common::MissingPoint(), common::MissingPoint()};
    const double ux = dx / d * s.Radius, uy = dy / d * s.Radius;
    return {PlanePoint{s.Center.X + ux, s.Center.Y + uy}, PlanePoint{s.Center.X - ux, s.Center.Y - uy}};
}

}  // namespace

ComponentGap MeasureComponentGap(const SegmentRecord& a, const SegmentRecord& b) {
    ComponentGap gap{std::numeric_limits<double>::infinity(), common::MissingPoint()};
    // A point of one component and the nearest of the other: how far apart, the place half-way.
    auto measure = [&](const PlanePoint& p, const PlanePoint& q) {
        if (const double d = common::GetDistance(p, q); d < gap.Distance)
            gap = {d, {p.X + (q.X - p.X) / 2, p.Y + (q.Y - p.Y) / 2}};
    };
    auto consider = [&](const PlanePoint& p, const SegmentRecord& other) {
        if (!common::IsMissingPoint(p)) measure(p, nearestOn(p, other));
    };
    // A point of an arc's circle counts where it lies on the arc.
    auto considerPole = [&](const PlanePoint& p, const SegmentRecord& arc, const SegmentRecord& other) {
        if (!common::IsMissingPoint(p) && withinSweep(common::GetDirectionAngle(arc.Center, p), arc))
            consider(p, other);
    };
    // The nearest points of two curves lie at an end of one of them, where they cross, or where a
    // line through an arc's centre stands square to the other curve (the foot of a line, the line
    // of two centres).
    for (const PlanePoint& p : endsOf(a)) consider(p, b);
    for (const PlanePoint& p : endsOf(b)) consider(p, a);
    common::PlanePointPair crossings{common::MissingPoint(), common::MissingPoint()};
    if (a.IsLine && b.IsLine) {
        crossings.First = common::IntersectLines(a.StartPoint, a.EndPoint, b.StartPoint, b.EndPoint);
    } else if (a.IsLine || b.IsLine) {
        const SegmentRecord& line = a.IsLine ? a : b;
        const SegmentRecord& arc = a.IsLine ? b : a;
        crossings = common::IntersectLineCircle(line.StartPoint, line.EndPoint, arc.Center, arc.Radius);
        for (const PlanePoint& p : polesOf(arc, nearestOnLine(arc.Center, line))) considerPole(p, arc, line);
    } else {
        crossings = common::IntersectCircles(a.Center, a.Radius, b.Center, b.Radius);
        for (const PlanePoint& p : polesOf(a, b.Center)) considerPole(p, a, b);
        for (const PlanePoint& p : polesOf(b, a.Center)) considerPole(p, b, a);
    }
    // Where the curves cross (or the routines take them to touch): the nearest point of each.
    for (const PlanePoint& p : {crossings.First, crossings.Second})
        if (!common::IsMissingPoint(p)) measure(nearestOn(p, a), nearestOn(p, b));
    return gap;
}

bool IsPointOnComponent(const PlanePoint& p, const SegmentRecord& s) {
    if (common::IsMissingPoint(p)) return false;
    return s.IsLine ? common::IsPointOnSegment(p, s.StartPoint, s.EndPoint)
                    : common::IsPointOnArc(p, arcOf(s));
}

std::vector<PlanePoint> FindSegmentCrossings(const SegmentRecord& a, const SegmentRecord& b) {
    common::PlanePointPair candidates{common::MissingPoint(), common::MissingPoint()};
    if (a.IsLine && b.IsLine) {
        candidates.First = common::IntersectLines(a.StartPoint, a.EndPoint, b.StartPoint, b.EndPoint);
    } else if (a.IsLine) {
        candidates = common::IntersectLineCircle(a.StartPoint, a.EndPoint, b.Center, b.Radius);
    } else if (b.IsLine) {
        candidates = common::IntersectLineCircle(b.StartPoint, b.EndPoint, a.Center, a.Radius);
    } else {
        candidates = common::IntersectCircles(b.Center, b.Radius, a.Center, a.Radius);
    }
    // Both candidates count: a line or an arc may cross an arc twice.
    std::vector<PlanePoint> points;
    for (const PlanePoint& p : {candidates.First, candidates.Second}) {
        if (!IsPointOnComponent(p, a) || !IsPointOnComponent(p, b)) continue;
        if (!points.empty() && common::ArePointsEqual(points.front(), p)) continue;
        points.push_back(p);
    }
    return points;
}

}  // namespace conflictor
