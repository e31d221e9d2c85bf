#pragma once
// A scene object: name, tag, collision layer, active flag, a Transform, an ordered list of
// components, children (through the Transform). Owned by the World; game code holds ObjectRef
// handles or plain pointers that it does not keep past the current frame step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Names.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject {
  public:
    GameObject(World& world, std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Objects live in one slab of fixed slots (see SlabPool): stable addresses, and objects made
    // one after another lie one after another.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_.assign(n); }
    NameId tag() const { return tag_; }
    std::string_view tagText() const { return Names::Text(tag_); }
    void SetTag(std::string_view t);
    bool CompareTag(std::string_view t) const { return Names::Text(tag_) == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    SlotId slot() const { return slot_; }

    // Active itself, and all parents active, and not removed. For objects in the scene this is a
    // cached flag, kept up to date by SetActive, SetParent and removal.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return inScene_ ? activeCached_ : ComputeActive(); }
    // Activating runs Awake of components not yet awake (inside this call); deactivating ends the
    // routines of every component that goes inactive.
    void SetActive(bool active);
    // True from Destroy's end-of-frame removal on (the object is gone; handles to it are empty).
    bool removed() const { return removed_; }
    // Destroy was called and the removal applies at the end of this frame.
    bool removalPending() const { return removeQueued_ || removed_; }
    // Removed, or its removal asked for after the world's removalMark() was `mark`.
    bool removalRequestedSince(uint64_t mark) const {
        return removed_ || (removeQueued_ && removeSerial_ > mark);
    }

    // Components, in the order they were added.
    const std::vector<Component*>& components() const { return componentPtrs_; }
    template <class T>
    T* GetComponent() const {
        for (Component* c : componentPtrs_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const;
    // Adds a component constructed with defaults (awake at once if the object is active).
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponentOwned(std::make_unique<T>()));
    }
    Component* AddComponentOwned(std::unique_ptr<Component> c);

    // Child by path of names separated by '/', relative to this object ("Muzzle1", "Panel/Label").
    GameObject* FindChild(std::string_view path) const;

    // Loader only: building trees that are not in the scene yet.
    void SetActiveForLoad(bool active) { activeSelf_ = active; }
    static void AttachForLoad(GameObject& parent, std::unique_ptr<GameObject> child);

  private:
    friend class World;
    friend class Templates;
    friend class ObjectStore;
    friend class Transform;
    friend class Component;
    void ParentChanged(bool wasActive);
    bool ComputeActive() const;  // walks the parents
    // Recomputes the cached flag of this object (from its parent's) and its components; with
    // `tree`, of every object below it too.
    void RefreshActive(bool tree);
    // First, so that it goes last: components and children may read it while they go.
    std::unique_ptr<Transform> transform_;
    World* world_;
    std::string name_;
    NameId tag_{};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool removed_ = false;
    bool removeQueued_ = false;
    bool removeOnCreation_ = false;  // Destroy came from its own Awake
    uint64_t removeSerial_ = 0;      // the world's removal count when Destroy queued this object
    bool prototype_ = false;         // part of a template's prototype tree: never in the scene, never runs
    bool inScene_ = false;           // registered with the world's live lists
    bool activeCached_ = false;      // activeInHierarchy() while in the scene
    SlotId slot_{};
    uint64_t order_ = 0;         // creation order
    uint64_t createdFrame_ = 0;  // the world's frame number when it entered the scene
    // The transform's parts that a pose change does not read (see Transform).
    std::vector<Transform*> children_;
    Vec2 eulerXY_{};  // local Euler x, y (degrees): data only
    float scaleZ_ = 1;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> componentPtrs_;
    // Copies of templates: the template (root only) and the root of the copy each node belongs to.
    int32_t templateIndex_ = -1;
    uint32_t poolIndex_ = UINT32_MAX;  // root of a copy: its place among its template's copies
    GameObject* copyRoot_ = nullptr;
    // Trees not (yet) in the scene — prototypes, trees being loaded — own their children here;
    // objects in the scene are owned by the world.
    std::vector<std::unique_ptr<GameObject>> ownedChildren_;
    size_t ownedIndex_ = SIZE_MAX;  // place in the world's list of owned objects
};

inline Vec3 Transform::localEulerAngles() const {
    return {owner_->eulerXY_.x, owner_->eulerXY_.y, turnZ_};
}
inline Vec3 Transform::localScale() const {
    return {scaleXY_.x, scaleXY_.y, owner_->scaleZ_};
}
inline const std::vector<Transform*>& Transform::children() const {
    return owner_->children_;
}
inline int Transform::childCount() const {
    return static_cast<int>(children().size());
}
inline Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children()[static_cast<size_t>(i)] : nullptr;
}
inline std::vector<Transform*>& Transform::mutableChildren() {
    return owner_->children_;
}
inline void Transform::StoreLocalEuler(Vec3 e) {
    owner_->eulerXY_ = {e.x, e.y};
    turnZ_ = e.z;
}
inline void Transform::StoreLocalScale(Vec3 s) {
    scaleXY_ = {s.x, s.y};
    owner_->scaleZ_ = s.z;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (auto* t = c->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
