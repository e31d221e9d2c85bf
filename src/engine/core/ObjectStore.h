#pragma once
// The live scene's objects and components: ownership of every scene object (live or pooled), the
// lists the frame walks (creation order), the tag index, and the removals that the end of a frame
// takes out of those lists. Held by the World.
//
// Every list is an OrderedList: removals collect the creation numbers of what went, and Compact drops
// them from each list in one pass over its two dense arrays, without touching the objects.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Names.h"
#include "engine/core/OrderedList.h"

namespace engine {

class ClassInfo;
class Component;
class GameObject;

class ObjectStore {
  public:
    ObjectStore() = default;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    void Own(std::unique_ptr<GameObject> o);
    void Free(GameObject& o);  // destroys it (it must be out of every list)
    // Frees every owned object, breaking parent links first so no destructor walks a freed parent.
    void FreeAll();

    // Into the lists, at their creation order.
    void AddObject(GameObject& o);
    void AddComponent(Component& c);
    void Retag(GameObject& o, NameId oldTag);
    // Out of the lists at the next Compact.
    void ObjectRemoved(const GameObject& o);
    void ComponentRemoved(const Component& c);
    void Compact();
    void ClearLists();

    const OrderedList<GameObject>& live() const { return live_; }
    const OrderedList<Component>& components() const { return components_; }
    const OrderedList<Component>& updaters() const { return updaters_; }
    const OrderedList<Component>& lateUpdaters() const { return lateUpdaters_; }
    OrderedList<Component>& pendingStart() { return pendingStart_; }
    // From now on the live components of exactly class `cls` (not of classes derived from it) are
    // kept in a list of their own too, for a system that walks one class every frame.
    void TrackClass(const ClassInfo& cls);
    // That list, creation order (null unless the class is tracked).
    const OrderedList<Component>* ofClass(const ClassInfo& cls) const;
    // Objects with the tag, creation order (null when none ever had it).
    const OrderedList<GameObject>* tagged(NameId tag) const {
        return tag.value != 0 && tag.value < tagLists_.size() ? &tagLists_[tag.value] : nullptr;
    }

  private:
    void IndexTag(GameObject& o);

    std::vector<std::unique_ptr<GameObject>> owned_;  // every live or pooled scene object
    OrderedList<GameObject> live_;                    // live objects
    OrderedList<Component> components_;               // live components
    // The live components whose class has Update (LateUpdate): the update steps walk these rather
    // than every component of the scene.
    OrderedList<Component> updaters_, lateUpdaters_;
    OrderedList<Component> pendingStart_;            // not started yet: the start step walks these only
    std::vector<OrderedList<GameObject>> tagLists_;  // by tag id
    std::vector<std::pair<const ClassInfo*, OrderedList<Component>>> classLists_;  // a few at most
    std::vector<uint64_t> removedObjects_, removedComponents_;
    std::vector<std::pair<uint32_t, uint64_t>> removedTags_;  // (tag, object order)
    std::vector<uint64_t> orderScratch_;
};

}  // namespace engine
