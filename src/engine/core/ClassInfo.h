#pragma once
// Class descriptions: the one table per component class (and per plain record) of its data fields
// and its operations by name. It serves the scene loader, messages by name, scheduled calls,
// button bindings and template copies; there is no other reflection.
//
//   const engine::ClassInfo& GameCantrollor::Describe() {
//       static const engine::ClassInfo info = engine::ClassBuilder<GameCantrollor>("GameCantrollor")
//           .Field<&GameCantrollor::playerTag>("playerTag")
//           .Op<&GameCantrollor::AddScore>("AddScore")        // void(int32_t): a plain operation
//           .Op<&GameCantrollor::StartWave>("StartWave")      // Routine(): started as a routine
//           .Build();
//       return info;
//   }
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Names.h"
#include "engine/core/Routine.h"
#include "engine/core/SlabPool.h"

namespace engine {

// The functions take an untyped owner, so it must point to an object of the class whose member was
// registered; nothing checks this at run time.
struct FieldInfo {
    std::string name;
    void (*read)(void* owner, const YAML::Node&, LoadContext&);
    void (*remap)(void* owner, const RemapTable&);
};

// What an operation's one parameter is, for converting arguments and checking bindings.
enum class ParamKind : uint8_t { None, Int, Float, Bool, Rect, Vec3, Text };

struct OpInfo {
    std::string name;
    NameId id;
    ParamKind param = ParamKind::None;
    bool routine = false;
    // Runs the operation on `c` with `arg` converted to the parameter (a routine is started).
    void (*call)(Component* c, const Arg& arg, const OpInfo& self);
};

class RecordInfo {
  public:
    explicit RecordInfo(std::string name) : name_(std::move(name)) {}
    std::string_view name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;

  protected:
    template <class T>
    friend class ClassBuilder;
    template <class T>
    friend class RecordBuilder;
    std::string name_;
    std::vector<FieldInfo> fields_;
};

class ClassInfo : public RecordInfo {
  public:
    enum Hook : uint8_t { kUpdate = 1, kLateUpdate = 2, kStart = 4, kContacts = 8 };
    using RecordInfo::RecordInfo;
    const std::vector<OpInfo>& ops() const { return ops_; }
    // O(1) by interned id; null when the class has no such operation.
    const OpInfo* FindOp(NameId id) const {
        return id.value < opByName_.size() && opByName_[id.value] >= 0 ? &ops_[opByName_[id.value]] : nullptr;
    }
    const OpInfo* FindOp(std::string_view name) const { return FindOp(Names::Find(name)); }
    std::unique_ptr<Component> Create() const { return create_(); }
    // Copies every data field (the class's copy assignment) from `from` into `to`.
    void Copy(Component& to, const Component& from) const { copy_(to, from); }
    void RemapRefs(Component& c, const RemapTable& m) const {
        for (const auto& f : fields_) f.remap(&c, m);
    }
    uint8_t hooks() const { return hooks_; }
    // Where the class's instances live (see ENGINE_COMPONENT): one slab per class, so the
    // instances of a class made one after another lie one after another.
    SlabPool& pool() const { return *pool_; }

