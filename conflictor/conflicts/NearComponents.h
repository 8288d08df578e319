// Where two streams come within the touch tolerance of each other without the crossing routines
// finding a point there, and whether such a meeting has its point: directly, or by running on from a
// meeting that has one. The cut gives each meeting without one its point; its check names those left.
#pragma once

#include "common/Geometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace conflictor {

using common::PlanePoint;

// Two components of streams Stream1 < Stream2, neither held by both streams, whose touch boxes
// overlap, that come within the touch tolerance of each other (their exact distance,
// MeasureComponentGap) while FindSegmentCrossings finds no point of theirs.
struct NearComponents {
    int Stream1 = -1, Stream2 = -1;  // StreamTable indexes
    int Segment1 = 0, Segment2 = 0;  // their components (1-based)
    PlanePoint Place;                // half-way between the nearest points
    bool SharedRun = false;          // on one line or circle (ShareRun): met only by running on
};

// Every two such components of streams i < j, in the order of the components.
std::vector<NearComponents> FindNearComponents(int i, int j, double tolerance);
// Components a of stream i and b of stream j (neither held by both, their boxes overlapping, no point
// of theirs found) as a meeting: given when they come within the tolerance.
std::optional<NearComponents> MeasureNearComponents(int i, int j, int a, int b, double tolerance);

// Per entry of `near` (all of one pair of streams), whether the meeting has its point among `points`
// (the points of that pair):
// - a point lies within the tolerance of both components; or
// - the meeting runs on from one that has its point: both hold the same component of one stream, and
//   neighbouring components of the other (an end of each at the same point, within the tolerance of
//   the component held by both), so that the streams stay within the tolerance from one to the other.
//   Two streams crossing at a shallow angle stay that near past their point, onto the next component
//   where a third stream split one of them; a stream merging into a lane runs along it past the point
//   where it came in. Joined meetings are joined in turn.
std::vector<char> JudgeNearComponents(const std::vector<PlanePoint>& points,
                                      const std::vector<NearComponents>& near, double tolerance);

// The place of the meeting's point: the end of a component within the tolerance of the place half-way
// between the nearest points (the nearest such end, AtComponentEnd) when it lies within the tolerance
// of both components, so that the stream ending there is not split; else that place itself.
PlanePoint TouchPlace(const NearComponents& t, double tolerance);

// Gives every meeting of `near` (those of one pair of streams, FindNearComponents) without its point
// one, the first in order first: its point (TouchPlace) goes into `points` and to `made`, and the
// meetings are judged again, until none but shared runs is left without a point. A shared run gets no
// point of its own: it is met where a stream comes onto it. With `refind`, `made` changes the
// components (the cut splits the streams there) and the meetings are found anew after each point.
// Gives the meetings as they stand at the end.
using TouchMade = std::function<void(const PlanePoint&, const NearComponents&)>;
std::vector<NearComponents> MeetNearComponents(std::vector<NearComponents> near, std::vector<PlanePoint>& points,
                                               double tolerance, const TouchMade& made, bool refind);

}  // namespace conflictor
