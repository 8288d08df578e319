// The exact distance between two lines, a line and an arc, two arcs: crossing, touching, a hair apart
// (1e-8), running side by side, across the 0/2π seam of an arc; the same figures turned by 180
// degrees, mirrored in Y and moved to map-grid coordinates measure the same.
#include "common/CurveGap.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

using namespace common;

namespace {

constexpr double kPi = std::numbers::pi;

using Curve = std::variant<PlaneSegment, PlaneArc>;

struct Case {
    std::string what;
    Curve a, b;
    double distance;
};

// The figure turned by 180 degrees (`turn`), mirrored in Y (x -> -x, `mirror`), then moved by `by`.
// A mirrored arc still runs counter-clockwise: from the image of its end to the image of its start.
struct Placement {
    bool turn = false, mirror = false;
    PlanePoint by;
    PlanePoint at(PlanePoint p) const {
        if (turn) p = {-p.X, -p.Y};
        if (mirror) p.X = -p.X;
        return {p.X + by.X, p.Y + by.Y};
    }
    Curve operator()(const Curve& c) const {
        if (const auto* s = std::get_if<PlaneSegment>(&c)) return PlaneSegment{at(s->P1), at(s->P2)};
        PlaneArc a = std::get<PlaneArc>(c);
        a.Center = at(a.Center);
        if (turn) a = {a.Center, a.Radius, a.StartAngle + kPi, a.EndAngle + kPi};
        if (mirror) a = {a.Center, a.Radius, kPi - a.EndAngle, kPi - a.StartAngle};
        return a;
    }
};

CurveGap measure(const Curve& a, const Curve& b) {
    return std::visit(
        [](const auto& x, const auto& y) -> CurveGap {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            if constexpr (std::is_same_v<X, PlaneArc> && std::is_same_v<Y, PlaneSegment>)
                return MeasureCurveGap(y, x);
            else
                return MeasureCurveGap(x, y);
        },
        a, b);
}

PlaneArc arc(double cx, double cy, double r, double a1, double a2) {
    return {{cx, cy}, r, a1, a2};
}

const std::vector<Case> Cases = {
    {"lines crossing", PlaneSegment{{0, 0}, {10, 10}}, PlaneSegment{{0, 10}, {10, 0}}, 0},
    {"a line ending a hair short of another", PlaneSegment{{5, 1}, {5, 1e-8}}, PlaneSegment{{0, 0}, {10, 0}},
     1e-8},
    {"lines side by side", PlaneSegment{{0, 0}, {10, 0}}, PlaneSegment{{3, 0.005}, {20, 0.005}}, 0.005},
    {"lines on one line, end to end", PlaneSegment{{0, 0}, {10, 0}}, PlaneSegment{{10.003, 0}, {20, 0}},
     0.003},
    {"a line beside the middle of an arc", PlaneSegment{{-5, 10.004}, {5, 10.004}},
     arc(0, 0, 10, kPi / 4, 3 * kPi / 4), 0.004},
    {"a line through the circle, off the arc", PlaneSegment{{-20, 0}, {20, 0}},
     arc(0, 0, 10, kPi / 4, 3 * kPi / 4), 10 * std::sin(kPi / 4)},
    {"a line through the arc", PlaneSegment{{0, 0}, {0, 20}}, arc(0, 0, 10, kPi / 4, 3 * kPi / 4), 0},
    {"an arc ending above a line's middle, turned away from it", PlaneSegment{{-10, -0.005}, {10, -0.005}},
     arc(0, 10, 10, 10 * kPi / 9, 13 * kPi / 9), 10 - 10 * std::cos(kPi / 18) + 0.005},
    {"a line a hair beside an arc across angle 0", PlaneSegment{{10 + 1e-8, -1}, {10 + 1e-8, 1}},
     arc(0, 0, 10, 1.75 * kPi, kPi / 4), 1e-8},
    {"arcs facing each other", arc(0, 0, 10, -kPi / 4, kPi / 4), arc(20.006, 0, 10, 0.75 * kPi, 1.25 * kPi),
     0.006},
    {"arcs crossing", arc(0, 0, 10, -kPi / 2, kPi / 2), arc(10, 0, 10, kPi / 2, 1.5 * kPi), 0},
    {"an arc ending above another's middle, turned away from it", arc(0, 13, 3, 10 * kPi / 9, 25 * kPi / 18),
     arc(0, 0, 10, kPi / 4, 3 * kPi / 4),
     std::hypot(3 * std::cos(25 * kPi / 18), 13 + 3 * std::sin(25 * kPi / 18)) - 10},
    {"arcs of one centre", arc(0, 0, 10, 0, kPi / 2), arc(0, 0, 10.004, kPi / 4, kPi), 0.004},
    {"an arc a hair inside another", arc(0, 0, 10, -kPi / 4, kPi / 4), arc(5, 0, 5 - 1e-8, -kPi / 4, kPi / 4),
     1e-8},
    {"arcs whose circles cross off both arcs", arc(0, 0, 10, kPi / 2, kPi), arc(10, 0, 10, 0, kPi / 4),
     std::hypot(10 + 10 * std::cos(kPi / 4) - 0, 10 * std::sin(kPi / 4) - 10)},
};

TEST(CommonCurveGap, ExactDistanceOfLinesAndArcsAnywhereTurnedOrMirrored) {
    for (const PlanePoint by : {PlanePoint{0, 0}, PlanePoint{7.5e9, 5.8e9}})
        for (const bool turn : {false, true})
            for (const bool mirror : {false, true}) {
                const Placement place{turn, mirror, by};
                // What the coordinates of this size can tell apart.
                const double tolerance = 1e-12 + CoordinateNoise(by.X);
                for (const Case& c : Cases) {
                    SCOPED_TRACE(c.what + " at " + std::to_string(by.X) + (turn ? " turned" : "") +
                                 (mirror ? " mirrored" : ""));
                    EXPECT_NEAR(measure(place(c.a), place(c.b)).Distance, c.distance, tolerance);
                    EXPECT_NEAR(measure(place(c.b), place(c.a)).Distance, c.distance, tolerance);
                }
            }
}

TEST(CommonCurveGap, ThePlaceIsHalfWayBetweenTheNearestPoints) {
    const CurveGap g =
        MeasureCurveGap(PlaneSegment{{-5, 10.004}, {5, 10.004}}, arc(0, 0, 10, kPi / 4, 3 * kPi / 4));
    EXPECT_NEAR(g.Place.X, 0, 1e-12);
    EXPECT_NEAR(g.Place.Y, 10.002, 1e-12);
    const CurveGap far = MeasureCurveGap(PlaneSegment{{7.5e9, 5.8e9}, {7.5e9 + 10, 5.8e9 + 10}},
                                         PlaneSegment{{7.5e9, 5.8e9 + 10}, {7.5e9 + 10, 5.8e9}});
    EXPECT_EQ(far.Distance, 0);
    EXPECT_NEAR(far.Place.X, 7.5e9 + 5, 1e-5);
    EXPECT_NEAR(far.Place.Y, 5.8e9 + 5, 1e-5);
}

// Pieces of one lane split where other streams cross it, at survey coordinates and turned, lie on one
// line though their directions differ by the rounding, as does a merge's last piece drawn within the
// tolerance beside the lane, the bound itself included; one 0.0105 beside it, or crossing it at 1 in
// 100, does not. Arcs whose circles differ by less than the tolerance lie on one circle. A point past
// an end, beside a middle or past an arc's end lies at its true distance.
TEST(CommonCurveGap, PiecesOfOneLaneLieOnOneLineWhereverTheDrawingLies) {
    for (const PlanePoint o : {PlanePoint{0, 0}, PlanePoint{1e5, 1e5}, PlanePoint{7.5e6, 5.8e6}, PlanePoint{7.5e9, 5.8e9}})
        for (const double degrees : {0.0, 37.0, 123.0, 311.0}) {
            SCOPED_TRACE(testing::Message() << o.X << ", " << o.Y << " turned " << degrees);
            const double t = degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
            auto at = [&](double x, double y) { return PlanePoint{o.X + x * c - y * s, o.Y + x * s + y * c}; };
            const double noise = 1e-12 + CoordinateNoise(o.X + 100);
            const PlanePoint split = at(30, 0);
            for (const double beside : {0.0, 0.004, 0.01}) {
                EXPECT_TRUE(LieOnOneLine({at(-60, 0), split}, {at(0, beside), at(60, beside)}, 0.01)) << beside;
                EXPECT_TRUE(LieOnOneLine({split, at(60, 0)}, {at(0, beside), at(30, beside)}, 0.01)) << beside;
            }
            EXPECT_FALSE(LieOnOneLine({at(-60, 0), split}, {at(0, 0.0105), at(60, 0.0105)}, 0.01));
            EXPECT_FALSE(LieOnOneLine({at(-60, 0), at(60, 0)}, {at(-30, -0.3), at(30, 0.3)}, 0.01));
            EXPECT_FALSE(LieOnOneLine({split, split}, {at(0, 0), at(60, 0)}, 0.01));  // no line of its own
            EXPECT_TRUE(LieOnOneCircle(arc(at(0, 10).X, at(0, 10).Y, 10, 0, 1), arc(at(0, 10.003).X, at(0, 10.003).Y, 10.007, 2, 3), 0.01));
            EXPECT_FALSE(LieOnOneCircle(arc(at(0, 10).X, at(0, 10).Y, 10, 0, 1), arc(at(0, 10).X, at(0, 10).Y, 10.0105, 0, 1), 0.01));
            // Circles whose radii differ by the bound itself lie on one; one step more, they do not.
            const double bound = ToleranceAt(0.01, std::max(std::fabs(at(0, 10).X), std::fabs(at(0, 10).Y)));
            const PlaneArc inner = arc(at(0, 10).X, at(0, 10).Y, bound, 0, 1);
            EXPECT_TRUE(LieOnOneCircle(inner, arc(inner.Center.X, inner.Center.Y, 2 * bound, 0, 1), 0.01));
            EXPECT_FALSE(LieOnOneCircle(inner, arc(inner.Center.X, inner.Center.Y, std::nextafter(2 * bound, 1.0), 0, 1), 0.01));
            EXPECT_NEAR(MeasurePointGap(at(60.008, 0), PlaneSegment{at(0, 0), at(60, 0)}), 0.008, noise);
            EXPECT_NEAR(MeasurePointGap(at(30, -0.02), PlaneSegment{at(0, 0), at(60, 0)}), 0.02, noise);
            const PlanePoint centre = at(0, 0);
            EXPECT_NEAR(MeasurePointGap(at(-0.008, 10), arc(centre.X, centre.Y, 10, t, t + kPi / 2)), 0.008, noise);
            EXPECT_NEAR(MeasurePointGap(at(7, 7), arc(centre.X, centre.Y, 10, t, t + kPi / 2)), 10 - std::hypot(7, 7), noise);
        }
}

}  // namespace
