#pragma once
// What a contact hook is told: the other side of the pair.
namespace engine {

class Collider2D;
class GameObject;

struct ContactInfo {
    GameObject* other;          // the other collider's object
    Collider2D* otherCollider;  // the other collider
    GameObject& gameObject() const { return *other; }
};

}  // namespace engine
