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
// With `touches`, also every pair of streams with two components within TouchTolerance of each
// other (the distance measured, not the routines' answer) where no point of the pair lies on either:
// a meeting the crossing routines did not see. One entry per pair, at the first such place.
struct UnmarkedTouch {
    int Stream1 = -1, Stream2 = -1;
    PlanePoint Place;
};
std::vector<MarkerOfPoint> PreviewConflictMarkers(const std::vector<bool>* marked = nullptr,
                                                  std::vector<UnmarkedTouch>* touches = nullptr);

}  // namespace conflictor
