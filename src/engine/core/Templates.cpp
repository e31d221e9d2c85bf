#include "engine/core/Templates.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TreeWalk.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr size_t kRoundSlack = 16;  // copies past twice those out before the cursor goes round early

class PairRemap : public RemapTable {
  public:
    explicit PairRemap(const std::vector<std::pair<SlotId, SlotId>>& pairs) : pairs_(pairs) {}
    SlotId Map(SlotId id) const override {
        for (const auto& p : pairs_)
            if (p.first == id) return p.second;
        return id;
    }

  private:
    const std::vector<std::pair<SlotId, SlotId>>& pairs_;
};

}  // namespace

TemplateRef Templates::Add(std::unique_ptr<GameObject> root, std::string path) {
    ForEachNode(*root, [](GameObject& o) { o.prototype_ = true; });
    Entry e;
    e.root = std::move(root);
    e.path = std::move(path);
    entries_.push_back(std::move(e));
    return TemplateRef(static_cast<int32_t>(entries_.size() - 1), world_.sceneGeneration());
}

GameObject* Templates::Prototype(TemplateRef t) const {
    if (t.index() < 0 || static_cast<size_t>(t.index()) >= entries_.size() ||
        t.sceneGeneration() != world_.sceneGeneration())
        return nullptr;
    return entries_[static_cast<size_t>(t.index())].root.get();
}

TemplateRef Templates::Find(std::string_view path) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].path == path) return TemplateRef(static_cast<int32_t>(i), world_.sceneGeneration());
    return TemplateRef();
}

const std::string& Templates::Path(TemplateRef t) const {
    static const std::string none;
    if (!Prototype(t)) return none;
    return entries_[static_cast<size_t>(t.index())].path;
}

void Templates::CopyObjectFields(const GameObject& proto, GameObject& to) {
    to.name_ = proto.name_;
    to.tag_ = proto.tag_;
    to.layer_ = proto.layer_;
    to.activeSelf_ = proto.activeSelf_;
    to.transform_->localPosition_ = proto.transform_->localPosition_;
    to.transform_->StoreLocalEuler(proto.transform_->localEulerAngles());
    to.transform_->StoreLocalScale(proto.transform_->localScale());
}

std::unique_ptr<GameObject> Templates::CloneNode(const GameObject& proto, bool asPrototype,
                                                 GameObject* copyRoot) {
    auto o = std::make_unique<GameObject>(world_, proto.name_);
    GameObject* raw = o.get();
    if (!copyRoot) copyRoot = raw;
    raw->prototype_ = asPrototype;
    raw->copyRoot_ = asPrototype ? nullptr : copyRoot;
    CopyObjectFields(proto, *raw);
    for (const Component* pc : proto.componentPtrs_) {
        std::unique_ptr<Component> c = pc->Class().Create();
        pc->Class().Copy(*c, *pc);
        c->transform_ = raw->transform_.get();
        c->world_ = &world_;
        c->slot_ = World::slots().Acquire(c.get());
        c->hooks_ = pc->hooks_;
        raw->componentPtrs_.push_back(c.get());
        raw->components_.push_back(std::move(c));
    }
    for (const Transform* pt : proto.transform_->children()) {
        auto child = CloneNode(pt->gameObject(), asPrototype, copyRoot);
        child->transform_->parent_ = raw->transform_.get();
        raw->children_.push_back(child->transform_.get());
        raw->ownedChildren_.push_back(std::move(child));
    }
    return o;
}

// A pooled copy gets fresh identities and the prototype's current data.
void Templates::Refill(const GameObject& proto, GameObject& copy) {
    copy.slot_ = World::slots().Acquire(&copy);
    CopyObjectFields(proto, copy);
    for (size_t i = 0; i < proto.componentPtrs_.size(); ++i) {
        Component* c = copy.componentPtrs_[i];
        const Component* pc = proto.componentPtrs_[i];
        pc->Class().Copy(*c, *pc);
        c->slot_ = World::slots().Acquire(c);
        c->awake_ = c->started_ = c->removed_ = false;
    }
    const auto& pc = proto.transform_->children();
    const auto& cc = copy.transform_->children();
    for (size_t i = 0; i < pc.size(); ++i) Refill(pc[i]->gameObject(), cc[i]->gameObject());
}

void Templates::CollectPairs(const GameObject& proto, const GameObject& copy) {
    remapPairs_.push_back({proto.slot_, copy.slot_});
    for (size_t i = 0; i < proto.componentPtrs_.size() && i < copy.componentPtrs_.size(); ++i)
        remapPairs_.push_back({proto.componentPtrs_[i]->slot_, copy.componentPtrs_[i]->slot_});
    const auto& pc = proto.transform_->children();
    const auto& cc = copy.transform_->children();
    for (size_t i = 0; i < pc.size() && i < cc.size(); ++i)
        CollectPairs(pc[i]->gameObject(), cc[i]->gameObject());
}

// Every reference into the prototype tree, in every component of the copy, now names the copy's own.
void Templates::Remap(const GameObject& proto, GameObject& copy) {
    remapPairs_.clear();
    CollectPairs(proto, copy);
    PairRemap map(remapPairs_);
    ForEachNode(copy, [&](GameObject& o) {
        for (Component* c : o.componentPtrs_) c->Class().RemapRefs(*c, map);
    });
}

std::unique_ptr<GameObject> Templates::CloneTree(const GameObject& prototypeRoot, bool asPrototype) {
    auto copy = CloneNode(prototypeRoot, asPrototype, nullptr);
    Remap(prototypeRoot, *copy);
    return copy;
}

