// The cut names the blocks it makes from the intersection number and the stream names: a name the
// CAD would refuse stops the cut before it changes the drawing, with its true cause named.
#pragma once

#include <QString>
#include <vector>

namespace conflictor {

// Why the components of the marked streams cannot be split under block names of at most 255
// characters the CAD accepts and keeps when the drawing is read again (no blank at the end): the
// stream whose name is the cause is named, or the intersection number when a shorter number would do.
struct BlockNameProblem {
    QString Message;  // empty: the names can be made
    bool NumberIsCause = false;
};
BlockNameProblem ComponentBlockNameProblem(const std::vector<bool>& marked);

}  // namespace conflictor
