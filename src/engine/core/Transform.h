#pragma once
// Position, Euler angles (degrees) and scale of one GameObject, relative to its parent.
// The engine is 2D: world rotation composes the z turns of the parents; x and y Euler angles are
// carried as data (and read back) but do not bend the plane.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition{};
    Vec3 localEulerAngles{};  // degrees
    Vec3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const {
        return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
    }

    // World-space values, composed from the parents on every call.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;            // world turn about z, degrees
    Vec3 eulerAngles() const;           // world Euler angles (x, y as local; z composed)
    void SetEulerAngles(Vec3 world);    // sets the world z turn; x, y stored as given
    void SetRotationZ(float worldDegrees) { SetEulerAngles({0, 0, worldDegrees}); }
    Vec2 lossyScale() const;            // world x/y scale

    // Moves by `delta` along this object's own axes (turned and scaled like the object).
    void TranslateLocal(Vec3 delta);
    // Local point → world point, and world direction of the local +x/+y axes.
    Vec3 TransformPoint(Vec3 local) const;
    Vec2 right() const;  // world direction of local +x
    Vec2 up() const;     // world direction of local +y

    // Re-parents; with keepWorld the world position, z turn and scale stay where they were.
    // A null parent makes this a root. Refuses (returns false) to parent under itself or a descendant.
    bool SetParent(Transform* parent, bool keepWorld = true);

    // Path from the root, names joined by '/'.
    void AppendPath(std::string& out) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
