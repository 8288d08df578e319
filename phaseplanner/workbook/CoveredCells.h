// Cells of the intergreen workbook that a spreadsheet program left without a value of their own
// although phaseplanner reads them: the cells of a merged range past its first (LibreOffice and
// Excel keep the value of the first cell only), and the cells an array formula spills into (their
// values are the file's, which this engine never computes). Read as they stand, such a cell of the
// matrix is "no conflict" and one of the group list or the phase sets ends the list early.
#pragma once

#include <QString>

namespace sheet {
class Workbook;
class Worksheet;
}  // namespace sheet

namespace phaseplanner {

// The message naming the first merged range or array result of more than one cell over a cell the
// import or the check reads (intersection number, matrix with its labels, group list with its
// minimum greens and phases, phase sets with their orders); empty when there is none. `ws` is the
// matrix worksheet with `groupCount` groups listed in column `listColumn`, as the group-list reader
// settled them. A cell with a format alone is blank, as clearing a cell's contents leaves it.
QString CoveredReadCellProblem(sheet::Workbook& book, sheet::Worksheet& ws, int groupCount, int listColumn);

}  // namespace phaseplanner
