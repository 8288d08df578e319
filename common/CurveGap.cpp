// The shortest distance between two curves. It is reached at an end of one of them, where they
// cross, or at two inner points whose joining line stands square to both curves: for two lines
// only when they run parallel (and then at an end as well), for a line and an arc at the foot of
// the perpendicular from the centre, for two arcs on the line of their centres. Each of these
// places is measured and the nearest kept.
#include "common/CurveGap.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace common {

namespace {

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec a) {
    return std::hypot(a.x, a.y);
}

// The curves moved so that `origin` (a point of the first one) is 0: differences of nearby
// coordinates are exact, so the rest is worked on small numbers.
struct Segment {
    Vec p, q;
};
struct Arc {
    Vec c;
    double r, start, sweep;  // start in [0, 2π); sweep as the point-on-arc test takes it
};

Vec local(const PlanePoint& p, const PlanePoint& origin) {
    return {p.X - origin.X, p.Y - origin.Y};
}

Segment local(const PlaneSegment& s, const PlanePoint& origin) {
    return {local(s.P1, origin), local(s.P2, origin)};
}

double normalized(double a) {
    constexpr double twoPi = 2 * std::numbers::pi;
    a = std::fmod(a, twoPi);
    if (a < 0) a += twoPi;
    return a >= twoPi ? 0 : a;
}

Arc local(const PlaneArc& a, const PlanePoint& origin) {
    constexpr double twoPi = 2 * std::numbers::pi;
    const double sweep =
        a.EndAngle >= a.StartAngle ? a.EndAngle - a.StartAngle : a.EndAngle - a.StartAngle + twoPi;
    return {local(a.Center, origin), std::fabs(a.Radius), normalized(a.StartAngle), sweep};
}

// Whether the direction `v` from the arc's centre lies within its sweep (exactly: the places
// measured near an end are measured at the end too).
bool within(Vec v, const Arc& a) {
    return normalized(std::atan2(v.y, v.x) - a.start) <= a.sweep;
}

Vec onCircle(const Arc& a, double angle) {
    return a.c + Vec{std::cos(angle), std::sin(angle)} * a.r;
}

Vec nearestOn(Vec v, const Segment& s) {
    const Vec d = s.q - s.p;
    const double len2 = dot(d, d);
    if (!(len2 > 0)) return s.p;
    return s.p + d * std::clamp(dot(v - s.p, d) / len2, 0.0, 1.0);
}

Vec nearestOn(Vec v, const Arc& a) {
    const Vec w = v - a.c;
    const double d = length(w);
    if (d > 0 && within(w, a)) return a.c + w * (a.r / d);
    const Vec first = onCircle(a, a.start), last = onCircle(a, a.start + a.sweep);
    return length(v - first) <= length(v - last) ? first : last;
}

// The nearest pair of points met so far.
class Nearest {
public:
    void take(Vec p, Vec q) {
        const double d = length(p - q);
        if (d < distance_) {
            distance_ = d;
            place_ = (p + q) * 0.5;
        }
    }
    CurveGap result(const PlanePoint& origin) const {
        return {distance_, {origin.X + place_.x, origin.Y + place_.y}};
    }

private:
    double distance_ = std::numeric_limits<double>::infinity();
    Vec place_;
};

// Each end of the first curve with the point of the other nearest to it.
void takeEndsOf(Nearest& n, const Segment& s, const auto& other) {
    for (Vec e : {s.p, s.q}) n.take(e, nearestOn(e, other));
}
void takeEndsOf(Nearest& n, const Arc& a, const auto& other) {
    for (Vec e : {onCircle(a, a.start), onCircle(a, a.start + a.sweep)}) n.take(e, nearestOn(e, other));
}

// The largest coordinate of the points, for the rounding they carry.
double magnitude(std::initializer_list<PlanePoint> points) {
    double largest = 0;
    for (const PlanePoint& p : points) largest = std::max({largest, std::fabs(p.X), std::fabs(p.Y)});
    return largest;
}

// Whether the point lies within `bound` of the segment's line, on either side; `len2` the square of
// the segment's length (> 0). Squared, so that the test needs no root.
bool nearLine(Vec v, const Segment& s, double len2, double bound) {
    const double c = cross(s.q - s.p, v - s.p);
    return c * c <= bound * bound * len2;
}

}  // namespace

