/*
 * Composes world poses from local ones by walking the parent links on each call, and converts
 * world values back to local ones when they are set. No world value is cached, so moving a parent
 * needs no update below it except telling the watchers. For that each transform counts the watched
 * transforms in its subtree: Watch and SetParent keep the counts right, and the setters end in
 * PoseChanged, which uses them to skip unwatched subtrees.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SlabPool.h"

namespace engine {
namespace {
SlabPool& TransformSlab() {
    static SlabPool& pool = ProcessSlab(sizeof(Transform), 64);
    return pool;
}
}  // namespace

// One line each on a 64-bit target, so that poses of objects made one after another are read line
// after line.
static_assert(sizeof(void*) != 8 || sizeof(Transform) <= 64, "Transform outgrew its cache line");

void* Transform::operator new(std::size_t size) {
    return SlabAllocate(TransformSlab(), size);
}

void Transform::operator delete(void* p, std::size_t size) {
    SlabRelease(TransformSlab(), p, size);
}

Vec2 Transform::lossyScale() const {
    Vec2 s = scaleXY_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->scaleXY_.x;
        s.y *= p->scaleXY_.y;
    }
    return s;
}

float Transform::rotationZ() const {
    float z = turnZ_;
    for (const Transform* p = parent_; p; p = p->parent_) z += p->turnZ_;
    return z;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEulerAngles();
    e.z = rotationZ();
    return e;
}

void Transform::SetEulerAngles(Vec3 world) {
    // The current z goes back in unchanged; SetWorldTurnZ then sets it and sends the one
    // notification.
    StoreLocalEuler({world.x, world.y, turnZ_});
    SetWorldTurnZ(world.z);
}

void Transform::SetWorldTurnZ(float worldDegrees) {
    float parentZ = parent_ ? parent_->rotationZ() : 0.0f;
    // A world turn of 90 under parents that add up to 30 is stored as 60; the result is not
    // wrapped into a range.
    turnZ_ = worldDegrees - parentZ;
    PoseChanged();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    PoseChanged();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
    StoreLocalEuler(e);
    PoseChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    StoreLocalScale(s);
    PoseChanged();
}

void Transform::NotifyPose() {
    if (watcher_) {
        watcher_->PoseChanged(*this, watchKey_);
        if (watchedBelow_ == 1) return;  // nothing watched below: the children stay unread
    }
    for (Transform* c : children())
        if (c->watchedBelow_) c->NotifyPose();
}

void Transform::AddWatchedBelow(int32_t delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ = static_cast<uint32_t>(static_cast<int32_t>(t->watchedBelow_) + delta);
}

void Transform::Watch(ObjectWatcher* watcher, uint64_t key) {
    const bool was = watcher_ != nullptr;
    watcher_ = watcher;
    watchKey_ = key;
    // Swapping one watcher for another leaves the counts alone; only a change between watched and
    // unwatched moves them.
    if (was != (watcher != nullptr)) AddWatchedBelow(watcher ? 1 : -1);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 s = lossyScale();
    Vec2 p = Rotate({local.x * s.x, local.y * s.y}, rotationZ());
    Vec3 origin = position();
    return {origin.x + p.x, origin.y + p.y, origin.z + local.z};
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Recurses to the root, since TransformPoint asks the parent for its own position.
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        PoseChanged();
        return;
    }
    Vec3 origin = parent_->position();
    Vec2 s = parent_->lossyScale();
    Vec2 d = Rotate({world.x - origin.x, world.y - origin.y}, -parent_->rotationZ());
    // Undoes TransformPoint: with an unturned parent at x 10 and scale 2, world x 16 is stored as
    // 3. An axis the parent scales to zero has no inverse, so it gets 0.
    localPosition_ = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, world.z - origin.z};
    PoseChanged();
}

void Transform::TranslateLocal(Vec3 delta) {
    Vec2 d = Rotate({delta.x, delta.y}, rotationZ());
    Vec3 p = position();
    SetPosition({p.x + d.x, p.y + d.y, p.z + delta.z});
}

Vec2 Transform::right() const {
    return Rotate({1, 0}, rotationZ());
}
Vec2 Transform::up() const {
    return Rotate({0, 1}, rotationZ());
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return true;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return false;
    // Read before the links change, as these walk the old parents.
    Vec3 worldPos = position();
    float worldZ = rotationZ();
    Vec2 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->mutableChildren();
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // The old ancestors lose this subtree's whole count, and the new ones gain it below.
        if (watchedBelow_) parent_->AddWatchedBelow(-static_cast<int32_t>(watchedBelow_));
    }
    parent_ = parent;
    if (parent_) {
        // A parent that gathers children at run time (a canvas of floating texts) starts with room.
        auto& kids = parent_->mutableChildren();
        if (kids.size() == kids.capacity()) kids.reserve(std::max<size_t>(32, 2 * kids.size()));
        kids.push_back(this);
        if (watchedBelow_) parent_->AddWatchedBelow(static_cast<int32_t>(watchedBelow_));
    }
    if (keepWorld) {
        SetPosition(worldPos);
        turnZ_ = worldZ - (parent_ ? parent_->rotationZ() : 0.0f);
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // World scale 3 under a parent of scale 2 becomes 1.5; under a zero scale the local value
        // is kept.
        scaleXY_.x = ps.x != 0 ? worldScale.x / ps.x : scaleXY_.x;
        scaleXY_.y = ps.y != 0 ? worldScale.y / ps.y : scaleXY_.y;
    }
    // SetPosition has already notified, but before the turn and scale were written, so watchers
    // need this second call.
    PoseChanged();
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
