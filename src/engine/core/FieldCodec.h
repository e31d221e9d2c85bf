#pragma once
// How a field of a declared type is read from data and how the references it holds are remapped
// when a template is copied. One specialisation per type; any module may add its own
// (FieldCodec<TextAnchor>, AssetRef kinds, ...). Vectors and records (structs with a static
// `Describe()` returning a RecordInfo) compose.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Names.h"
#include "engine/core/Refs.h"

namespace engine {

class GameObject;
class RecordInfo;

template <class T, class Enable = void>
struct FieldCodec;  // static void Read(const YAML::Node&, T&, LoadContext&); static void Remap(T&, const
                    // RemapTable&);

namespace codec {
double Number(const YAML::Node& n, LoadContext& ctx);        // any number
int32_t WholeNumber(const YAML::Node& n, LoadContext& ctx);  // an integer in int32 range
bool Boolean(const YAML::Node& n, LoadContext& ctx);
std::string Scalar(const YAML::Node& n, LoadContext& ctx);
// Fails unless `n` is a sequence of `min`..`max` numbers; returns them.
void Numbers(const YAML::Node& n, LoadContext& ctx, size_t min, size_t max, float* out, size_t* count);
// Component lookup for ComponentRef fields: the first component of `object` whose class is or
// derives from the named one; fails naming the class when there is none.
Component* FindComponent(const YAML::Node& at, LoadContext& ctx, GameObject* object, const void* typeTag,
                         Component* (*cast)(Component*), std::string_view className);
SlotId RemapSlot(SlotId id, const RemapTable& map);
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static void Read(const YAML::Node& n, bool& v, LoadContext& c) { v = codec::Boolean(n, c); }
    static void Remap(bool&, const RemapTable&) {}
};
template <>
struct FieldCodec<int32_t> {
    static void Read(const YAML::Node& n, int32_t& v, LoadContext& c) { v = codec::WholeNumber(n, c); }
    static void Remap(int32_t&, const RemapTable&) {}
};
template <>
struct FieldCodec<float> {
    static void Read(const YAML::Node& n, float& v, LoadContext& c) {
        v = static_cast<float>(codec::Number(n, c));
    }
    static void Remap(float&, const RemapTable&) {}
};
template <>
struct FieldCodec<std::string> {
    static void Read(const YAML::Node& n, std::string& v, LoadContext& c) { v = codec::Scalar(n, c); }
    static void Remap(std::string&, const RemapTable&) {}
};
// A name (a tag, say) kept interned, so comparing it is comparing two numbers.
template <>
struct FieldCodec<NameId> {
    static void Read(const YAML::Node& n, NameId& v, LoadContext& c) {
        v = Names::Intern(codec::Scalar(n, c));
    }
    static void Remap(NameId&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const YAML::Node& n, Vec2& v, LoadContext& c) {
        float f[2];
        size_t k;
        codec::Numbers(n, c, 2, 2, f, &k);
        v = {f[0], f[1]};
    }
    static void Remap(Vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const YAML::Node& n, Vec3& v, LoadContext& c) {
        float f[3] = {0, 0, 0};
        size_t k;
        codec::Numbers(n, c, 2, 3, f, &k);
        v = {f[0], f[1], f[2]};
    }
    static void Remap(Vec3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Color> {
    static void Read(const YAML::Node& n, Color& v, LoadContext& c) {
        float f[4] = {1, 1, 1, 1};
        size_t k;
        codec::Numbers(n, c, 3, 4, f, &k);
        v = {f[0], f[1], f[2], f[3]};
    }
    static void Remap(Color&, const RemapTable&) {}
};
template <>
struct FieldCodec<Rect> {
    static void Read(const YAML::Node& n, Rect& v, LoadContext& c);  // {x, y, width, height}
    static void Remap(Rect&, const RemapTable&) {}
};
template <>
struct FieldCodec<ObjectRef> {
    static void Read(const YAML::Node& n, ObjectRef& v, LoadContext& c);  // object path, or null
    static void Remap(ObjectRef& v, const RemapTable& m);
};
template <>
struct FieldCodec<TemplateRef> {
    static void Read(const YAML::Node& n, TemplateRef& v, LoadContext& c);  // template path, or null
    static void Remap(TemplateRef&, const RemapTable&) {}
};
template <class T>
struct FieldCodec<ComponentRef<T>> {
    // An object path; the field takes that object's first component of type T.
    static void Read(const YAML::Node& n, ComponentRef<T>& v, LoadContext& c) {
        if (n.IsNull()) {
            v = nullptr;
            return;
        }
        ObjectRef o;
        FieldCodec<ObjectRef>::Read(n, o, c);
        Component* comp = codec::FindComponent(
            n, c, o.get(), nullptr, [](Component* x) -> Component* { return dynamic_cast<T*>(x); },
            T::Describe().name());
        v = static_cast<T*>(comp);
    }
    static void Remap(ComponentRef<T>& v, const RemapTable& m) { v.SetId(codec::RemapSlot(v.id(), m)); }
};

// An asset by name; Tag supplies `static constexpr const char* kKind` ("shape", "clip").
template <class Tag>
struct AssetRef {
    int32_t id = -1;
    explicit operator bool() const { return id >= 0; }
    bool operator==(const AssetRef&) const = default;
};
template <class Tag>
struct FieldCodec<AssetRef<Tag>> {
    static void Read(const YAML::Node& n, AssetRef<Tag>& v, LoadContext& c) {
        if (n.IsNull()) {
            v.id = -1;
            return;
        }
        v.id = c.ResolveAsset(n, Tag::kKind, codec::Scalar(n, c));
    }
    static void Remap(AssetRef<Tag>&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const YAML::Node& n, std::vector<T>& v, LoadContext& c) {
        if (n.IsNull()) {
            v.clear();
            return;
        }
        if (!n.IsSequence()) c.Fail(n, "expected a list");
        v.assign(n.size(), T{});
        for (size_t i = 0; i < n.size(); ++i) {
            FieldScope s(c, i);
            FieldCodec<T>::Read(n[i], v[i], c);
        }
    }
    static void Remap(std::vector<T>& v, const RemapTable& m) {
        for (auto& e : v) FieldCodec<T>::Remap(e, m);
    }
};

template <class T>
concept DescribedRecord = requires {
    { T::Describe() } -> std::same_as<const RecordInfo&>;
};

namespace codec {
void ReadRecord(const YAML::Node& n, void* record, const RecordInfo& info, LoadContext& c);
void RemapRecord(void* record, const RecordInfo& info, const RemapTable& m);
}  // namespace codec

template <DescribedRecord T>
struct FieldCodec<T> {
    static void Read(const YAML::Node& n, T& v, LoadContext& c) {
        codec::ReadRecord(n, &v, T::Describe(), c);
    }
    static void Remap(T& v, const RemapTable& m) { codec::RemapRecord(&v, T::Describe(), m); }
};

}  // namespace engine