  private:
    template <class T>
    friend class ClassBuilder;
    SlabPool* pool_ = nullptr;  // a process pool (ProcessSlab): it outlives this description
    std::vector<OpInfo> ops_;
    std::vector<int16_t> opByName_;
    std::unique_ptr<Component> (*create_)() = nullptr;
    void (*copy_)(Component&, const Component&) = nullptr;
    uint8_t hooks_ = 0;
};

// ---- argument conversion (float → whole number: nearest, halves away from zero) ----
template <class P>
struct ParamTraits;
template <>
struct ParamTraits<int32_t> {
    static constexpr ParamKind kind = ParamKind::Int;
    static bool From(const Arg& a, int32_t& out) {
        switch (a.kind) {
            case Arg::Kind::Int:
                out = a.i;
                return true;
            case Arg::Kind::Float:
                out = RoundToInt(a.f);
                return true;
            case Arg::Kind::Bool:
                out = a.b ? 1 : 0;
                return true;
            case Arg::Kind::None:
                out = 0;
                return true;
            default:
                return false;
        }
    }
};
template <>
struct ParamTraits<float> {
    static constexpr ParamKind kind = ParamKind::Float;
    static bool From(const Arg& a, float& out) {
        switch (a.kind) {
            case Arg::Kind::Int:
                out = static_cast<float>(a.i);
                return true;
            case Arg::Kind::Float:
                out = a.f;
                return true;
            case Arg::Kind::None:
                out = 0;
                return true;
            default:
                return false;
        }
    }
};
template <>
struct ParamTraits<bool> {
    static constexpr ParamKind kind = ParamKind::Bool;
    static bool From(const Arg& a, bool& out) {
        switch (a.kind) {
            case Arg::Kind::Bool:
                out = a.b;
                return true;
            case Arg::Kind::Int:
                out = a.i != 0;
                return true;
            case Arg::Kind::None:
                out = false;
                return true;
            default:
                return false;
        }
    }
};
template <>
struct ParamTraits<Rect> {
    static constexpr ParamKind kind = ParamKind::Rect;
    static bool From(const Arg& a, Rect& out) {
        if (a.kind != Arg::Kind::Rect) return false;
        out = a.rect;
        return true;
    }
};
template <>
struct ParamTraits<Vec3> {
    static constexpr ParamKind kind = ParamKind::Vec3;
    static bool From(const Arg& a, Vec3& out) {
        if (a.kind != Arg::Kind::Vec3) return false;
        out = a.vec;
        return true;
    }
};
template <>
struct ParamTraits<std::string_view> {
    static constexpr ParamKind kind = ParamKind::Text;
    static bool From(const Arg& a, std::string_view& out) {
        if (a.kind != Arg::Kind::Text) return false;
        out = a.text;
        return true;
    }
};

// Reports an argument that does not fit the parameter (once per operation and kind).
void ReportBadArgument(const Component& c, const OpInfo& op, const Arg& arg);

namespace detail {
template <class M>
struct MemberFn;
template <class C, class R>
struct MemberFn<R (C::*)()> {
    using Class = C;
    using Result = R;
    using Param = void;
};
template <class C, class R, class P>
struct MemberFn<R (C::*)(P)> {
    using Class = C;
    using Result = R;
    using Param = std::remove_cvref_t<P>;
};
template <class M>
struct MemberField;
template <class C, class F>
struct MemberField<F C::*> {
    using Class = C;
    using Type = F;
};

template <auto M>
void CallOp(Component* c, const Arg& arg, const OpInfo& self) {
    using Fn = MemberFn<decltype(M)>;
    auto* obj = static_cast<typename Fn::Class*>(c);
    if constexpr (std::is_void_v<typename Fn::Param>) {
        if constexpr (std::is_same_v<typename Fn::Result, Routine>)
            c->StartRoutine((obj->*M)(), self.name);
        else
            (obj->*M)();
    } else {
        typename Fn::Param p{};
        if (!ParamTraits<typename Fn::Param>::From(arg, p)) {
            ReportBadArgument(*c, self, arg);
            return;
        }
        if constexpr (std::is_same_v<typename Fn::Result, Routine>)
            c->StartRoutine((obj->*M)(p), self.name);
        else
            (obj->*M)(p);
    }
}

template <auto M>
void ReadMember(void* owner, const YAML::Node& n, LoadContext& ctx) {
    using F = MemberField<decltype(M)>;
    FieldCodec<typename F::Type>::Read(n, static_cast<typename F::Class*>(owner)->*M, ctx);
}
template <auto M>
void RemapMember(void* owner, const RemapTable& m) {
    using F = MemberField<decltype(M)>;
    FieldCodec<typename F::Type>::Remap(static_cast<typename F::Class*>(owner)->*M, m);
}
template <auto M, size_t I>
void ReadElement(void* owner, const YAML::Node& n, LoadContext& ctx) {
    using F = MemberField<decltype(M)>;
    auto& element = std::get<I>(static_cast<typename F::Class*>(owner)->*M);
    FieldCodec<std::remove_cvref_t<decltype(element)>>::Read(n, element, ctx);
}
template <auto M, size_t I>
void RemapElement(void* owner, const RemapTable& m) {
    using F = MemberField<decltype(M)>;
    auto& element = std::get<I>(static_cast<typename F::Class*>(owner)->*M);
    FieldCodec<std::remove_cvref_t<decltype(element)>>::Remap(element, m);
}
void IndexOps(std::vector<OpInfo>& ops, std::vector<int16_t>& byName);
}  // namespace detail

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(std::string name) : info_(std::move(name)) {
        info_.pool_ = &ProcessSlab(sizeof(T), alignof(T));
        info_.create_ = [] { return std::unique_ptr<Component>(new T()); };
        info_.copy_ = [](Component& to, const Component& from) {
            static_cast<T&>(to) = static_cast<const T&>(from);
        };
        uint8_t h = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= ClassInfo::kUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= ClassInfo::kLateUpdate;
        if (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= ClassInfo::kStart;
        using ContactHook = void (Component::*)(const ContactInfo&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), ContactHook> ||
            !std::is_same_v<decltype(&T::OnTriggerStay2D), ContactHook>)
            h |= ClassInfo::kContacts;
        info_.hooks_ = h;
    }
    template <auto M>
    ClassBuilder& Field(std::string name) {
        info_.fields_.push_back({std::move(name), &detail::ReadMember<M>, &detail::RemapMember<M>});
        return *this;
    }
    // One field per element of a std::array member, element i under the name `nameOf(i)` (a
    // std::string); an empty name leaves that element out. For rows of a fixed table whose scene
    // fields carry each row's own name:
    //   b.Fields<&GameCantrollor::aircraft>([](size_t i) { return std::string(Roster()[i].battleObject); });
    template <auto M, class NameOf>
    ClassBuilder& Fields(NameOf&& nameOf) {
        using Array = typename detail::MemberField<decltype(M)>::Type;
        [&]<size_t... I>(std::index_sequence<I...>) {
            (AddElement<M, I>(nameOf(I)), ...);
        }
        (std::make_index_sequence<std::tuple_size_v<Array>>());
        return *this;
    }
    template <auto M>
    ClassBuilder& Op(std::string name) {
        using Fn = detail::MemberFn<decltype(M)>;
        OpInfo op;
        op.id = Names::Intern(name);
        op.name = std::move(name);
        if constexpr (!std::is_void_v<typename Fn::Param>) op.param = ParamTraits<typename Fn::Param>::kind;
        op.routine = std::is_same_v<typename Fn::Result, Routine>;
        op.call = &detail::CallOp<M>;
        info_.ops_.push_back(std::move(op));
        return *this;
    }
    ClassInfo Build() {
        detail::IndexOps(info_.ops_, info_.opByName_);
        return std::move(info_);
    }

