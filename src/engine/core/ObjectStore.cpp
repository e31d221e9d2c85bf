/*
 * Owns scene objects in one unordered array and indexes the live ones in lists sorted by creation
 * order. Additions enter the lists at once, while ObjectRemoved and ComponentRemoved only note
 * order numbers for Compact to drop in bulk. Until Compact runs, the lists still hold pointers to
 * what was removed, so it has to come before Free.
 */
#include "engine/core/ObjectStore.h"

#include <algorithm>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void ObjectStore::Own(std::unique_ptr<GameObject> o) {
    o->ownedIndex_ = owned_.size();
    owned_.push_back(std::move(o));
}

void ObjectStore::Free(GameObject& o) {
    size_t i = o.ownedIndex_;
    if (i >= owned_.size() || owned_[i].get() != &o) return;
    // The last object fills the gap: freeing index 1 of 4 moves index 3 to 1. Its ownedIndex_ must
    // follow, or its own Free would fail the check above.
    if (i != owned_.size() - 1) {
        owned_[i] = std::move(owned_.back());
        owned_[i]->ownedIndex_ = i;
    }
    owned_.pop_back();  // destroys o
}

void ObjectStore::FreeAll() {
    for (auto& o : owned_) {
        o->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    owned_.clear();
}

void ObjectStore::IndexTag(GameObject& o) {
    uint32_t t = o.tag_.value;
    if (t == 0) return;
    // Tag 7 needs 8 entries, with empty lists for unused ids. Growing may move the lists, so a
    // pointer from tagged() should not be kept across it.
    if (tagLists_.size() <= t) tagLists_.resize(t + 1);
    tagLists_[t].Add(&o, o.order_);
}

void ObjectStore::AddObject(GameObject& o) {
    live_.Add(&o, o.order_);
    IndexTag(o);
}

void ObjectStore::AddComponent(Component& c) {
    const uint64_t order = c.order();
    components_.Add(&c, order);
    pendingStart_.Add(&c, order);
    if (c.hooks_ & ClassInfo::kUpdate) updaters_.Add(&c, order);
    if (c.hooks_ & ClassInfo::kLateUpdate) lateUpdaters_.Add(&c, order);
    if (!classLists_.empty()) {
        const ClassInfo* cls = &c.Class();
        for (auto& [tracked, list] : classLists_)
            if (tracked == cls) list.Add(&c, order);
    }
}

void ObjectStore::TrackClass(const ClassInfo& cls) {
    if (ofClass(cls)) return;
    auto& [tracked, list] = classLists_.emplace_back(&cls, OrderedList<Component>{});
    // Catches up on components added before tracking began; components_ is already in order, so
    // each Add appends at the end.
    for (Component* c : components_)
        if (&c->Class() == tracked) list.Add(c, c->order());
}

const OrderedList<Component>* ObjectStore::ofClass(const ClassInfo& cls) const {
    for (const auto& [tracked, list] : classLists_)
        if (tracked == &cls) return &list;
    return nullptr;
}

void ObjectStore::Retag(GameObject& o, NameId oldTag) {
    // Erased at once rather than at Compact. o.tag_ must already hold the new tag, because
    // IndexTag reads it.
    if (oldTag.value != 0 && oldTag.value < tagLists_.size()) tagLists_[oldTag.value].Erase(o.order_);
    IndexTag(o);
}

void ObjectStore::ObjectRemoved(const GameObject& o) {
    removedObjects_.push_back(o.order_);
    // The tag is copied now, so Compact needs nothing from the object.
    if (o.tag_.value != 0) removedTags_.push_back({o.tag_.value, o.order_});
}

void ObjectStore::ComponentRemoved(const Component& c) {
    removedComponents_.push_back(c.order());
}

void ObjectStore::Compact() {
    if (!removedObjects_.empty()) {
        // EraseOrders walks the list and these numbers side by side, which works only if both
        // ascend.
        std::sort(removedObjects_.begin(), removedObjects_.end());
        live_.EraseOrders(removedObjects_);
        removedObjects_.clear();
    }
    if (!removedComponents_.empty()) {
        std::sort(removedComponents_.begin(), removedComponents_.end());
        components_.EraseOrders(removedComponents_);
        updaters_.EraseOrders(removedComponents_);
        lateUpdaters_.EraseOrders(removedComponents_);
        pendingStart_.EraseOrders(removedComponents_);
        for (auto& [tracked, list] : classLists_) list.EraseOrders(removedComponents_);
        removedComponents_.clear();
    }
    if (!removedTags_.empty()) {
        // Pairs sort by tag, then order, so (2,9), (1,5), (2,4) becomes (1,5), (2,4), (2,9), and
        // tag 2's list is compacted once with 4 and 9.
        std::sort(removedTags_.begin(), removedTags_.end());
        for (size_t i = 0; i < removedTags_.size();) {
            const uint32_t tag = removedTags_[i].first;
            orderScratch_.clear();
            for (; i < removedTags_.size() && removedTags_[i].first == tag; ++i)
                orderScratch_.push_back(removedTags_[i].second);
            if (tag < tagLists_.size()) tagLists_[tag].EraseOrders(orderScratch_);
        }
        removedTags_.clear();
    }
}

// Tracked classes stay tracked with empty lists, and owned_ is untouched.
void ObjectStore::ClearLists() {
    live_.Clear();
    components_.Clear();
    updaters_.Clear();
    lateUpdaters_.Clear();
    pendingStart_.Clear();
    for (auto& [tracked, list] : classLists_) list.Clear();
    tagLists_.clear();
    removedObjects_.clear();
    removedComponents_.clear();
    removedTags_.clear();
}

}  // namespace engine
