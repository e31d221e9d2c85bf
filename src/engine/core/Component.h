#pragma once
// The base of every behaviour. The world calls the hooks at the fixed moments of the frame
// (see World::RunFrame). A component belongs to exactly one GameObject for its whole life.
//
// Copying: class descriptions copy components with the class's copy assignment. The base part
// copies nothing (identity, owner and lifecycle flags stay with each instance), so a derived
// class's defaulted copy assignment copies exactly its data fields.
#include <cstdint>
#include <string_view>

#include "engine/core/Arg.h"
#include "engine/core/Handle.h"
#include "engine/core/Names.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {

class ClassInfo;
class GameObject;
class World;
struct ContactInfo;

class Component {
  public:
    Component() = default;
    Component(const Component&) : Component() {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    // Hooks. Awake: on creation, or when the object first becomes active. Start: before the first
    // Update (in the next frame's start step). Contacts: see ContactInfo.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(const ContactInfo&) {}
    virtual void OnTriggerStay2D(const ContactInfo&) {}
    // Called once when the component is removed (with its object or the scene).
    virtual void OnDestroy() {}

    virtual const ClassInfo& Class() const = 0;

    GameObject& gameObject() const { return transform_->gameObject(); }
    Transform& transform() const { return *transform_; }
    World& world() const;
    SlotId slot() const { return slot_; }
    bool started() const { return started_; }
    uint64_t order() const;  // creation order within the world
    bool awake() const { return awake_; }
    // Active in the hierarchy and not removed.
    bool isActiveAndEnabled() const;

    // Timed routines owned by this component (ended when it is deactivated or removed).
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopAllRoutines();

    // Scheduled calls of this component's own 0-argument operations, by name.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Frame time and game time of the world (seconds).
    float deltaTime() const;
    double time() const;

  private:
    friend class World;
    friend class Templates;
    friend class ObjectStore;
    friend struct FrameWalks;
    friend class GameObject;
    // What the frame's walks and the hooks read of every component, and nothing else, is its
    // first 34 bytes on a 64-bit target (slots start on a cache line): the owner's world (for deltaTime, so
    // that reading it touches no owner), the owner's transform (what a hook mostly reads of its owner; the
    // owner is one step on), the slot, and the walk flags last. The flags end the base, so a derived class's
    // first fields fill the rest of the line (the base's tail padding included); the creation order, read
    // only when lists change, is kept in the slot table.
    World* world_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's
    SlotId slot_{};
    bool awake_ : 1 = false;
    bool started_ : 1 = false;
    bool removed_ : 1 = false;
    bool objectActive_ : 1 = false;   // the owner's activeInHierarchy(), cached for the frame's walks
    bool objectInScene_ : 1 = false;  // the owner is in the scene, so objectActive_ holds
    uint8_t hooks_ = 0;               // which hooks the class overrides (ClassInfo::Hook bits)
};

}  // namespace engine