  private:
    template <auto M, size_t I>
    void AddElement(std::string name) {
        if (name.empty()) return;
        info_.fields_.push_back({std::move(name), &detail::ReadElement<M, I>, &detail::RemapElement<M, I>});
    }

    ClassInfo info_;
};

template <class T>
class RecordBuilder {
  public:
    explicit RecordBuilder(std::string name) : info_(std::move(name)) {}
    template <auto M>
    RecordBuilder& Field(std::string name) {
        info_.fields_.push_back({std::move(name), &detail::ReadMember<M>, &detail::RemapMember<M>});
        return *this;
    }
    RecordInfo Build() { return std::move(info_); }

  private:
    RecordInfo info_;
};

}  // namespace engine

// Declares the description hooks of a component class, and places its instances in the class's
// pool (ClassInfo::pool):
//   class Shot : public engine::Component { ENGINE_COMPONENT(Shot) ... };
#define ENGINE_COMPONENT(Type)                                  \
    template <class>                                            \
    friend class ::engine::ClassBuilder;                        \
                                                                \
  public:                                                       \
    static const ::engine::ClassInfo& Describe();               \
    const ::engine::ClassInfo& Class() const override {         \
        return Describe();                                      \
    }                                                           \
    static void* operator new(std::size_t size) {               \
        return ::engine::SlabAllocate(Describe().pool(), size); \
    }                                                           \
    static void* operator new(std::size_t, void* at) noexcept { \
        return at;                                              \
    }                                                           \
    static void operator delete(void* p, std::size_t size) {    \
        ::engine::SlabRelease(Describe().pool(), p, size);      \
    }                                                           \
                                                                \
  private:
