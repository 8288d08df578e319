// The conflict-point markers a cut of the streams as they stand would insert, worked out from the
// stream table alone: nothing in the drawing is read or changed. The cut splits every vehicle
// stream where it crosses another, so on streams cut since their last change these are the markers
// the cut left in the drawing, at the same points and of the same kinds.
#pragma once

#include "conflictor/conflicts/ConflictMarkers.h"

#include <vector>

namespace conflictor {

// Every pair of streams of the table (chains ordered by SortujOdcinkiStrumienia), as the cut pairs
// them: the crossings of their components, none for two streams with a common start, each point
// once per pair, divided into markers as the cut divides them. With `marked` (one entry per stream
// of the table) only the pairs of two marked streams, as the cut of the selected streams pairs them.
//
// With `near`, also every two components of such a pair, at least one of them a vehicle stream's,
// neither held by both streams, that come within TouchTolerance of each other (measured exactly,
// MeasureComponentGap) while the crossing routines found no point between them: the meetings the
// routines may have passed over, for the caller to judge against the points the cut made. Found
// among the components whose widened boxes overlap, as the cut finds its pairs.
struct NearComponents {
    int Stream1 = -1, Stream2 = -1;  // StreamTable indexes, Stream1 < Stream2
    int Segment1 = 0, Segment2 = 0;  // their components (1-based)
    PlanePoint Place;                // half-way between the nearest points
};
std::vector<MarkerOfPoint> PreviewConflictMarkers(const std::vector<bool>* marked = nullptr,
                                                  std::vector<NearComponents>* near = nullptr);

}  // namespace conflictor