// Adds `count` copies to a template's pool, in the state a removed copy is left in (no handles).
// The pool gets room for every copy made, so returning one never allocates.
void Templates::FillPool(Entry& entry, int32_t index, size_t count) {
    if (count == 0) return;
    const size_t first = entry.copies.size();
    entry.copies.reserve(first + count);
    for (size_t k = 0; k < count; ++k) {
        auto fresh = CloneNode(*entry.root, false, nullptr);
        fresh->templateIndex_ = index;
        GameObject* raw = fresh.get();
        ForEachNode(*raw, [](GameObject& n) {
            for (Component* c : n.componentPtrs_) World::slots().Release(c->slot_);
            World::slots().Release(n.slot_);
        });
        world_.objects_.Own(std::move(fresh));
        entry.copies.push_back(raw);
        ++entry.made;
    }
    // Slabs hand out their lowest free slots, so a batch can fill holes below earlier ones: by
    // address, the batch's copies (and, made in the same order, their components) go front to back.
    std::sort(entry.copies.begin() + static_cast<std::ptrdiff_t>(first), entry.copies.end(), std::less<>());
    entry.pooledBits.resize((entry.copies.size() + 63) / 64, 0);
    for (size_t i = first; i < entry.copies.size(); ++i) {
        entry.copies[i]->poolIndex_ = static_cast<uint32_t>(i);
        entry.pooledBits[i / 64] |= uint64_t{1} << (i % 64);
    }
    entry.pooled += count;
}

// The first pooled copy at or after the cursor, going round to the front (the pool is not empty).
size_t Templates::NextPooled(const Entry& entry) {
    const size_t words = entry.pooledBits.size();
    size_t w = entry.cursor / 64;
    uint64_t bits = w < words ? entry.pooledBits[w] & (~uint64_t{0} << (entry.cursor % 64)) : 0;
    for (size_t seen = 0; seen <= words; ++seen) {
        if (bits) return w * 64 + static_cast<size_t>(std::countr_zero(bits));
        w = w + 1 < words ? w + 1 : 0;
        bits = entry.pooledBits[w];
    }
    return SIZE_MAX;  // not reached while `pooled` counts the bits
}

Templates::Entry* Templates::EntryOf(TemplateRef t) {
    return Prototype(t) ? &entries_[static_cast<size_t>(t.index())] : nullptr;
}

void Templates::Declare(TemplateRef t, size_t copies) {
    if (Entry* e = EntryOf(t)) e->declared = copies;
}

void Templates::Reserve(TemplateRef t, size_t copies) {
    if (Entry* e = EntryOf(t); e && copies > e->made) FillPool(*e, t.index(), copies - e->made);
}

GameObject* Templates::TakeCopy(TemplateRef t) {
    GameObject* proto = Prototype(t);
    if (!proto) return nullptr;
    Entry& entry = entries_[static_cast<size_t>(t.index())];
    if (entry.pooled == 0) {
        // The copies out reached a new high, past what was declared: make more ahead (doubling up
        // to 8, then half as many again), so a battle that wobbles about its size stops allocating
        // soon after it has reached it.
        const size_t made = entry.made;
        FillPool(entry, t.index(), made == 0 ? 1 : made < 8 ? made : made / 2);
    }
    // A battle much smaller than its pool keeps to the pool's front: going round early, once the
    // cursor is past twice the copies out, keeps the copies in use few and close together.
    if (entry.cursor > 2 * entry.out + kRoundSlack) entry.cursor = 0;
    const size_t at = NextPooled(entry);
    entry.pooledBits[at / 64] &= ~(uint64_t{1} << (at % 64));
    --entry.pooled;
    entry.cursor = at + 1;
    GameObject* root = entry.copies[at];
    entry.mostOut = std::max(entry.mostOut, ++entry.out);
    Refill(*proto, *root);
    Remap(*proto, *root);
    return root;
}

bool Templates::TreeIntact(const GameObject& copy, const GameObject& proto) const {
    const auto& cc = copy.transform_->children();
    const auto& pc = proto.transform_->children();
    if (cc.size() != pc.size() || copy.componentPtrs_.size() != proto.componentPtrs_.size()) return false;
    for (size_t i = 0; i < cc.size(); ++i)
        if (!TreeIntact(cc[i]->gameObject(), pc[i]->gameObject())) return false;
    return true;
}

bool Templates::ReturnCopy(GameObject& root) {
    if (root.copyRoot_ != &root || root.templateIndex_ < 0) return false;
    GameObject* proto = Prototype(TemplateRef(root.templateIndex_, world_.sceneGeneration()));
    if (!proto) return false;
    Entry& entry = entries_[static_cast<size_t>(root.templateIndex_)];
    --entry.out;
    const size_t at = root.poolIndex_;
    if (!TreeIntact(root, *proto)) {
        --entry.made;
        entry.copies[at] = nullptr;  // the world frees it; its place stays out of the pool
        return false;
    }
    ForEachNode(root, [](GameObject& n) {
        n.inScene_ = false;
        for (Component* c : n.componentPtrs_) c->objectInScene_ = false;
    });
    entry.pooledBits[at / 64] |= uint64_t{1} << (at % 64);
    ++entry.pooled;
    return true;
}

void Templates::SceneEnding() {
    for (Entry& e : entries_) {
        size_t& mark = marks_[e.path];
        mark = std::max(mark, e.made);
        e.copies.clear();
        e.pooledBits.clear();
        e.pooled = e.cursor = 0;
        e.made = e.out = e.mostOut = 0;
    }
}

void Templates::FillDeclared() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        size_t want = e.declared;
        if (auto mark = marks_.find(e.path); mark != marks_.end()) want = std::max(want, mark->second);
        if (want > e.made) FillPool(e, static_cast<int32_t>(i), want - e.made);
    }
}

}  // namespace engine
