#pragma once
// Frame step 4: steps the contact world and delivers OnTriggerEnter2D (pairs that began) then
// OnTriggerStay2D (every pair overlapping now, the new ones included) to the components of both
// objects, in the contact world's deterministic order.
//
// Nothing is read back from the objects in the frame: the system watches every object that carries
// a collider (ObjectWatcher), so a change of its world pose, its active state or its layer, and of
// the collider's shape or enabled flag, is pushed to the contact world when it happens.
//
// An object whose removal is pending when the step begins still takes part (its removal applies
// at the end of the frame, and everything of that frame counts for it). A collider whose object
// is deactivated, removed by a callback of this dispatch, or disabled — also when that happened
// earlier in this dispatch — gets no further callback this frame.
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactWorld.h"
#include "engine/physics/PhysicsConfig.h"

namespace engine {

class Collider2D;

class ContactSystem : public WorldSystem, public ObjectWatcher {
  public:
    // Reads physics.yaml from the world's data roots (defaults when there is none); throws DataError.
    explicit ContactSystem(World& world);
    ~ContactSystem() override;

    void Contacts(World& world) override;
    // Room for every collider the scene can have out at once: its own and those of its pooled copies.
    void SceneLoaded(World& world) override;
    ContactWorld& contactWorld() { return contacts_; }
    const PhysicsConfig& config() const { return config_; }
    size_t colliderCount() const { return colliders_.size(); }

    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void SetEnabled(Collider2D& c, bool on);
    void ShapeChanged(Collider2D& c);

    void PoseChanged(Transform& t, uint64_t key) override;
    void StateChanged(GameObject& o, uint64_t key) override;

  private:
    // A watch key names one collider (its packed handle) or, with the top bit, a list of the
    // colliders of an object that has more than one.
    static constexpr uint64_t kListKey = 1ull << 63;
    template <class Fn>
    void ForEachOfKey(uint64_t key, Fn&& fn);
    void Place(ColliderId id, const Transform& t);
    void Deliver(bool enter);
    void AskForPairs() const;
    World& world_;
    ContactWorld contacts_;
    PhysicsConfig config_;
    std::vector<Collider2D*> colliders_;
    std::vector<std::vector<ColliderId>> lists_;  // by list index; empty ones are free
    std::vector<uint32_t> freeLists_;
    uint64_t dispatchMark_ = 0;  // the world's removal mark when this frame's dispatch began
};

}  // namespace engine
