// Components read as drawn: the reference's placement applied to its block's line or arc.
#include "conflictor/streams/ComponentPlacement.h"

#include "conflictor/streams/StreamRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace conflictor {

namespace {

using cad::db::Point3;
using cad::db::Transform2D;

Point3 point3(const PlanePoint& p) {
    return {p.X, p.Y, 0};
}

PlanePoint plane(const Point3& p) {
    return {p.x, p.y};
}

// Equal scales in every direction (rotation, uniform scale, mirror): circles stay circles.
bool keepsCircles(const Transform2D& t) {
    const double xLength = t.a * t.a + t.c * t.c, yLength = t.b * t.b + t.d * t.d;
    const double scale = std::max(xLength, yLength);
    return std::abs(xLength - yLength) <= 1e-9 * scale && std::abs(t.a * t.b + t.c * t.d) <= 1e-9 * scale;
}

// The largest and smallest factor the transform stretches a direction by (its singular values).
std::pair<double, double> stretches(const Transform2D& t) {
    const double p = (t.a + t.d) / 2, q = (t.a - t.d) / 2, r = (t.c + t.b) / 2, s = (t.c - t.b) / 2;
    const double u = std::hypot(p, s), v = std::hypot(q, r);
    return {u + v, std::abs(u - v)};
}

// An arc the placement draws as an ellipse near a circle (a plane tilted within the tolerance), as
// the circle through its drawn ends that turns as much as the drawn curve does between them: the ends
// stay where the drawing puts them, so the pieces beside it join it there and every point the circle
// gives for an angle (a split, an end) lies on it, and the circle leaves each end as near the drawn
// direction as one circle can. `a1` and `a2` are the arc's angles in its block, the placed centre
// already in `s`. Near a full turn the chord is too short to fix the centre by: there the centre is
// the placed one's nearest point on the ends' bisector.
void throughDrawnEnds(SegmentRecord& s, const Transform2D& t, double a1, double a2) {
    // Ends that meet are a point or a closed circle, refused as such by the shape check.
    if (common::ArePointsEqual(s.StartPoint, s.EndPoint)) return;
    const double dx = s.EndPoint.X - s.StartPoint.X, dy = s.EndPoint.Y - s.StartPoint.Y;
    const double chord = std::hypot(dx, dy);
    const double nx = -dy / chord, ny = dx / chord;  // to the left of the run from start to end
    const PlanePoint middle{s.StartPoint.X + dx / 2, s.StartPoint.Y + dy / 2};
    // The drawn tangent turns the way the drawing runs the arc (clockwise under a mirror), by about
    // the block's sweep.
    const double mirror = t.determinant() < 0 ? -1 : 1;
    const Point3 t1 = t.applyVector({-std::sin(a1), std::cos(a1), 0});
    const Point3 t2 = t.applyVector({-std::sin(a2), std::cos(a2), 0});
    const double blockSweep = cad::db::normalizeAngle(a2 - a1);
    const double turn = mirror * (std::atan2(t2.y, t2.x) - std::atan2(t1.y, t1.x));
    const double sweep = blockSweep + std::remainder(turn - blockSweep, 2 * std::numbers::pi);
    const double offset = sweep > 0 && sweep <= 5 * std::numbers::pi / 3
                              ? mirror * chord / 2 / std::tan(sweep / 2)
                              : (s.Center.X - middle.X) * nx + (s.Center.Y - middle.Y) * ny;
    s.Center = {middle.X + offset * nx, middle.Y + offset * ny};
    s.Radius = std::hypot(chord / 2, offset);
}

}  // namespace

Transform2D ReferencePlacement(const cad::Point& insertion, double rotation, double xScale, double yScale,
                               const cad::Point& basePoint) {
    return Transform2D::translation(insertion.x, insertion.y)
        .after(Transform2D::rotation(rotation))
        .after(Transform2D::scale(xScale, yScale))
        .after(Transform2D::translation(-basePoint.x, -basePoint.y));
}

