// Recomputing every formula of a workbook at once: the formulas are numbered in sheet and cell
// order and their precedence kept in flat arrays, so the work stays in order through memory
// whatever the size of the sheet (sorting and pasting recompute this way).
#include "platform/sheet/Evaluator.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/Worksheet.h"

#include <algorithm>

namespace sheet {

void Workbook::calculate() {
    checkOpen();
    // The incremental graph is rebuilt when the next single cell changes.
    rebuildDependencies();
    const NameIndexScope indexed(*this);

    struct FormulaCell {
        Cell* cell;  // cells stay in place while formulas are computed
        int row, col;
    };
    std::vector<FormulaCell> formulas;
    std::vector<size_t> firstOf(sheets_.size() + 1, 0);  // formulas of sheet s: [firstOf[s], firstOf[s+1])
    // The formulas of sheet s, row r: [rowStart[s][r], rowStart[s][r + 1]), in column order.
    std::vector<std::vector<quint32>> rowStart(sheets_.size());
    size_t cells = 0;
    for (const auto& ws : sheets_) cells += size_t(ws->cellCount());
    formulas.reserve(cells);
    for (size_t s = 0; s < sheets_.size(); ++s) {
        firstOf[s] = formulas.size();
        std::vector<quint32>& starts = rowStart[s];
        sheets_[s]->cellMap().forEachRow([&](int row, CellStore::Row& cells) {
            const quint32 first = quint32(formulas.size());
            for (CellStore::Entry& e : cells)
                if (e.cell.formula) formulas.push_back({&e.cell, row, e.column});
            if (formulas.size() == first) return;
            starts.resize(size_t(row) + 1, first);  // rows without formulas start where this one does
            starts.push_back(quint32(formulas.size()));
        });
    }
    firstOf[sheets_.size()] = formulas.size();
    auto sheetOf = [&](size_t i) {
        size_t s = 0;
        while (firstOf[s + 1] <= i) ++s;
        return sheets_[s].get();
    };
    auto sheetIndex = [&](const Worksheet* ws) -> int {
        for (size_t s = 0; s < sheets_.size(); ++s)
            if (sheets_[s].get() == ws) return int(s);
        return -1;
    };
    // The formulas of a sheet inside a rectangle, row by row.
    auto eachFormulaIn = [&](int s, const Rect& r, auto&& fn) {
        const std::vector<quint32>& starts = rowStart[size_t(s)];
        const int last = std::min(r.row2, int(starts.size()) - 2);
        for (int row = std::max(r.row1, 0); row <= last; ++row)
            for (quint32 k = starts[size_t(row)]; k < starts[size_t(row) + 1]; ++k) {
                const int col = formulas[k].col;
                if (col > r.col2) break;
                if (col >= r.col1) fn(size_t(k));
            }
    };

    // The formulas each formula reads, one run per formula in formula order: written as found,
    // with nothing to sort or count beforehand.
    // `dynamic`: the formula or a name it uses holds INDIRECT or OFFSET.
    std::vector<quint32> readsStart(formulas.size() + 1, 0), reads;
    std::vector<quint8> dynamic(formulas.size(), 0);
    reads.reserve(formulas.size() * 2);
    for (size_t s = 0, i = 0; s < sheets_.size(); ++s)
        for (; i < firstOf[s + 1]; ++i) {
            const FormulaCell& f = formulas[i];
            dynamic[i] = forEachReference(
                *f.cell->formula, *sheets_[s], f.row, f.col, [&](Worksheet* tws, const Rect& r) {
                    const int t = sheetIndex(tws);
                    if (t >= 0) eachFormulaIn(t, r, [&](size_t j) { reads.push_back(quint32(j)); });
                });
            readsStart[i + 1] = quint32(reads.size());
        }

    // Each formula after the formulas it reads, in sheet order, going depth first into a precedent
    // not yet computed: the precedents of a formula mostly stand in its own row, so the work passes
    // through the sheet once. A formula on a cycle, or reading one, gets #REF!.
    enum : quint8 { Unseen, Open, Computed, Failed };
    std::vector<quint8> state;
    struct Step {
        quint32 formula, next;  // the next of its precedents to look at: static ones, then learned ones
        bool failed, unsure;
    };
    std::vector<Step> stack;
    // INDIRECT and OFFSET read cells no reference names: a formula with them is evaluated, and the
    // formulas it read that this pass has not reached yet are computed first, depth first as static
    // precedents are, then it is evaluated again, until it reads none; so a chain of them is computed
    // in one pass whatever its length. Each formula it read stays its precedent in the passes that
    // follow. A formula that read one still open (a cycle, as the read shows it) or failed is computed
    // again in a next pass, where that precedent decides it; a pass in which none did is the last. A
    // formula still reading such a one when the passes run out (or reading a formula that does) is
    // marked as not computed.
    const bool anyVolatile = std::find(dynamic.begin(), dynamic.end(), 1) != dynamic.end();
    std::vector<std::vector<quint32>> learned(anyVolatile ? formulas.size() : 0);
    // learnedBy[j] == i + 1: j is among the precedents formula i learned (set again before each of
    // its evaluations), so each read is added once at constant cost.
    std::vector<quint32> learnedBy(anyVolatile ? formulas.size() : 0, 0);
    static const std::vector<quint32> none;
    auto learnedOf = [&](quint32 i) -> const std::vector<quint32>& { return anyVolatile ? learned[i] : none; };
    std::vector<quint8> unsure(formulas.size(), 0);
    constexpr int maxPasses = 16;
    bool again = true;
    for (int pass = 0; again && pass < maxPasses; ++pass) {
        again = false;
        const bool last = pass + 1 == maxPasses;
        state.assign(formulas.size(), Unseen);
        std::fill(unsure.begin(), unsure.end(), 0);
        for (size_t root = 0; root < formulas.size(); ++root) {
            if (state[root] != Unseen) continue;
            state[root] = Open;
            stack.push_back({quint32(root), readsStart[root], false, false});
            while (!stack.empty()) {
                Step& top = stack.back();
                const quint32 i = top.formula;
                bool descended = false;
                for (;; ++top.next) {
                    const quint32 staticEnd = readsStart[i + 1];
                    const std::vector<quint32>& more = learnedOf(i);
                    if (top.next >= staticEnd + more.size()) break;
                    const quint32 j = top.next < staticEnd ? reads[top.next] : more[top.next - staticEnd];
                    if (state[j] == Unseen) {
                        state[j] = Open;
                        stack.push_back({j, readsStart[j], false, false});  // `top` is looked at again on return
                        descended = true;
                        break;
                    }
                    if (state[j] != Computed) top.failed = true;  // open: a cycle; failed: reads one
                    if (unsure[j]) top.unsure = true;
                }
                if (descended) continue;
                const FormulaCell& f = formulas[i];
                bool readUncomputed = false, readUnseen = false;
                Value v;
                if (top.failed) {
                    v = Value(ErrorCode::Ref);
                } else if (dynamic[i]) {
                    std::vector<quint32>& known = learned[i];
                    for (quint32 j : known) learnedBy[j] = i + 1;
                    DynamicReadRecorder recorder([&](Worksheet* ws, const Rect& r) {
                        const int t = sheetIndex(ws);
                        bool uncertain = false;
                        if (t >= 0)
                            eachFormulaIn(t, r, [&](size_t j) {
                                if (state[j] == Unseen)
                                    readUnseen = uncertain = true;
                                else if (state[j] != Computed || unsure[j])
                                    readUncomputed = uncertain = true;
                                if (learnedBy[j] != i + 1) {
                                    learnedBy[j] = i + 1;
                                    known.push_back(quint32(j));
                                }
                            });
                        return uncertain;
                    });
                    v = evaluateFormula(*f.cell->formula, *sheetOf(i), f.row, f.col);
                    // The reads just learned are walked as the others were: computed, then this again.
                    if (readUnseen) continue;
                } else {
                    v = evaluateFormula(*f.cell->formula, *sheetOf(i), f.row, f.col);
                }
                if (readUncomputed) again = true;
                unsure[i] = !top.failed && (readUncomputed || top.unsure);
                f.cell->value = std::move(v);
                f.cell->circular = top.failed;
                f.cell->uncomputed = last && unsure[i];
                state[i] = top.failed ? Failed : Computed;
                stack.pop_back();
            }
        }
    }
}

}  // namespace sheet
