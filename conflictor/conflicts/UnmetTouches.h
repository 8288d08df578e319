// The meetings of two streams that the cut passed over: components that come within the point
// tolerance of each other where no conflict point of the pair was made. The crossing routines answer
// within their own tolerances (a line ending a hair short of another is no crossing of theirs); the
// distance between the components is measured without them, so what they missed is seen here.
#pragma once

#include "conflictor/conflicts/ConflictMarkers.h"
#include "conflictor/conflicts/CutPreview.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace conflictor {

// The rule. For each pair of streams i, j of the cut (both marked), without a common start, at least
// one of them a vehicle stream, every two of their components not held by both streams that come
// within TouchTolerance of each other (the exact distance between the curves; components whose
// widened boxes do not overlap are far apart and passed over cheaply, as in the cut) must be met:
// - a conflict point of i and j that the cut made (a marker of the pair, `markers`) lies on both
//   components within the drawing tolerance; or
// - the two are joined to a met two by the meeting running on: both twos hold the same component of
//   one stream, and components of the other stream that are neighbours in it (an end of each at the
//   same point, that point within the tolerance of the component held by both twos), so that the
//   streams stay within the tolerance from one two to the other; joined twos are joined in turn.
//   Two streams crossing at a shallow angle stay that near for a little way past their point, onto
//   the next component where a third stream split one of them; a stream merging into a lane runs
//   along it past the point where it came in.
// Two components the crossing routines found crossing hold their point by the markers' comparison
// with the crossings; `near` (PreviewConflictMarkers) holds the others, and they are judged here.
// One entry for each pair with a two not met, at the first place found, in Polish:
// "K3 i K4 (stykają się w pobliżu punktu (1100.00; 0.00), a punktu kolizji tam nie ma)".
QStringList FindUnmetTouches(const QList<ConflictMarker>& markers, const std::vector<NearComponents>& near);

}  // namespace conflictor
