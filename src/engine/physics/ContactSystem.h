#pragma once
// Frame step 4: moves every collider's shape to its object, steps the contact world, and delivers
// OnTriggerEnter2D (pairs that began) then OnTriggerStay2D (every pair overlapping now, the new
// ones included) to the components of both objects, in the contact world's deterministic order.
// A collider whose object is inactive, pending removal or disabled — also when that happened
// earlier in this dispatch — gets no further callback this frame.
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactWorld.h"
#include "engine/physics/PhysicsConfig.h"

namespace engine {

class Collider2D;

class ContactSystem : public WorldSystem {
public:
    // Reads physics.yaml from the world's data roots (defaults when there is none); throws DataError.
    explicit ContactSystem(World& world);
    ~ContactSystem() override;

    void Contacts(World& world) override;
    ContactWorld& contactWorld() { return contacts_; }
    const PhysicsConfig& config() const { return config_; }
    size_t colliderCount() const { return colliders_.size(); }

    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void SetEnabled(Collider2D& c, bool on);

private:
    void Deliver(bool enter);
    World& world_;
    ContactWorld contacts_;
    PhysicsConfig config_;
    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
