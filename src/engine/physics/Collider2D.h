#pragma once
// Trigger colliders. Every collider is a trigger; nothing pushes anything. The object's layer
// (GameObject::layer, named in data/physics.yaml) decides which colliders meet. A pair delivers
// OnTriggerEnter2D once when it begins and OnTriggerStay2D in every frame it lasts (the first
// included), to both sides; it ends when either side is removed, deactivated, disabled or apart.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    bool enabled() const { return enabled_; }
    // Disabling during a frame takes the collider out of every later callback of that frame.
    void SetEnabled(bool on);
    Vec2 offset{};

    // Set by the contact system (its index in the contact world), -1 when not registered.
    int32_t contactId = -1;

protected:
    bool enabled_ = true;
    friend class ContactSystem;
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    void Awake() override;
    void OnDestroy() override;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};  // turns with the object
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
