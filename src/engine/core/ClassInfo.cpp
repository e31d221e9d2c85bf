/*
 * Builds the id lookup table for a class's operations and reports arguments that an operation's
 * parameter cannot take. Field lookup by name is a plain scan.
 */
#include "engine/core/ClassInfo.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const FieldInfo* RecordInfo::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

namespace detail {
// Maps each interned id to its operation's position, so FindOp needs no search. Ids 3 and 7 give
// eight entries: 3 holds 0, 7 holds 1, the rest -1.
void IndexOps(std::vector<OpInfo>& ops, std::vector<int16_t>& byName) {
    uint32_t top = 0;
    for (const auto& op : ops) top = std::max(top, op.id.value);
    byName.assign(top + 1, -1);
    // The first operation registered under an id keeps it; a later duplicate stays in the list but
    // is not found by id.
    for (size_t i = 0; i < ops.size(); ++i)
        if (byName[ops[i].id.value] < 0) byName[ops[i].id.value] = static_cast<int16_t>(i);
}
}  // namespace detail

namespace {
const char* KindName(Arg::Kind k) {
    switch (k) {
        case Arg::Kind::None:
            return "nothing";
        case Arg::Kind::Int:
            return "a whole number";
        case Arg::Kind::Float:
            return "a number";
        case Arg::Kind::Bool:
            return "true/false";
        case Arg::Kind::Rect:
            return "a rectangle";
        case Arg::Kind::Vec3:
            return "a vector";
        case Arg::Kind::Text:
            return "a text";
    }
    return "?";
}
}  // namespace

void ReportBadArgument(const Component& c, const OpInfo& op, const Arg& arg) {
    // Once per class, operation and argument kind: a data mistake, not worth a line per frame.
    std::string key = std::string(c.Class().name()) + "." + op.name + "/" + KindName(arg.kind);
    // The key leaves out the object, so the warning names just the first one to hit it.
    if (!c.world().FirstReport(key)) return;
    Log::Warning("'" + std::string(c.Class().name()) + "." + op.name + "' on '" + c.gameObject().name() +
                 "' cannot take " + KindName(arg.kind) + "; the call was skipped");
}

}  // namespace engine
