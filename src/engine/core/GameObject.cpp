/*
 * Keeps a scene object's own state and passes each change on to whoever depends on it. In the
 * scene, the active state is a cached flag copied into the components; outside it, the state is
 * worked out by walking the parents. Changes to the active flag, parent or tag go through the
 * world, while layer and active changes also reach the transform's watcher.
 */
#include "engine/core/GameObject.h"

#include "engine/core/SlabPool.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Every GameObject of the process, in slots that keep their address for the object's life, each
// starting on a cache line (64 bytes).
SlabPool& ObjectSlab() {
    static SlabPool& pool = ProcessSlab(sizeof(GameObject), 64);
    return pool;
}
}  // namespace

void* GameObject::operator new(std::size_t size) {
    return SlabAllocate(ObjectSlab(), size);
}

void GameObject::operator delete(void* p, std::size_t size) {
    SlabRelease(ObjectSlab(), p, size);
}

GameObject::GameObject(World& world, std::string_view name)
    : transform_(new Transform(this)), world_(&world), name_(name) {
    slot_ = world.slots().Acquire(this);
}

GameObject::~GameObject() {
    // Runs before the members are destroyed, so the components' slot ids can still be read; the
    // world must outlive the object.
    for (auto& c : components_) world_->slots().Release(c->slot_);
    world_->slots().Release(slot_);
}

bool GameObject::ComputeActive() const {
    for (const GameObject* o = this; o; o = o->transform_->parent_ ? o->transform_->parent_->owner_ : nullptr)
        if (!o->activeSelf_ || o->removed_ || o->prototype_) return false;
    return true;
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (transform_->watcher_) transform_->watcher_->StateChanged(*this, transform_->watchKey_);
}

void GameObject::RefreshActive(bool tree) {
    const Transform* parent = transform_->parent_;
    const bool was = activeCached_;
    // Reads the parent's cached flag, so a parent must be refreshed before its children; the
    // recursion below keeps that order.
    activeCached_ =
        activeSelf_ && !removed_ && !prototype_ && (!parent || parent->owner_->activeInHierarchy());
    for (Component* c : componentPtrs_) {
        c->objectActive_ = activeCached_;
        c->objectInScene_ = inScene_;
    }
    if (was != activeCached_ && transform_->watcher_)
        transform_->watcher_->StateChanged(*this, transform_->watchKey_);
    if (tree)
        for (Transform* child : children_) child->owner_->RefreshActive(true);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Taken before the write, since outside the scene activeInHierarchy reads activeSelf_
    // directly.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    world_->ActivateChanged(*this, was);
}

void GameObject::SetTag(std::string_view t) {
    NameId id = Names::Intern(t);
    if (id == tag_) return;
    NameId old = tag_;
    tag_ = id;
    if (inScene_ && !removed_) world_->RetagObject(*this, old);
}

void GameObject::ParentChanged(bool wasActive) {
    world_->ActivateChanged(*this, wasActive);
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The links, slot and hooks are set before the component is registered or awakened, so Awake
    // finds them ready. Outside the scene, neither of those two steps happens here.
    raw->transform_ = transform_.get();
    raw->world_ = world_;
    raw->slot_ = world_->slots().Acquire(raw);
    raw->hooks_ = raw->Class().hooks();
    components_.push_back(std::move(c));
    componentPtrs_.push_back(raw);
    if (inScene_) {
        raw->objectActive_ = activeCached_;
        raw->objectInScene_ = true;
        world_->RegisterComponent(*this, *raw);
        if (activeInHierarchy()) world_->AwakeComponent(*raw);
    }
    return raw;
}

void GameObject::AttachForLoad(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->transform_->parent_ = parent.transform_.get();
    // Must come before the move below, which leaves `child` null.
    parent.children_.push_back(child->transform_.get());
    parent.ownedChildren_.push_back(std::move(child));
}

// "Panel/Label" takes the first child named Panel, then its first child named Label. There is no
// going back: if only a second Panel has a Label, the result is null. Empty parts are skipped, so
// "Panel//Label" finds the same object and an empty path gives this one.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (Transform* c : at->transform_->children())
            if (c->gameObject().name() == part) {
                next = &c->gameObject();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

}  // namespace engine