bool IsIdentityPlacement(const Transform2D& t) {
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

cad::Variant PlacementValue(const Transform2D& t) {
    return cad::Variant(cad::VariantList{cad::Variant(t.a), cad::Variant(t.b), cad::Variant(t.c),
                                         cad::Variant(t.d), cad::Variant(t.tx), cad::Variant(t.ty)});
}

Transform2D PlacementFromValue(const cad::Variant& v) {
    const cad::VariantList n = v.toArray();
    if (n.size() != 6) return {};
    return {n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(), n[4].toDouble(), n[5].toDouble()};
}

bool DrawsAsCircle(const SegmentRecord& s, const Transform2D& t) {
    if (s.IsLine) return true;
    const auto [most, least] = stretches(t);
    return (most - least) * s.Radius <= common::TouchTolerance &&
           most - least <= common::ArcAngleTolerance * most;
}

void PlaceSegment(SegmentRecord& segment, const Transform2D& t, bool nearCircles) {
    segment.Placement = t;
    if (IsIdentityPlacement(t)) return;
    const common::PlaneArc block{segment.Center, segment.Radius, segment.StartAngle, segment.EndAngle};
    const PlanePoint start = plane(t.apply(point3(segment.StartPoint)));
    const PlanePoint end = plane(t.apply(point3(segment.EndPoint)));
    segment.StartPoint = start;
    segment.EndPoint = end;
    if (segment.IsLine) return;
    segment.Center = plane(t.apply(point3(segment.Center)));
    const bool nearCircle = nearCircles && DrawsAsCircle(segment, t);
    segment.Radius *= std::sqrt(std::abs(t.determinant()));
    if (!keepsCircles(t)) {
        if (!nearCircle) {
            segment.Unmeasurable = true;
            return;
        }
        throughDrawnEnds(segment, t, block.StartAngle, block.EndAngle);
        segment.BlockArc = block;
    }
    auto angleTo = [&](const PlanePoint& p) {
        return cad::db::normalizeAngle(std::atan2(p.Y - segment.Center.Y, p.X - segment.Center.X));
    };
    segment.StartAngle = angleTo(start);
    segment.EndAngle = angleTo(end);
    // Mirrored, the arc's counter-clockwise run starts at the block's end point.
    if (t.determinant() < 0) {
        std::swap(segment.StartAngle, segment.EndAngle);
        std::swap(segment.StartPoint, segment.EndPoint);
    }
}

DrawnArcSplit SplitDrawnArc(const SegmentRecord& s, const PlanePoint& point) {
    const common::PlaneArc& b = s.BlockArc;
    const Transform2D& t = s.Placement;
    DrawnArcSplit split;
    split.blockAngle = common::GetDirectionAngle(b.Center, ToBlockCoordinates(t, point));
    // Each piece is drawn as a circle as nearly as the whole.
    auto placed = [&](double a1, double a2) {
        SegmentRecord piece = ArcSegment(b.Center.X, b.Center.Y, b.Radius, a1, a2);
        PlaceSegment(piece, t, true);
        return piece;
    };
    // Mirrored, the drawing runs the arc from the block's end.
    const bool mirrored = t.determinant() < 0;
    split.first = mirrored ? placed(split.blockAngle, b.EndAngle) : placed(b.StartAngle, split.blockAngle);
    split.second = mirrored ? placed(b.StartAngle, split.blockAngle) : placed(split.blockAngle, b.EndAngle);
    return split;
}

Transform2D NearestIsometry(const Transform2D& t) {
    // A turn keeps the orientation, a mirror reverses it: the angle of either from the linear part.
    if (t.determinant() >= 0) {
        const double angle = std::atan2(t.c - t.b, t.a + t.d);
        return {std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle), t.tx, t.ty};
    }
    const double angle = std::atan2(t.c + t.b, t.a - t.d);
    return {std::cos(angle), std::sin(angle), std::sin(angle), -std::cos(angle), t.tx, t.ty};
}

double PlanChange(const SegmentRecord& s, const Transform2D& drawn, const Transform2D& flat) {
    if (s.IsLine) {
        const Point3 v{s.EndPoint.X - s.StartPoint.X, s.EndPoint.Y - s.StartPoint.Y, 0};
        const Point3 a = flat.applyVector(v), b = drawn.applyVector(v);
        return std::hypot(a.x, a.y) - std::hypot(b.x, b.y);
    }
    // The arc's plan view is at least its radius times the least stretch of `drawn` in every
    // direction, and at most the same times the most of `flat`.
    const double loss = stretches(flat).first - stretches(drawn).second;
    return loss * s.Radius * std::max(1.0, common::GetArcLength(1, s.StartAngle, s.EndAngle));
}

PlanePoint ToBlockCoordinates(const Transform2D& t, const PlanePoint& p) {
    const double det = t.determinant();
    const double x = p.X - t.tx, y = p.Y - t.ty;
    return {(t.d * x - t.b * y) / det, (-t.c * x + t.a * y) / det};
}

}  // namespace conflictor
