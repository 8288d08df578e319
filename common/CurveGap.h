// How near two components of the drawing come: the exact shortest distance between two line
// segments, a segment and an arc, or two arcs, with no tolerance of the crossing routines in it, so
// that it sees a meeting those routines pass over.
#pragma once

#include "common/Geometry.h"

namespace common {

// The shortest distance (0 where the curves cross or touch) and the place half-way between the
// nearest points of the two curves. An arc runs counter-clockwise from StartAngle to EndAngle, its
// ends taken at those angles. Worked from a point of the first curve: as precise at map-grid
// coordinates as the coordinates themselves.
struct CurveGap {
    double Distance = 0;
    PlanePoint Place;
};
CurveGap MeasureCurveGap(const PlaneSegment& a, const PlaneSegment& b);
CurveGap MeasureCurveGap(const PlaneSegment& a, const PlaneArc& b);
CurveGap MeasureCurveGap(const PlaneArc& a, const PlaneArc& b);
// The shortest distance from the point to the curve (its ends included), worked from the point.
double MeasurePointGap(const PlanePoint& p, const PlaneSegment& s);
double MeasurePointGap(const PlanePoint& p, const PlaneArc& a);

// Two curves that lie on one line or on one circle within `tolerance` (ToleranceAt, from their own
// coordinates) run together where they overlap: nowhere along that run does one cross the other.
// Two lines: each end of either lies within the tolerance of the other's line (a line of no length
// lies on none). Two arcs: every point of either circle lies within it of the other circle.
bool LieOnOneLine(const PlaneSegment& a, const PlaneSegment& b, double tolerance);
bool LieOnOneCircle(const PlaneArc& a, const PlaneArc& b, double tolerance);

}  // namespace common
