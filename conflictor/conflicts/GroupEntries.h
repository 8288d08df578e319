// The streams that have no group, each named with what its entry in the attribute GRUPY holds, so that
// the export says which value to mend instead of only that groups are missing.
#pragma once

#include <QStringList>

namespace conflictor {

// One line per stream of the table without a group ("- K2: \"dwa\"", "- K3: brak wpisu"), a stream and
// its conditional variants once, at most ten and then "…". With `onlyReadable`, only the lines that
// quote something the attribute holds (the streams without any entry left out).
QStringList StreamsWithoutGroup(bool onlyReadable);

// Why the streams have no entries at all when the intersection has no attribute block: that block
// named, and a block whose number differs from the intersection's only by blanks ("12" for "12 ")
// named with it; empty when the block was read.
QString MissingAttributeBlockNote();

}  // namespace conflictor
