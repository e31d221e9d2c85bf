/*
 * Turns YAML nodes into field values, and points the references held in copied fields at their new
 * slots. The readers check a node's whole text and report a mismatch through the load context,
 * together with the node at fault. ReadRecord and RemapRecord go through a type's field table and
 * call each field's own function, so records can nest. Reading resolves paths through the context;
 * remapping works on slot ids alone.
 */
#include "engine/core/FieldCodec.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"

namespace engine::codec {

double Number(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected a number");
    const std::string& s = n.Scalar();
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" leaves `end` short. Empty text
    // needs its own test, because there `end` already equals the text's end. isfinite turns away
    // "nan", "inf" and overflow such as 1e999.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
        ctx.Fail(n, "expected a number, found \"" + s + "\"");
    return v;
}

int32_t WholeNumber(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected a whole number");
    const std::string& s = n.Scalar();
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size()) ctx.Fail(n, "expected a whole number, found \"" + s + "\"");
    // strtoll clamps what does not fit to the limits of long long, so a text of twenty 9s fails
    // here too.
    if (v < INT32_MIN || v > INT32_MAX) ctx.Fail(n, "whole number out of range: " + s);
    return static_cast<int32_t>(v);
}

bool Boolean(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        if (s == "true" || s == "True" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "False" || s == "no" || s == "off") return false;
    }
    ctx.Fail(n, "expected true or false");
    return false;
}

std::string Scalar(const YAML::Node& n, LoadContext& ctx) {
    if (n.IsNull()) return {};
    if (!n.IsScalar()) ctx.Fail(n, "expected a text");
    return n.Scalar();
}

void Numbers(const YAML::Node& n, LoadContext& ctx, size_t min, size_t max, float* out, size_t* count) {
    if (!n.IsSequence() || n.size() < min || n.size() > max) {
        std::string want =
            min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
        ctx.Fail(n, "expected a list of " + want + " numbers");
    }
    // Entries of `out` past the list's end stay as the caller set them: [1, 2] read as a Vec3
    // keeps its third number at 0.
    for (size_t i = 0; i < n.size(); ++i) out[i] = static_cast<float>(Number(n[i], ctx));
    *count = n.size();
}

Component* FindComponent(const YAML::Node& at, LoadContext& ctx, GameObject* object, const void*,
                         Component* (*cast)(Component*), std::string_view className) {
    // A null object is an empty reference and gives null without a failure.
    if (!object) return nullptr;
    for (Component* c : object->components())
        if (Component* t = cast(c)) return t;
    ctx.Fail(at, "object \"" + object->name() + "\" has no " + std::string(className));
    return nullptr;
}

SlotId RemapSlot(SlotId id, const RemapTable& map) {
    return map.Map(id);
}

void ReadRecord(const YAML::Node& n, void* record, const RecordInfo& info, LoadContext& c) {
    // Null leaves the record as it was; likewise a field whose key is absent keeps its earlier
    // value.
    if (n.IsNull()) return;
    if (!n.IsMap()) c.Fail(n, "expected the fields of " + std::string(info.name()));
    for (auto it = n.begin(); it != n.end(); ++it) {
        std::string key = it->first.Scalar();
        const FieldInfo* f = info.FindField(key);
        FieldScope s(c, "." + key);
        // `f` is null for an unknown key, so the read below relies on Fail not coming back.
        if (!f) c.Fail(it->first, "unknown field of " + std::string(info.name()));
        f->read(record, it->second, c);
    }
}

void RemapRecord(void* record, const RecordInfo& info, const RemapTable& m) {
    for (const auto& f : info.fields()) f.remap(record, m);
}

}  // namespace engine::codec

namespace engine {

void FieldCodec<Rect>::Read(const YAML::Node& n, Rect& v, LoadContext& c) {
    if (!n.IsMap()) c.Fail(n, "expected {x, y, width, height}");
    for (auto it = n.begin(); it != n.end(); ++it) {
        std::string key = it->first.Scalar();
        FieldScope s(c, "." + key);
        float f = static_cast<float>(codec::Number(it->second, c));
        if (key == "x")
            v.x = f;
        else if (key == "y")
            v.y = f;
        else if (key == "width")
            v.width = f;
        else if (key == "height")
            v.height = f;
        else
            c.Fail(it->first, "unknown field of a rectangle (x, y, width, height)");
    }
}

void FieldCodec<ObjectRef>::Read(const YAML::Node& n, ObjectRef& v, LoadContext& c) {
    if (n.IsNull()) {
        v = nullptr;
        return;
    }
    v = c.ResolveObject(n, codec::Scalar(n, c));
}

void FieldCodec<ObjectRef>::Remap(ObjectRef& v, const RemapTable& m) {
    SlotId mapped = m.Map(v.id());
    // Written only when the table gives another id. The cast is unchecked, so an object's slot
    // must map to an object's slot.
    if (!(mapped == v.id())) v = static_cast<GameObject*>(ResolveSlot(mapped));
}

void FieldCodec<TemplateRef>::Read(const YAML::Node& n, TemplateRef& v, LoadContext& c) {
    if (n.IsNull()) {
        v = TemplateRef();
        return;
    }
    v = c.ResolveTemplate(n, codec::Scalar(n, c));
}

}  // namespace engine
