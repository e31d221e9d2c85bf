#pragma once
// Trigger colliders. Every collider is a trigger; nothing pushes anything. The object's layer
// (GameObject::layer, named in data/physics.yaml) decides which colliders meet. A pair delivers
// OnTriggerEnter2D once when it begins and OnTriggerStay2D in every frame it lasts (the first
// included), to both sides; it ends when either side is removed, deactivated, disabled or apart.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactWorld.h"

namespace engine {

class Collider2D : public Component {
  public:
    bool enabled() const { return enabled_; }
    // Disabling during a frame takes the collider out of every later callback of that frame.
    void SetEnabled(bool on);
    // In the object's local frame (scaled and turned with it).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), offset_(o.offset_), enabled_(o.enabled_) {}
    ~Collider2D() override;
    Collider2D& operator=(const Collider2D& o) {
        Component::operator=(o);
        offset_ = o.offset_;
        enabled_ = o.enabled_;
        return *this;  // registration stays with each instance
    }

  protected:
    virtual ColliderDesc Desc() const = 0;
    void Register();
    void Unregister();
    void ShapeChanged();  // tells the contact system of a new size or offset
    Vec2 offset_{};
    bool enabled_ = true;
    // Registration with the contact system (none while not awake).
    ColliderId id_{};
    int32_t listIndex_ = -1;
    // The contact world's index it had last, which the world keeps for it: asked for again.
    uint32_t lastIndex_ = ContactWorld::kNoIndex;
    friend class ContactSystem;
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    void Awake() override { Register(); }
    void OnDestroy() override { Unregister(); }

  protected:
    ColliderDesc Desc() const override;

  private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
  public:
    Vec2 size() const { return size_; }  // full width and height; turns with the object
    void SetSize(Vec2 size);
    void Awake() override { Register(); }
    void OnDestroy() override { Unregister(); }

  protected:
    ColliderDesc Desc() const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
