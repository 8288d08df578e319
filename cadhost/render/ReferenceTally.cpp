// Counting the references below a block, once per block and depth.
#include "cadhost/render/ReferenceTally.h"

namespace cadhost::render {

using namespace cad::db;

ReferenceTally::Count ReferenceTally::cell(const Entity* reference, BlockPath& path) {
    const auto& d = reference->as<InsertData>();
    const BlockDefinition* block = db_.findBlock(d.blockName);
    Count c = block && !block->isErased() ? inside(block, path) : Count{};
    c.references = saturatingAdd(c.references, 1);
    for (const Entity* a : d.attributes)
        if (a && !a->isErased()) c.entities = saturatingAdd(c.entities, 1);
    return c;
}

ReferenceTally::Count ReferenceTally::inside(const BlockDefinition* block, BlockPath& path) {
    if (!path.canEnter(block)) return {};
    const auto key = std::pair{block, path.depth()};
    if (auto it = counted_.find(key); it != counted_.end()) return it->second;
    path.enter(block);
    Count n;
    for (const Entity* child : block->entities()) {
        if (child->isErased()) continue;
        const auto* ins = child->tryAs<InsertData>();
        if (!ins) {
            n.entities = saturatingAdd(n.entities, 1);
            continue;
        }
        const long long cells = saturatingMultiply(ins->gridRows(), ins->gridColumns());
        const Count each = cell(child, path);
        n.references = saturatingAdd(n.references, saturatingMultiply(cells, each.references));
        n.entities = saturatingAdd(n.entities, saturatingMultiply(cells, each.entities));
    }
    path.leave();
    counted_[key] = n;
    return n;
}

}  // namespace cadhost::render
