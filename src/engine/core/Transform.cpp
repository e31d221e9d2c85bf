/*
 * Computes world values by walking the parent chain on each call, so nothing is cached and a
 * changed parent shows at once in its children. Setters go the other way: they take a world value,
 * undo what the parents add and store the local rest.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Vec2 Transform::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
    }
    return s;
}

float Transform::rotationZ() const {
    float z = localEulerAngles.z;
    for (const Transform* p = parent_; p; p = p->parent_) z += p->localEulerAngles.z;
    return z;
}

Vec3 Transform::eulerAngles() const { return {localEulerAngles.x, localEulerAngles.y, rotationZ()}; }

void Transform::SetEulerAngles(Vec3 world) {
    float parentZ = parent_ ? parent_->rotationZ() : 0.0f;
    localEulerAngles = {world.x, world.y, world.z - parentZ};
}

// Scales, then turns, then shifts. Under an unturned parent at x 10 with scale 2, local x 3 lands
// at 16; SetPosition undoes the steps in reverse, (16 - 10) / 2 = 3.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 s = lossyScale();
    Vec2 p = Rotate({local.x * s.x, local.y * s.y}, rotationZ());
    Vec3 origin = position();
    return {origin.x + p.x, origin.y + p.y, origin.z + local.z};
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent_->position();
    Vec2 s = parent_->lossyScale();
    Vec2 d = Rotate({world.x - origin.x, world.y - origin.y}, -parent_->rotationZ());
    // A parent scale of zero has no inverse, so that axis falls back to local 0.
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, world.z - origin.z};
}

void Transform::TranslateLocal(Vec3 delta) {
    Vec2 d = Rotate({delta.x, delta.y}, rotationZ());
    Vec3 p = position();
    SetPosition({p.x + d.x, p.y + d.y, p.z + delta.z});
}

Vec2 Transform::right() const { return Rotate({1, 0}, rotationZ()); }
Vec2 Transform::up() const { return Rotate({0, 1}, rotationZ()); }

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return true;
    // A loop in the parent chain would make the upward walks endless.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return false;
    // World values depend on the parent chain, so they are read before the links change.
    Vec3 worldPos = position();
    float worldZ = rotationZ();
    Vec2 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        localEulerAngles.z = worldZ - (parent_ ? parent_->rotationZ() : 0.0f);
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // Under a zero parent scale the old local scale is kept, as no division is possible.
        localScale.x = ps.x != 0 ? worldScale.x / ps.x : localScale.x;
        localScale.y = ps.y != 0 ? worldScale.y / ps.y : localScale.y;
    }
    owner_->ParentChanged(wasActive);
    return true;
}

void Transform::AppendPath(std::string& out) const {
    if (parent_) {
        parent_->AppendPath(out);
        out.push_back('/');
    }
    out.append(owner_->name());
}

}  // namespace engine
