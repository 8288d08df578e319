// The cut names the blocks it makes from the intersection number and the stream names: a name the
// CAD would refuse stops the cut before it changes the drawing, with its true cause named.
#pragma once

#include <QString>
#include <vector>

namespace conflictor {

// The first character of `text` that no block name may hold (< > / \ " : ; ? * | = ` and the control
// characters), or a null QChar.
QChar FirstCharRefusedInBlockNames(const QString& text);

// The character as a message names it: "<" in quotes, a control character by its code (U+0009).
QString CharForMessage(QChar c);

// Why the components of the marked streams cannot be split under block names of at most 255
// characters the CAD accepts: the stream whose name is the cause is named, or the intersection number
// when a shorter number would do.
struct BlockNameProblem {
    QString Message;  // empty: the names can be made
    bool NumberIsCause = false;
};
BlockNameProblem ComponentBlockNameProblem(const std::vector<bool>& marked);

}  // namespace conflictor
