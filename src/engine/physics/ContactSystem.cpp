/*
 * Connects collider components to the ContactWorld that finds overlapping pairs, and turns those
 * pairs into trigger callbacks. A collider registers in Awake, and its Transform then carries a
 * watch key through which later pose, layer and active changes reach the right contact entries.
 * Each frame, Contacts steps the contact world and delivers entered pairs, then staying ones.
 * Callbacks may disable or remove colliders, so Deliver looks each side up again before using it.
 * The collider classes' own methods are here too; they find the system as a world service and only
 * store their values when there is none.
 */
#include "engine/physics/ContactSystem.h"

#include <filesystem>
#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/TreeWalk.h"

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {
// An (index, generation) id (a handle slot, a collider) as one 64-bit key, and back.
template <class Id>
uint64_t Pack(Id id) {
    // Index 3 with generation 7 becomes 0x0000000300000007. Watch keys also use this form, so
    // kListKey must be a bit that no packed collider id sets.
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
template <class Id>
Id Unpack(uint64_t key) {
    return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}
}  // namespace

ContactSystem::ContactSystem(World& world) : world_(world) {
    // The first data root with a physics.yaml decides alone; files in later roots are not merged.
    // With none, `config_` keeps its defaults.
    for (const auto& root : world.dataRoots()) {
        std::error_code ec;
        std::filesystem::path file = std::filesystem::path(root) / "physics.yaml";
        if (std::filesystem::is_regular_file(file, ec)) {
            config_ = PhysicsConfig::LoadFile(file.string());
            break;
        }
    }
    config_.ApplyTo(contacts_);
    // The position in this list is the layer number that scene files resolve names to, so the
    // system must exist before a scene is loaded.
    world.layerNames().clear();
    for (int i = 0; i < config_.LayerCount(); ++i) world.layerNames().push_back(config_.LayerName(i));
    world.SetService<ContactSystem>(this);
    world.AddSystem(this);
}

ContactSystem::~ContactSystem() {
    world_.RemoveSystem(this);
    world_.SetService<ContactSystem>(nullptr);
    // Colliders may outlive the system. Their transforms must stop notifying it, and clearing
    // `lastIndex_` keeps a collider's destructor from releasing an index in a contact world that
    // is gone.
    for (Collider2D* c : colliders_) {
        Transform& t = c->transform();
        if (t.watcher() == this) t.Watch(nullptr, 0);
        c->id_ = {};
        c->listIndex_ = -1;
        c->lastIndex_ = ContactWorld::kNoIndex;
    }
}

template <class Fn>
void ContactSystem::ForEachOfKey(uint64_t key, Fn&& fn) {
    if (!(key & kListKey)) {
        fn(Unpack<ColliderId>(key));
        return;
    }
    // Walks the list in place, so `fn` must not add or remove colliders.
    for (ColliderId id : lists_[static_cast<size_t>(key & ~kListKey)]) fn(id);
}

// Makes room ahead for the colliders of pooled copies, so that spawning them need not grow the
// tables. With 10 registered and 40 idle copies of 2 colliders each, `most` is 10 + 80 = 90 and
// `colliders_` gets room for 135.
void ContactSystem::SceneLoaded(World& world) {
    size_t most = colliders_.size();
    world.templates().ForEachPool([&](const Templates::PoolFigures& f) {
        // Copies already out are not added, and a pool with none idle is skipped, so the
        // difference used below is above zero.
        if (f.made <= f.out) return;
        const GameObject* proto = world.Prototype(world.FindPrototype(f.path));
        if (!proto) return;
        size_t perCopy = 0;
        ForEachNode(const_cast<GameObject&>(*proto), [&](GameObject& n) {
            for (Component* c : n.components()) perCopy += dynamic_cast<Collider2D*>(c) != nullptr;
        });
        most += (f.made - f.out) * perCopy;
    });
    colliders_.reserve(most + most / 2);
    contacts_.Reserve(most);
}

void ContactSystem::Place(ColliderId id, const Transform& t) {
    const Vec3 p = t.position();
    contacts_.SetPose(id, {p.x, p.y}, t.rotationZ(), t.lossyScale());
}

void ContactSystem::Add(Collider2D& c) {
    // A list index of 0 or more means registered, which makes a repeated Add harmless.
    if (c.listIndex_ >= 0) return;
    GameObject& o = c.gameObject();
    ColliderDesc d = c.Desc();
    d.layer = o.layer();
    // The contact world gets the component's slot id and not its address, so a collider that is
    // gone resolves to null later.
    d.userData = Pack(c.slot());
    d.order = c.order();
    // Asks for the index this collider had last, which Remove told the contact world to keep.
    c.id_ = contacts_.Add(d, c.lastIndex_);
    c.lastIndex_ = c.id_.index;
    c.listIndex_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(&c);
    contacts_.SetEnabled(c.id_, c.enabled_ && o.activeInHierarchy());
    Transform& t = o.transform();
    Place(c.id_, t);
    // With one collider on the object, the watch key is simply its packed id.
    if (!t.watcher()) {
        t.Watch(this, Pack(c.id_));
        return;
    }
    // A second collider on the object: its colliders go into a list.
    uint64_t key = t.watchKey();
    // The second collider moves the first one's id into a list and switches the key to that list's
    // number; a third finds the list key and is just appended below. Emptied lists are reused
    // first, which keeps `lists_` from growing as objects come and go.
    if (!(key & kListKey)) {
        uint32_t list;
        if (!freeLists_.empty()) {
            list = freeLists_.back();
            freeLists_.pop_back();
        } else {
            list = static_cast<uint32_t>(lists_.size());
            lists_.emplace_back();
        }
        lists_[list].push_back(Unpack<ColliderId>(key));
        key = kListKey | list;
        t.Watch(this, key);
    }
    lists_[static_cast<size_t>(key & ~kListKey)].push_back(c.id_);
}

void ContactSystem::Remove(Collider2D& c) {
    if (c.listIndex_ < 0) return;
    Transform& t = c.transform();
    if (t.watcher() == this) {
        const uint64_t key = t.watchKey();
        if (!(key & kListKey)) {
            if (Unpack<ColliderId>(key) == c.id_) t.Watch(nullptr, 0);
        } else {
            const uint32_t list = static_cast<uint32_t>(key & ~kListKey);
            auto& ids = lists_[list];
            std::erase(ids, c.id_);
            // With one id left, the key goes back to the direct form and the list is freed. Add
            // and Remove together thus keep at least two ids in each list in use.
            if (ids.size() == 1) {
                t.Watch(this, Pack(ids.front()));
                ids.clear();
                freeLists_.push_back(list);
            }
        }
    }
    contacts_.Remove(c.id_, /*keepIndex=*/true);  // for this collider when it comes back
    // Fills the gap with the last collider, so removal takes constant time but changes the order.
    // If `c` is itself the last, it is written over itself, which is why its own `listIndex_` is
    // reset only afterwards.
    size_t i = static_cast<size_t>(c.listIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->listIndex_ = static_cast<int32_t>(i);
    colliders_.pop_back();
    c.listIndex_ = -1;
    c.id_ = {};
}

void ContactSystem::SetEnabled(Collider2D& c, bool on) {
    // The contact world holds the flag and the hierarchy's state combined; StateChanged combines
    // them again when the object's state changes.
    if (c.listIndex_ >= 0) contacts_.SetEnabled(c.id_, on && c.gameObject().activeInHierarchy());
}

void ContactSystem::ShapeChanged(Collider2D& c) {
    if (c.listIndex_ < 0) return;
    const ColliderDesc d = c.Desc();
    contacts_.SetGeometry(c.id_, d.shape, d.radius, d.size, d.offset);
}

void ContactSystem::PoseChanged(Transform& t, uint64_t key) {
    if (!(key & kListKey)) {
        Place(Unpack<ColliderId>(key), t);
        return;
    }
    // The pose is read once and shared, since the colliders on the list all sit on the same
    // object.
    const Vec3 p = t.position();
    const float turn = t.rotationZ();
    const Vec2 scale = t.lossyScale();
    ForEachOfKey(key, [&](ColliderId id) { contacts_.SetPose(id, {p.x, p.y}, turn, scale); });
}

void ContactSystem::StateChanged(GameObject& o, uint64_t key) {
    const bool active = o.activeInHierarchy();
    ForEachOfKey(key, [&](ColliderId id) {
        // A collider whose slot no longer resolves is switched off along with inactive and
        // disabled ones.
        auto* c = static_cast<Collider2D*>(world_.slots().Resolve(Unpack<SlotId>(contacts_.UserData(id))));
        contacts_.SetLayer(id, o.layer());
        contacts_.SetEnabled(id, active && c && c->enabled_);
    });
}

void ContactSystem::Contacts(World&) {
    // Taken before any callback runs, so objects whose removal is requested during this frame's
    // delivery count as gone in Deliver, even before they are actually taken out.
    dispatchMark_ = world_.removalMark();
    contacts_.Step();
    AskForPairs();
    Deliver(true);
    Deliver(false);
}

// The pairs' colliders, objects and components lie anywhere in memory, and each pair's callbacks
// read one after another what the one before found (slot, collider, transform, object, its
// components). Asking
// for every pair's lines first, one kind at a time, lets those misses overlap. Hints only: nothing is
// called, and a later pass reads only what an earlier one brought in.
void ContactSystem::AskForPairs() const {
    auto pairs = contacts_.Staying();  // the entered pairs are among them
    if (pairs.size() < 16) return;     // a few pairs' lines stay in cache from frame to frame
    const SlotTable& slots = world_.slots();
    // Slots come first because each later pass resolves through them; then follow collider,
    // transform, object, component list and the components themselves.
    for (const ContactPair& p : pairs) {
        slots.AskFor(Unpack<SlotId>(p.userA));
        slots.AskFor(Unpack<SlotId>(p.userB));
    }
    auto collider = [&](uint64_t user) {
        return static_cast<const Component*>(slots.Resolve(Unpack<SlotId>(user)));
    };
    for (const ContactPair& p : pairs)
        for (const Component* c : {collider(p.userA), collider(p.userB)})
            if (c) __builtin_prefetch(c);
    for (const ContactPair& p : pairs)
        for (const Component* c : {collider(p.userA), collider(p.userB)})
            if (c) __builtin_prefetch(&c->transform());
    for (const ContactPair& p : pairs)
        for (const Component* c : {collider(p.userA), collider(p.userB)}) {
            if (!c) continue;
            // The object spans several cache lines, so it is requested in 64-byte steps.
            const char* o = reinterpret_cast<const char*>(&c->gameObject());
            for (size_t at = 0; at < sizeof(GameObject); at += 64) __builtin_prefetch(o + at);
        }
    for (const ContactPair& p : pairs)
        for (const Component* c : {collider(p.userA), collider(p.userB)}) {
            if (!c) continue;
            const auto& comps = c->gameObject().components();
            __builtin_prefetch(comps.data());
        }
    for (const ContactPair& p : pairs)
        for (const Component* c : {collider(p.userA), collider(p.userB)})
            if (c)
                for (const Component* comp : c->gameObject().components()) __builtin_prefetch(comp);
}

void ContactSystem::Deliver(bool enter) {
    auto pairs = enter ? contacts_.Entered() : contacts_.Staying();
    // Gives the collider only if its contact entry, slot, enabled flag and object are all still
    // good at this moment. The pair list was made before the callbacks and cannot show what they
    // changed.
    auto alive = [this](ColliderId id, uint64_t user) -> Collider2D* {
        if (!contacts_.IsLive(id)) return nullptr;
        auto* c = static_cast<Collider2D*>(world_.slots().Resolve(Unpack<SlotId>(user)));
        if (!c || !c->enabled_) return nullptr;
        GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || o.removalRequestedSince(dispatchMark_)) return nullptr;
        return c;
    };
    auto call = [&](Collider2D* self, Collider2D* other) {
        GameObject& o = self->gameObject();
        ContactInfo info{&other->gameObject(), other};
        const auto& comps = o.components();
        // Walks by index and rereads the size, because a callback may add components and an
        // iterator would not survive the list growing.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i];
            // Checked at each component's turn, so one that an earlier callback disabled is passed
            // over.
            if (!comp->isActiveAndEnabled() || !comp->started()) continue;
            if (enter)
                comp->OnTriggerEnter2D(info);
            else
                comp->OnTriggerStay2D(info);
        }
    };
    for (const ContactPair& p : pairs) {
        Collider2D* a = alive(p.a, p.userA);
        Collider2D* b = alive(p.b, p.userB);
        // Both sides must be good, or neither is called: a callback never receives a partner that
        // is already out.
        if (!a || !b) continue;
        call(a, b);
        // The first side's callbacks may have taken either collider out.
        a = alive(p.a, p.userA);
        b = alive(p.b, p.userB);
        if (!a || !b) continue;
        call(b, a);
    }
}

