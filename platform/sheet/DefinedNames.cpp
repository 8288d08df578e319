// A workbook's defined names found by their text and read as formulas, through an index by their
// text: a calculation keeps one while it runs, where every formula may look up every name of a long
// chain, and finds each name once; a look-up outside one makes an index for itself.
#include "platform/sheet/Workbook.h"

#include "platform/sheet/Errors.h"
#include "platform/sheet/Worksheet.h"

#include <algorithm>

namespace sheet {

std::shared_ptr<const Formula> Workbook::namedFormula(const QString& name, const Worksheet& host) {
    const NameIndexScope indexed(*this);
    const std::pair<QString, int> key{name, host.index() - 1};
    if (auto it = resolvedNames_.constFind(key); it != resolvedNames_.cend()) return *it;
    std::shared_ptr<const Formula> f;
    if (const DefinedName* found = findName(name, key.second)) {
        if (auto it = nameCache_.constFind(found->refersTo); it != nameCache_.constEnd()) {
            f = *it;
        } else {
            try {
                // Relative parts of a name are kept as seen from A1: offsets from the cell that uses it.
                auto resolver = [this](const QString& sheetName) { return findWorksheet(sheetName); };
                auto parsed = parseFormula(found->refersTo, Notation::A1, 1, 1, resolver);
                if (!parsed->hasUnknownFunction) f = parsed;
            } catch (const FormulaError&) {
                // A name this engine cannot read is one it cannot compute: a formula that uses it is
                // kept uncomputed, as one with an unknown function is, never computed without it.
            }
            // Room for every name's formula: a workbook of more names would parse them again at each use.
            if (nameCache_.size() > std::max<qsizetype>(1024, 2 * qsizetype(names_.size())))
                nameCache_.clear();
            nameCache_.insert(found->refersTo, f);
        }
    }
    resolvedNames_.insert(key, f);
    return f;
}

const DefinedName* Workbook::findName(const QString& name, int localSheet) const {
    // The sheet's own name first, then the workbook's (the last of that text).
    const DefinedName* found = nullptr;
    auto it = nameIndex_.constFind(name.toCaseFolded());
    if (it == nameIndex_.cend()) return nullptr;
    for (quint32 k : *it) {
        const DefinedName& n = names_[k];
        if (n.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (n.localSheet == localSheet) return &n;
        if (n.localSheet < 0) found = &n;
    }
    return found;
}

bool Workbook::definesName(const QString& name) {
    const NameIndexScope indexed(*this);
    auto it = nameIndex_.constFind(name.toCaseFolded());
    return it != nameIndex_.cend() && std::any_of(it->begin(), it->end(), [&](quint32 k) {
               return names_[k].name.compare(name, Qt::CaseInsensitive) == 0;
           });
}

Workbook::NameIndexScope::NameIndexScope(Workbook& book) : book_(book), built_(!book.nameIndexed_) {
    if (!built_) return;
    book_.nameIndex_.reserve(qsizetype(book_.names_.size()));
    for (size_t k = 0; k < book_.names_.size(); ++k)
        book_.nameIndex_[book_.names_[k].name.toCaseFolded()].push_back(quint32(k));
    book_.nameIndexed_ = true;
}

Workbook::NameIndexScope::~NameIndexScope() {
    if (!built_) return;
    book_.nameIndex_.clear();
    book_.resolvedNames_.clear();
    book_.nameIndexed_ = false;
}

}  // namespace sheet
