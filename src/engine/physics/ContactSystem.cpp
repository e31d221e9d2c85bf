#include "engine/physics/ContactSystem.h"

#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include <filesystem>

#include "engine/physics/Collider2D.h"

namespace engine {
namespace {
uint64_t Pack(SlotId s) { return (static_cast<uint64_t>(s.index) << 32) | s.generation; }
SlotId Unpack(uint64_t u) { return {static_cast<uint32_t>(u >> 32), static_cast<uint32_t>(u & 0xffffffffu)}; }
}  // namespace

ContactSystem::ContactSystem(World& world) : world_(world) {
    for (const auto& root : world.dataRoots()) {
        std::error_code ec;
        std::filesystem::path file = std::filesystem::path(root) / "physics.yaml";
        if (std::filesystem::is_regular_file(file, ec)) {
            config_ = PhysicsConfig::LoadFile(file.string());
            break;
        }
    }
    config_.ApplyTo(contacts_);
    world.layerNames().clear();
    for (int i = 0; i < config_.LayerCount(); ++i) world.layerNames().push_back(config_.LayerName(i));
    world.SetService<ContactSystem>(this);
    world.AddSystem(this);
}

ContactSystem::~ContactSystem() {
    world_.RemoveSystem(this);
    world_.SetService<ContactSystem>(nullptr);
    for (Collider2D* c : colliders_) {
        c->id_ = {};
        c->listIndex_ = -1;
    }
}

void ContactSystem::Add(Collider2D& c) {
    if (c.listIndex_ >= 0) return;
    ColliderDesc d = c.Desc();
    d.layer = c.gameObject().layer();
    d.userData = Pack(c.slot());
    d.order = c.order();
    c.id_ = contacts_.Add(d);
    c.listIndex_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(&c);
    contacts_.SetEnabled(c.id_, c.enabled_);
}

void ContactSystem::Remove(Collider2D& c) {
    if (c.listIndex_ < 0) return;
    contacts_.Remove(c.id_);
    size_t i = static_cast<size_t>(c.listIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->listIndex_ = static_cast<int32_t>(i);
    colliders_.pop_back();
    c.listIndex_ = -1;
    c.id_ = {};
}

void ContactSystem::SetEnabled(Collider2D& c, bool on) {
    if (c.listIndex_ >= 0) contacts_.SetEnabled(c.id_, on && c.gameObject().activeInHierarchy());
}

void ContactSystem::Contacts(World&) {
    for (Collider2D* c : colliders_) {
        GameObject& o = c->gameObject();
        Transform& t = o.transform();
        Vec3 p = t.position();
        ColliderDesc d = c->Desc();  // shape fields may change at run time
        contacts_.SetGeometry(c->id_, d.shape, d.radius, d.size, d.offset);
        contacts_.SetPose(c->id_, {p.x, p.y}, t.rotationZ(), t.lossyScale());
        contacts_.SetEnabled(c->id_, c->enabled_ && o.activeInHierarchy() && !o.removalPending());
        contacts_.SetLayer(c->id_, o.layer());
    }
    contacts_.Step();
    Deliver(true);
    Deliver(false);
}

void ContactSystem::Deliver(bool enter) {
    auto pairs = enter ? contacts_.Entered() : contacts_.Staying();
    auto alive = [this](ColliderId id, uint64_t user) -> Collider2D* {
        if (!contacts_.IsLive(id)) return nullptr;
        auto* c = static_cast<Collider2D*>(world_.slots().Resolve(Unpack(user)));
        if (!c || !c->enabled_) return nullptr;
        GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || o.removalPending()) return nullptr;
        return c;
    };
    auto call = [&](Collider2D* self, Collider2D* other) {
        GameObject& o = self->gameObject();
        ContactInfo info{&other->gameObject(), other};
        const auto& comps = o.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i];
            if (!comp->isActiveAndEnabled() || !comp->started()) continue;
            if (enter) comp->OnTriggerEnter2D(info);
            else comp->OnTriggerStay2D(info);
        }
    };
    for (const ContactPair& p : pairs) {
        Collider2D* a = alive(p.a, p.userA);
        Collider2D* b = alive(p.b, p.userB);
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
    enabled_ = on;
    if (auto* cs = world().GetService<ContactSystem>()) cs->SetEnabled(*this, on);
}

void Collider2D::Register() {
    if (auto* cs = world().GetService<ContactSystem>()) cs->Add(*this);
}

void Collider2D::Unregister() {
    if (auto* cs = world().GetService<ContactSystem>()) cs->Remove(*this);
}

ColliderDesc CircleCollider2D::Desc() const {
    ColliderDesc d;
    d.shape = ColliderShape::Circle;
    d.radius = radius;
    d.offset = offset;
    return d;
}

ColliderDesc BoxCollider2D::Desc() const {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.offset = offset;
    return d;
}

const ClassInfo& CircleCollider2D::Describe() {
    static const ClassInfo info = ClassBuilder<CircleCollider2D>("CircleCollider2D")
                                      .Field<&CircleCollider2D::radius>("radius")
                                      .Field<&CircleCollider2D::offset>("offset")
                                      .Field<&CircleCollider2D::enabled_>("enabled")
                                      .Build();
    return info;
}

const ClassInfo& BoxCollider2D::Describe() {
    static const ClassInfo info = ClassBuilder<BoxCollider2D>("BoxCollider2D")
                                      .Field<&BoxCollider2D::size>("size")
                                      .Field<&BoxCollider2D::offset>("offset")
                                      .Field<&BoxCollider2D::enabled_>("enabled")
                                      .Build();
    return info;
}

}  // namespace engine