void Collider2D::SetEnabled(bool on) {
    // The flag is stored even while the collider is unregistered; Add reads it on registration.
    enabled_ = on;
    if (auto* cs = world().GetService<ContactSystem>()) cs->SetEnabled(*this, on);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // An unregistered collider needs no notice, since Add asks Desc for the current shape anyway.
    if (listIndex_ < 0) return;
    if (auto* cs = world().GetService<ContactSystem>()) cs->ShapeChanged(*this);
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void Collider2D::Register() {
    if (auto* cs = world().GetService<ContactSystem>()) cs->Add(*this);
}

void Collider2D::Unregister() {
    // `lastIndex_` stays set after this, so the next Register can ask for the same index.
    if (auto* cs = world().GetService<ContactSystem>()) cs->Remove(*this);
}

Collider2D::~Collider2D() {
    // The index the contact world kept for this collider's return is free again.
    // Nothing kept, or still registered (the contact system ends that registration itself).
    if (lastIndex_ == ContactWorld::kNoIndex || listIndex_ >= 0) return;
    if (auto* cs = world().GetService<ContactSystem>()) cs->contactWorld().ReleaseIndex(lastIndex_);
}

// Fills in geometry only. Add supplies the layer, user data and order, while ShapeChanged uses
// just the geometry.
ColliderDesc CircleCollider2D::Desc() const {
    ColliderDesc d;
    d.shape = ColliderShape::Circle;
    d.radius = radius_;
    d.offset = offset_;
    return d;
}

ColliderDesc BoxCollider2D::Desc() const {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size_;
    d.offset = offset_;
    return d;
}

// Built once, on the first call. The quoted names are the keys that data files use under `fields`
// and `set`, so renaming one breaks those files. The inherited members are named through this
// class because C++ lets a derived class form pointers to protected base members only that way.
const ClassInfo& CircleCollider2D::Describe() {
    static const ClassInfo info = ClassBuilder<CircleCollider2D>("CircleCollider2D")
                                      .Field<&CircleCollider2D::radius_>("radius")
                                      .Field<&CircleCollider2D::offset_>("offset")
                                      .Field<&CircleCollider2D::enabled_>("enabled")
                                      .Build();
    return info;
}

// Offset and enabled carry the same keys as in the circle, so data can treat both shapes alike;
// only the size key differs.
const ClassInfo& BoxCollider2D::Describe() {
    static const ClassInfo info = ClassBuilder<BoxCollider2D>("BoxCollider2D")
                                      .Field<&BoxCollider2D::size_>("size")
                                      .Field<&BoxCollider2D::offset_>("offset")
                                      .Field<&BoxCollider2D::enabled_>("enabled")
                                      .Build();
    return info;
}

}  // namespace engine
