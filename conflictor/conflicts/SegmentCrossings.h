// Where two stream components meet: the candidates of the line and circle routines that lie within the
// touch tolerance of both components, each at the end of a component it lies that near; none along a
// run the two share on one line or circle. How near two components come, measured without them.
#pragma once

#include "common/CurveGap.h"
#include "conflictor/streams/StreamRecords.h"

#include <vector>

namespace conflictor {

// The touch tolerance in the current drawing's units: TouchTolerance (0.01) per metre, so 0.01 in a
// drawing in metres and 10 in one in millimetres ("SKALA" 1000, automation::DrawingScale). One
// junction drawn in either unit then meets in the same places.
double DrawingTouchTolerance();
// The same for a drawing whose "SKALA" is `scale` (below 1 taken as 1), for a check that reads it itself.
double TouchToleranceOfScale(int scale);

// The meeting points of the two components, at most two (a line through an arc, two arcs), in the
// order the geometry routines give them:
// - none where the two lie on one line or one circle within the tolerance (ShareRun): two streams on
//   one lane meet where one comes onto it, not along it;
// - a candidate counts when it lies within the tolerance of both components (its true distance, ends
//   included): a crossing that far past an end, a line or a circle missing a circle by that much (the
//   point then on the line, or half-way between the circles);
// - a second point within the tolerance of the first is the same point.
// An end short of the other component whose line crosses it farther on (at a slant) is a meeting the
// routines leave out: MeetNearComponents gives it its point. The distances are worked from the
// components' own coordinates: the same answer at the origin, turned, and at map-grid coordinates.
std::vector<PlanePoint> FindSegmentCrossings(const SegmentRecord& a, const SegmentRecord& b, double tolerance);
// How near the two components come, measured exactly (common::MeasureCurveGap): the shortest
// distance between them and the place half-way between their nearest points.
common::CurveGap MeasureComponentGap(const SegmentRecord& a, const SegmentRecord& b);
// Whether the point lies on the component (the drawing tolerance of the geometry, 0.01).
bool IsPointOnComponent(const PlanePoint& p, const SegmentRecord& s);
// Whether the point lies within the touch tolerance of the component, by its true distance (ends
// included; the rounding of map-grid coordinates allowed).
bool TouchesComponent(const PlanePoint& p, const SegmentRecord& s, double tolerance);
// Whether the two components lie on one line (two lines) or one circle (two arcs) within the tolerance.
bool ShareRun(const SegmentRecord& a, const SegmentRecord& b, double tolerance);
// The end of `a` or `b` nearest to the point within the tolerance (of two ends at one place, `a`'s);
// the point itself when none lies that near.
PlanePoint AtComponentEnd(const PlanePoint& p, const SegmentRecord& a, const SegmentRecord& b, double tolerance);

}  // namespace conflictor