// Asked for every candidate of the cut: a root of the squares, which is as exact here as hypot and
// cheaper.
double MeasurePointGap(const PlanePoint& p, const PlaneSegment& s) {
    const Vec n = nearestOn(Vec{}, local(s, p));
    return std::sqrt(dot(n, n));
}

double MeasurePointGap(const PlanePoint& p, const PlaneArc& a) {
    const Vec n = nearestOn(Vec{}, local(a, p));
    return std::sqrt(dot(n, n));
}

bool LieOnOneLine(const PlaneSegment& sa, const PlaneSegment& sb, double tolerance) {
    const double bound = ToleranceAt(tolerance, magnitude({sa.P1, sa.P2, sb.P1, sb.P2}));
    const Segment a = local(sa, sa.P1), b = local(sb, sa.P1);
    const double la2 = dot(a.q - a.p, a.q - a.p), lb2 = dot(b.q - b.p, b.q - b.p);
    if (!(la2 > 0) || !(lb2 > 0)) return false;
    return nearLine(b.p, a, la2, bound) && nearLine(b.q, a, la2, bound) && nearLine(a.p, b, lb2, bound) &&
           nearLine(a.q, b, lb2, bound);
}

bool LieOnOneCircle(const PlaneArc& a, const PlaneArc& b, double tolerance) {
    const double bound = ToleranceAt(tolerance, magnitude({a.Center, b.Center}));
    const Vec d = local(b.Center, a.Center);
    return length(d) + std::fabs(std::fabs(a.Radius) - std::fabs(b.Radius)) <= bound;
}

CurveGap MeasureCurveGap(const PlaneSegment& sa, const PlaneSegment& sb) {
    const PlanePoint origin = sa.P1;
    const Segment a = local(sa, origin), b = local(sb, origin);
    Nearest n;
    takeEndsOf(n, a, b);
    takeEndsOf(n, b, a);
    const Vec da = a.q - a.p, db = b.q - b.p, w = b.p - a.p;
    if (const double den = cross(da, db); den != 0) {
        const double t = cross(w, db) / den, u = cross(w, da) / den;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
            const Vec x = a.p + da * t;
            n.take(x, x);
        }
    }
    return n.result(origin);
}

CurveGap MeasureCurveGap(const PlaneSegment& sa, const PlaneArc& ab) {
    const PlanePoint origin = sa.P1;
    const Segment s = local(sa, origin);
    const Arc a = local(ab, origin);
    Nearest n;
    takeEndsOf(n, s, a);
    takeEndsOf(n, a, s);
    // The line from the arc's centre: its foot f at t0 along the segment.
    const Vec p = s.p - a.c, d = s.q - s.p;
    const double len2 = dot(d, d);
    if (len2 > 0) {
        const double t0 = -dot(p, d) / len2;
        const Vec f = p + d * t0;
        const double dist = length(f);
        if (dist <= a.r) {
            const double h = std::sqrt(a.r * a.r - dist * dist) / std::sqrt(len2);
            for (const double t : {t0 - h, t0 + h}) {
                const Vec x = p + d * t;
                if (t >= 0 && t <= 1 && within(x, a)) n.take(a.c + x, a.c + x);
            }
        }
        if (dist > 0 && t0 >= 0 && t0 <= 1 && within(f, a)) n.take(a.c + f, a.c + f * (a.r / dist));
    }
    return n.result(origin);
}

CurveGap MeasureCurveGap(const PlaneArc& aa, const PlaneArc& ab) {
    const PlanePoint origin = aa.Center;
    const Arc a = local(aa, origin), b = local(ab, origin);
    Nearest n;
    takeEndsOf(n, a, b);
    takeEndsOf(n, b, a);
    const Vec d = b.c - a.c;
    const double dd = length(d);
    if (dd > 0) {
        const Vec u = d * (1 / dd), across{-u.y, u.x};
        if (dd <= a.r + b.r && dd >= std::fabs(a.r - b.r)) {
            const double along = (a.r * a.r - b.r * b.r + dd * dd) / (2 * dd);
            const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
            for (const double side : {-h, h}) {
                const Vec x = a.c + u * along + across * side;
                if (within(x - a.c, a) && within(x - b.c, b)) n.take(x, x);
            }
        }
        for (const double sa : {-1.0, 1.0})
            for (const double sb : {-1.0, 1.0})
                if (within(u * sa, a) && within(u * sb, b))
                    n.take(a.c + u * (sa * a.r), b.c + u * (sb * b.r));
    }
    return n.result(origin);
}

}  // namespace common
