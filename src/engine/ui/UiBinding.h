#pragma once
// A click/change handler bound in data: target object path + operation name + optional argument,
// resolved through the class descriptions at load (an unknown operation is a load error).
//   onClick: [{target: "GameManager", operation: "PlayerMig21", arg: 1}]
//
// Load-time contract: the target must carry at least one component whose class describes the
// operation, and the bound argument must suit that operation's parameter (a whole number for an
// int parameter, true/false for a bool one, a text for a text one). `arg` is read by its YAML form:
// a quoted scalar is always text; a plain one is a whole number, then a number, then true/false,
// then text.
#include <string>

#include "engine/core/Arg.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Names.h"
#include "engine/core/Refs.h"

namespace engine {

struct UiBinding {
    ObjectRef target;
    std::string operation;
    NameId operationId{};  // interned at load; dispatch compares ids
    // The bound argument: none, int, float, bool or text, as written in the data.
    Arg::Kind argKind = Arg::Kind::None;
    int32_t argInt = 0;
    float argFloat = 0;
    bool argBool = false;
    std::string argText;

    Arg MakeArg() const;
    // Calls the operation on every component of the target that has it, in component order, through
    // World::CallOperation. An event argument (a toggle's new state) is passed when the binding has
    // none of its own. A target that is gone makes this do nothing.
    void Fire(const Arg* eventArg = nullptr) const;
};

template <>
struct FieldCodec<UiBinding> {
    static void Read(const YAML::Node& n, UiBinding& v, LoadContext& c);
    static void Remap(UiBinding& v, const RemapTable& m) { FieldCodec<ObjectRef>::Remap(v.target, m); }
};

}  // namespace engine
