/*
 * Reads a handler binding from YAML and later runs it. Read checks the keys, resolves the target,
 * parses the argument, finds the operation among the target's components and checks that the
 * argument fits, and only then stores the operation's id. Fire depends on that id: it picks the
 * argument and calls the operation on the target's components. The code after a Fail call counts
 * on Fail not returning, since later steps dereference what the checks established.
 */
#include "engine/ui/UiBinding.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Arg UiBinding::MakeArg() const {
    switch (argKind) {
        case Arg::Kind::Int:
            return Arg(argInt);
        case Arg::Kind::Float:
            return Arg(argFloat);
        case Arg::Kind::Bool:
            return Arg(argBool);
        case Arg::Kind::Text:
            return Arg::Str(argText);
        // None lands here and gives an empty argument.
        default:
            return Arg();
    }
}

void UiBinding::Fire(const Arg* eventArg) const {
    GameObject* o = target.get();
    if (!o || operationId.empty()) return;
    // The binding's own argument wins. A toggle that passes true to a binding with arg 3 calls the
    // operation with 3; without an arg, the operation gets true.
    const Arg arg = argKind == Arg::Kind::None && eventArg ? *eventArg : MakeArg();
    // A handler may add components to the target; walk the ones present when the click happened.
    const size_t count = o->components().size();
    // The size is read again on each pass because a call may also shrink the list; count alone
    // could then index past its end.
    for (size_t i = 0; i < count && i < o->components().size(); ++i) {
        Component* c = o->components()[i];
        if (const OpInfo* op = c->Class().FindOp(operationId)) o->world().CallOperation(*c, *op, arg);
    }
}

namespace {

// Whether a bound argument of `kind` can reach a parameter of `param` (the conversions of
// ParamTraits, with "nothing" allowed wherever an event or a default can stand in).
bool Suits(ParamKind param, Arg::Kind kind) {
    using K = Arg::Kind;
    // The table is not symmetric: an int parameter takes a float or a bool, but a float parameter
    // takes no bool and a bool parameter takes no float. A text parameter needs a bound text, so
    // leaving the argument out is an error there.
    switch (param) {
        case ParamKind::None:
            return true;  // the argument is ignored
        case ParamKind::Int:
            return kind == K::None || kind == K::Int || kind == K::Float || kind == K::Bool;
        case ParamKind::Float:
            return kind == K::None || kind == K::Int || kind == K::Float;
        case ParamKind::Bool:
            return kind == K::None || kind == K::Bool || kind == K::Int;
        case ParamKind::Text:
            return kind == K::Text;
        case ParamKind::Rect:
        case ParamKind::Vec3:
            return false;  // not expressible in a binding
    }
    return false;
}

const char* ParamName(ParamKind p) {
    switch (p) {
        case ParamKind::None:
            return "no argument";
        case ParamKind::Int:
            return "a whole number";
        case ParamKind::Float:
            return "a number";
        case ParamKind::Bool:
            return "true or false";
        case ParamKind::Rect:
            return "a rectangle";
        case ParamKind::Vec3:
            return "a vector";
        case ParamKind::Text:
            return "a text";
    }
    return "?";
}

// Tries the narrowest form first: whole number, number, bool, then text. The order matters,
// because strtod would also accept "12" and turn it into a float.
void ReadArg(const YAML::Node& n, UiBinding& v, LoadContext& c) {
    if (!n || n.IsNull()) {
        v.argKind = Arg::Kind::None;
        return;
    }
    if (!n.IsScalar()) c.Fail(n, "expected a number, true/false or a text");
    const std::string& s = n.Scalar();
    // yaml-cpp tags a quoted scalar "!", so "5" in quotes skips the number forms and stays text.
    if (n.Tag() != "!") {  // plain scalar: try number forms first
        char* end = nullptr;
        long long i = std::strtoll(s.c_str(), &end, 10);
        // The parse counts only if it used the whole string: "1.5" stops at the dot and goes on to
        // strtod, "12abc" ends up as text. An empty string would pass the end test, hence the
        // separate check.
        if (!s.empty() && end == s.c_str() + s.size()) {
            // 3000000000 is reported here instead of becoming a float. Values too big for long
            // long are caught too, because strtoll returns its limit for them.
            if (i < INT32_MIN || i > INT32_MAX) c.Fail(n, "whole number out of range: " + s);
            v.argKind = Arg::Kind::Int;
            v.argInt = static_cast<int32_t>(i);
            return;
        }
        // strtod accepts more than decimals: "1e3" becomes 1000 and "0x10" becomes 16, both as
        // floats.
        double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end == s.c_str() + s.size()) {
            v.argKind = Arg::Kind::Float;
            v.argFloat = static_cast<float>(d);
            return;
        }
        if (s == "true" || s == "false") {
            v.argKind = Arg::Kind::Bool;
            v.argBool = s == "true";
            return;
        }
    }
    v.argKind = Arg::Kind::Text;
    v.argText = s;
}

}  // namespace

