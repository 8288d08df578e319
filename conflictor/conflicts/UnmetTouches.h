// The meetings of two streams that the cut left without a point: components that come within the touch
// tolerance of each other where no conflict point of the pair lies, and from where no meeting with a
// point runs on (JudgeNearComponents). The cut gives every such meeting a point; what is left is a
// stream drawn along another's lane that never comes onto it (one on one line or circle with it over
// its whole run), or a meeting the cut could not split (a stream already of the most components).
#pragma once

#include "conflictor/conflicts/ConflictMarkers.h"
#include "conflictor/conflicts/NearComponents.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace conflictor {

// The meetings of `near` (PreviewConflictMarkers) judged against the points of the markers of their
// pairs, in the current drawing's touch tolerance. One entry for each pair with a meeting left without
// a point, at the first place found, in Polish:
// "K3 i K4 (stykają się w pobliżu punktu (1100.00; 0.00), a punktu kolizji tam nie ma)".
QStringList FindUnmetTouches(const QList<ConflictMarker>& markers, const std::vector<NearComponents>& near);

// What the engineer changes at each place FindUnmetTouches names, in Polish: the end brought onto
// the other stream, or moved clear of it by more than the touch tolerance; cutting again as drawn
// would find the same.
QString UnmetTouchesAdvice();

}  // namespace conflictor
