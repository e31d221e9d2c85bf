#pragma once
// Position, Euler angles (degrees) and scale of one GameObject, relative to its parent.
// The engine is 2D: world rotation composes the z turns of the parents; x and y Euler angles are
// carried as data (and read back) but do not bend the plane.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Told when a watched object's world pose changes (its own transform or a parent's changed), and
// when its active-in-hierarchy state or its layer changes. `key` is what the watcher gave Watch.
// The contact system watches the objects that carry colliders, so poses are pushed to it as they
// change rather than read back from every object in every frame.
class ObjectWatcher {
  public:
    virtual void PoseChanged(Transform& t, uint64_t key) = 0;
    virtual void StateChanged(GameObject& o, uint64_t key) = 0;

  protected:
    ~ObjectWatcher() = default;
};

// Every transform lives in one slab of 64-byte slots (see SlabPool), apart from its object: a
// walk over objects made one after another (the shots of a battle, say) reads their poses line
// after line. What a pose change reads and writes is here; the children and the parts of the Euler
// angles and scale that do not bend the plane are kept with the object.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    GameObject& gameObject() const { return *owner_; }

    // Relative to the parent. Euler angles in degrees.
    Vec3 localPosition() const { return localPosition_; }
    // These two, the children's accessors and the private Store* setters are defined in
    // GameObject.h: they read the object, where the parts a pose change does not need are kept.
    inline Vec3 localEulerAngles() const;
    inline Vec3 localScale() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 e);
    void SetLocalScale(Vec3 s);

    Transform* parent() const { return parent_; }
    inline const std::vector<Transform*>& children() const;
    inline int childCount() const;
    inline Transform* GetChild(int i) const;

    // World-space values, composed from the parents on every call.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;          // world turn about z, degrees
    Vec3 eulerAngles() const;         // world Euler angles (x, y as local; z composed)
    void SetEulerAngles(Vec3 world);  // sets the world z turn; x, y stored as given
    void SetRotationZ(float worldDegrees) { SetEulerAngles({0, 0, worldDegrees}); }
    // Sets the world z turn and keeps the x, y Euler angles: SetEulerAngles with the x, y that
    // eulerAngles() reads, without reading or writing them (they are kept with the object).
    void SetWorldTurnZ(float worldDegrees);
    Vec2 lossyScale() const;  // world x/y scale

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

    // One watcher per object (null ends the watch); see ObjectWatcher.
    void Watch(ObjectWatcher* watcher, uint64_t key);
    ObjectWatcher* watcher() const { return watcher_; }
    uint64_t watchKey() const { return watchKey_; }

  private:
    friend class GameObject;
    friend class World;
    friend class Templates;
    friend class ObjectStore;
    // Tells the watchers in this subtree that their world pose changed.
    void PoseChanged() {
        if (watchedBelow_) NotifyPose();
    }
    void NotifyPose();
    void AddWatchedBelow(int32_t delta);  // on this transform and its parents
    inline void StoreLocalEuler(Vec3 e);
    inline void StoreLocalScale(Vec3 s);
    inline std::vector<Transform*>& mutableChildren();
    // What moving and turning an object reads and writes, telling its watcher included: 60 bytes,
    // one cache line. The plane needs the z turn and the x, y scale only.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    ObjectWatcher* watcher_ = nullptr;
    uint64_t watchKey_ = 0;
    Vec3 localPosition_{};
    float turnZ_ = 0;  // local Euler z, degrees
    Vec2 scaleXY_{1, 1};
    uint32_t watchedBelow_ = 0;  // watched transforms in this subtree, this one included
};

}  // namespace engine