void FieldCodec<UiBinding>::Read(const YAML::Node& n, UiBinding& v, LoadContext& c) {
    if (!n.IsMap()) c.Fail(n, "expected {target, operation, arg}");
    // Unknown keys are rejected first, so a misspelled "arg" is an error at that key and not a
    // silently missing argument.
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string key = it->first.Scalar();
        if (key != "target" && key != "operation" && key != "arg")
            c.Fail(it->first, "unknown field of a binding (target, operation, arg)");
    }
    YAML::Node targetNode = n["target"];
    YAML::Node opNode = n["operation"];
    if (!targetNode || targetNode.IsNull()) c.Fail(n, "a binding needs a target object path");
    if (!opNode || opNode.IsNull()) c.Fail(n, "a binding needs an operation name");

    {
        FieldScope s(c, ".target");
        FieldCodec<ObjectRef>::Read(targetNode, v.target, c);
    }
    {
        FieldScope a(c, ".arg");
        ReadArg(n["arg"], v, c);
    }
    const OpInfo* found = nullptr;
    NameId id{};
    {
        FieldScope s(c, ".operation");
        v.operation = codec::Scalar(opNode, c);
        // The target has to resolve at this moment, since its components are searched right below.
        GameObject* target = v.target.get();
        if (!target) c.Fail(targetNode, "no object at that path");
        // The operation must exist on the target now; names of registered operations are already
        // interned, so Find (which never interns) is enough to tell a typo.
        id = Names::Find(v.operation);
        std::string classes;
        for (Component* comp : target->components()) {
            const ClassInfo& info = comp->Class();
            if (!classes.empty()) classes += ", ";
            classes += info.name();
            // The first component that has the operation supplies the parameter kind checked
            // below. The loop still runs on, as the class names are gathered for the error
            // message.
            if (!found && !id.empty()) found = info.FindOp(id);
        }
        if (!found) {
            std::string msg = "no operation \"";
            msg.append(v.operation).append("\" on \"").append(target->name()).append("\" (its components: ");
            msg.append(classes.empty() ? std::string_view("none") : std::string_view(classes)).append(")");
            c.Fail(opNode, msg);
        }
    }
    // The argument's fit is the operation's rule, reported where the argument (or its absence) is.
    if (!Suits(found->param, v.argKind)) {
        FieldScope a(c, ".arg");
        std::string msg = "\"";
        msg.append(v.operation).append("\" takes ").append(ParamName(found->param));
        msg.append(v.argKind == Arg::Kind::None ? "; the binding gives none"
                                                : "; the bound argument does not fit");
        c.Fail(n["arg"] ? n["arg"] : opNode, msg);
    }
    // Stored after the checks have passed; Fire does nothing while the id is empty.
    v.operationId = id;
}

}  // namespace engine
