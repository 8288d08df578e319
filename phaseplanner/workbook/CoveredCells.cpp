// Merged ranges and spilled arrays over the cells the readers of the intergreen workbook take.
#include "phaseplanner/workbook/CoveredCells.h"

#include "automation/WorkbookGroups.h"
#include "common/TextHelpers.h"
#include "phaseplanner/workbook/PhaseSets.h"
#include "platform/sheet/Address.h"
#include "platform/sheet/CellStore.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/Worksheet.h"

#include <algorithm>
#include <vector>

namespace phaseplanner {

namespace {

QString T(const char* text) {
    return common::Tlumacz(QString::fromUtf8(text));
}

struct ReadArea {
    sheet::Worksheet* ws;
    sheet::Rect rect;
    const char* what;
};

// Where the readers look, one rectangle per kind of data; each runs one row past its list, as the
// list's end is read there.
std::vector<ReadArea> readAreas(sheet::Workbook& book, sheet::Worksheet& ws, int groupCount, int listColumn) {
    const int h = automation::WorkbookHeaderRow;
    std::vector<ReadArea> areas;
    areas.push_back({&ws, {2, 7, 2, 7}, "numer skrzyżowania"});
    areas.push_back({&ws,
                     {std::max(1, h - 1), 1, h + groupCount + 1, std::max(groupCount + 2, listColumn + 3)},
                     "matryca kolizji i wykaz grup"});
    sheet::Worksheet* setSheet = nullptr;
    int setColumn = 0, setHeaderRow = 0;
    // The set names it fills are filled again by the reader that uses them.
    const int setCount = ReadPhaseSets(book, setSheet, groupCount, setColumn, setHeaderRow);
    if (!setSheet || setColumn < 1) return areas;
    if (automation::WorkbookNewLayout)
        // The group phases two columns left of the block, the set names and orders in it.
        areas.push_back({setSheet,
                         {setHeaderRow + 1, std::max(1, setColumn - 2),
                          setHeaderRow + std::max(groupCount, setCount) + 1, setColumn + 1},
                         "zestawy faz"});
    else
        areas.push_back({setSheet,
                         {setHeaderRow, setColumn, setHeaderRow + groupCount + 1, setColumn + setCount + 1},
                         "zestawy faz"});
    return areas;
}

// The ranges of more than one cell whose cells past the first hold no value of their own.
struct CoveredRange {
    sheet::Rect rect;
    QString arrayFormula;  // empty for a merged range
};
std::vector<CoveredRange> coveredRanges(sheet::Worksheet& ws) {
    std::vector<CoveredRange> ranges;
    for (const sheet::Rect& m : ws.merges()) ranges.push_back({m, QString()});  // never one cell
    ws.cellMap().forEach([&](int, int, const sheet::Cell& c) {
        if (!c.kept) return;
        QString type, ref;
        for (const auto& [name, value] : c.kept->attributes) {
            if (name == QLatin1String("t")) type = value;
            if (name == QLatin1String("ref")) ref = value;
        }
        if (type != QLatin1String("array")) return;
        if (const auto r = sheet::parseRect(ref); r && r->cellCount() > 1)
            ranges.push_back({*r, QLatin1Char('=') + c.kept->text});
    });
    return ranges;
}

}  // namespace

QString CoveredReadCellProblem(sheet::Workbook& book, sheet::Worksheet& ws, int groupCount, int listColumn) {
    const std::vector<ReadArea> areas = readAreas(book, ws, groupCount, listColumn);
    std::vector<sheet::Worksheet*> sheets;
    for (const ReadArea& a : areas)
        if (std::find(sheets.begin(), sheets.end(), a.ws) == sheets.end()) sheets.push_back(a.ws);
    for (sheet::Worksheet* s : sheets)
        for (const CoveredRange& covered : coveredRanges(*s))
            for (const ReadArea& a : areas) {
                if (a.ws != s || !covered.rect.intersects(a.rect)) continue;
                if (covered.arrayFormula.isEmpty())
                    return automation::MergedReadCellsMessage(*s, covered.rect, T(a.what));
                return T("Błąd w danych arkusza Excel!") + QLatin1Char('\n') +
                       T("Komórki %1 arkusza \"%2\" są wynikiem formuły tablicowej \"%3\", a program "
                         "czyta z nich dane (%4): takiej formuły program nie oblicza, więc ich wartości nie "
                         "są sprawdzone.")
                           .arg(sheet::rectAddress(covered.rect, false), common::ShortForMessage(s->name()),
                                common::ShortForMessage(covered.arrayFormula), T(a.what)) +
                       QLatin1Char('\n') +
                       T("Wpisz wartość w każdą z tych komórek albo wyeksportuj skoroszyt ponownie.");
            }
    return {};
}

}  // namespace phaseplanner
