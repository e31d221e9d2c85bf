#pragma once
// Handles that component fields hold. All of them resolve to null once what they named is gone
// (removed, recycled, or left behind by a scene load), so a static `instance` field that outlives
// its scene reads as empty.
#include <cstdint>

#include "engine/core/Handle.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Resolves handles against the one live world (see World).
void* ResolveSlot(SlotId id);
SlotId SlotOf(const Component* c);

// A scene object (also used where the game speaks of "a transform": ref->transform()).
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* o);
    GameObject* get() const { return static_cast<GameObject*>(ResolveSlot(id_)); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    SlotId id() const { return id_; }
    Transform* transform() const;

  private:
    SlotId id_{};
};

template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(const T* c) : id_(SlotOf(c)) {}
    T* get() const { return static_cast<T*>(static_cast<Component*>(ResolveSlot(id_))); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return id_ == o.id_; }
    SlotId id() const { return id_; }
    void SetId(SlotId id) { id_ = id; }

  private:
    SlotId id_{};
};

// A template (prototype object tree loaded from data/templates); spawned with World::Instantiate.
class TemplateRef {
  public:
    TemplateRef() = default;
    explicit TemplateRef(int32_t index, uint64_t sceneGeneration) : index_(index), scene_(sceneGeneration) {}
    int32_t index() const { return index_; }
    uint64_t sceneGeneration() const { return scene_; }
    // Set and still valid in the current scene.
    explicit operator bool() const;
    bool operator==(const TemplateRef&) const = default;
    // The prototype root (read or change its fields; later copies carry the change).
    GameObject* prototype() const;

  private:
    int32_t index_ = -1;
    uint64_t scene_ = 0;
};

}  // namespace engine
