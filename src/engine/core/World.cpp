#include "engine/core/World.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The live world: the engine's one context pointer, for handle resolution.
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-7;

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

template <class Fn>
void ForEachNode(GameObject& root, Fn&& fn) {
    fn(root);
    for (Transform* c : root.transform().children()) ForEachNode(c->gameObject(), fn);
}
}  // namespace

World::World() : routines_(*this) {
    if (!g_current) g_current = this;
}

World::~World() {
    ClearScene();
    prototypes_.clear();
    routines_.StopAllEverywhere();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    return g_current;
}

SlotTable& World::slots() {
    static SlotTable table;  // one for the whole process, past any one world
    return table;
}

void World::RegisterClass(const ClassInfo& info) {
    classes_[std::string(info.name())] = &info;
}

const ClassInfo* World::FindClass(std::string_view name) const {
    auto it = classes_.find(std::string(name));
    return it == classes_.end() ? nullptr : it->second;
}

int32_t World::ResolveAsset(std::string_view kind, std::string_view name) const {
    auto it = assets_.find(std::string(kind));
    return it == assets_.end() ? -1 : it->second(name);
}

void World::RemoveSystem(WorldSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ---------------------------------------------------------------- registration

void World::Own(std::unique_ptr<GameObject> o) {
    o->ownedIndex_ = owned_.size();
    owned_.push_back(std::move(o));
}

void World::FreeObject(GameObject& o) {
    size_t i = o.ownedIndex_;
    if (i >= owned_.size() || owned_[i].get() != &o) return;
    if (i != owned_.size() - 1) {
        owned_[i] = std::move(owned_.back());
        owned_[i]->ownedIndex_ = i;
    }
    owned_.pop_back();  // destroys o
}

void World::IndexTag(GameObject& o) {
    uint32_t t = o.tag_.value;
    if (t == 0) return;
    if (tagLists_.size() <= t) tagLists_.resize(t + 1);
    tagLists_[t].Add(&o, o.order_);
}

void World::RetagObject(GameObject& o, NameId oldTag) {
    if (oldTag.value != 0 && oldTag.value < tagLists_.size()) tagLists_[oldTag.value].Erase(o.order_);
    IndexTag(o);
}

void World::RegisterObject(GameObject& o) {
    o.inScene_ = true;
    o.removed_ = false;
    o.removeQueued_ = false;
    o.order_ = nextOrder_++;
    o.createdFrame_ = frame_;
    o.RefreshActive(false);
    live_.Add(&o, o.order_);
    IndexTag(o);
    for (Component* c : o.componentPtrs_) RegisterComponent(o, *c);
}

void World::RegisterComponent(GameObject&, Component& c) {
    c.order_ = nextOrder_++;
    c.createdFrame_ = frame_;
    c.removed_ = false;
    components_.Add(&c, c.order_);
    pendingStart_.Add(&c, c.order_);
    if (c.hooks_ & ClassInfo::kUpdate) updaters_.Add(&c, c.order_);
    if (c.hooks_ & ClassInfo::kLateUpdate) lateUpdaters_.Add(&c, c.order_);
}

void World::RegisterTree(GameObject& root) {
    ForEachNode(root, [&](GameObject& o) {
        // Trees built outside the scene hand their children over to the world.
        for (auto& child : o.ownedChildren_) Own(std::move(child));
        o.ownedChildren_.clear();
        RegisterObject(o);
    });
}

void World::AwakeComponent(Component& c) {
    if (c.awake_ || c.removed_) return;
    c.awake_ = true;
    GameObject* outer = awakening_;
    awakening_ = c.object_;
    c.Awake();
    awakening_ = outer;
}

void World::AwakeTree(GameObject& root) {
    scratchNodes_.clear();
    ForEachNode(root, [&](GameObject& o) { scratchNodes_.push_back(&o); });
    // Awake may create or change objects; walk a copy.
    std::vector<GameObject*> nodes;
    nodes.swap(scratchNodes_);
    for (GameObject* o : nodes) {
        if (o->removed_ || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->componentPtrs_.size(); ++i) AwakeComponent(*o->componentPtrs_[i]);
    }
    nodes.clear();
    if (scratchNodes_.empty()) scratchNodes_.swap(nodes);
}

void World::ActivateChanged(GameObject& o, bool wasActive) {
    if (!o.inScene_) return;
    o.RefreshActive(true);
    bool now = o.activeCached_;
    if (now == wasActive) return;
    if (now) {
        AwakeTree(o);
    } else {
        ForEachNode(o, [&](GameObject& n) {
            for (Component* c : n.componentPtrs_) routines_.StopAll(*c);
        });
    }
}

GameObject* World::CreateObject(std::string_view name) {
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject* raw = o.get();
    Own(std::move(o));
    RegisterObject(*raw);
    return raw;
}

std::unique_ptr<GameObject> World::CreatePrototypeObject(std::string_view name) {
    auto o = std::make_unique<GameObject>(*this, name);
    o->prototype_ = true;
    return o;
}

void World::AdoptSceneRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    Own(std::move(root));
    RegisterTree(*raw);
}

// ---------------------------------------------------------------- templates and copies

TemplateRef World::AddPrototype(std::unique_ptr<GameObject> root, std::string path) {
    ForEachNode(*root, [](GameObject& o) { o.prototype_ = true; });
    PrototypeEntry e;
    e.root = std::move(root);
    e.path = std::move(path);
    prototypes_.push_back(std::move(e));
    return TemplateRef(static_cast<int32_t>(prototypes_.size() - 1), sceneGeneration_);
}

GameObject* World::Prototype(TemplateRef t) const {
    if (t.index() < 0 || static_cast<size_t>(t.index()) >= prototypes_.size() ||
        t.sceneGeneration() != sceneGeneration_)
        return nullptr;
    return prototypes_[static_cast<size_t>(t.index())].root.get();
}

TemplateRef World::FindPrototype(std::string_view path) const {
    for (size_t i = 0; i < prototypes_.size(); ++i)
        if (prototypes_[i].path == path) return TemplateRef(static_cast<int32_t>(i), sceneGeneration_);
    return TemplateRef();
}

const std::string& World::PrototypePath(TemplateRef t) const {
    static const std::string none;
    if (!Prototype(t)) return none;
    return prototypes_[static_cast<size_t>(t.index())].path;
}

// The object's own data (not its identity, place in a tree or components), as a copy starts.
void World::CopyObjectFields(const GameObject& proto, GameObject& to) {
    to.name_ = proto.name_;
    to.tag_ = proto.tag_;
    to.layer_ = proto.layer_;
    to.activeSelf_ = proto.activeSelf_;
    to.transform_.localPosition_ = proto.transform_.localPosition_;
    to.transform_.localEulerAngles_ = proto.transform_.localEulerAngles_;
    to.transform_.localScale_ = proto.transform_.localScale_;
}

std::unique_ptr<GameObject> World::CloneNode(const GameObject& proto, bool asPrototype,
                                             GameObject* copyRoot) {
    auto o = std::make_unique<GameObject>(*this, proto.name_);
    GameObject* raw = o.get();
    if (!copyRoot) copyRoot = raw;
    raw->prototype_ = asPrototype;
    raw->copyRoot_ = asPrototype ? nullptr : copyRoot;
    CopyObjectFields(proto, *raw);
    for (const Component* pc : proto.componentPtrs_) {
        std::unique_ptr<Component> c = pc->Class().Create();
        pc->Class().Copy(*c, *pc);
        c->object_ = raw;
        c->slot_ = slots().Acquire(c.get());
        c->hooks_ = pc->hooks_;
        raw->componentPtrs_.push_back(c.get());
        raw->components_.push_back(std::move(c));
    }
    for (const Transform* pt : proto.transform_.children()) {
        auto child = CloneNode(pt->gameObject(), asPrototype, copyRoot);
        child->transform_.parent_ = &raw->transform_;
        raw->transform_.children_.push_back(&child->transform_);
        raw->ownedChildren_.push_back(std::move(child));
    }
    return o;
}

void World::CollectPairs(const GameObject& proto, const GameObject& copy) {
    remapPairs_.push_back({proto.slot_, copy.slot_});
    for (size_t i = 0; i < proto.componentPtrs_.size() && i < copy.componentPtrs_.size(); ++i)
        remapPairs_.push_back({proto.componentPtrs_[i]->slot_, copy.componentPtrs_[i]->slot_});
    const auto& pc = proto.transform_.children();
    const auto& cc = copy.transform_.children();
    for (size_t i = 0; i < pc.size() && i < cc.size(); ++i)
        CollectPairs(pc[i]->gameObject(), cc[i]->gameObject());
}

void World::RemapTree(GameObject& copy) {
    PairRemap map(remapPairs_);
    ForEachNode(copy, [&](GameObject& o) {
        for (Component* c : o.componentPtrs_) c->Class().RemapRefs(*c, map);
    });
}

std::unique_ptr<GameObject> World::CloneTree(const GameObject& prototypeRoot, bool asPrototype) {
    auto copy = CloneNode(prototypeRoot, asPrototype, nullptr);
    remapPairs_.clear();
    CollectPairs(prototypeRoot, *copy);
    RemapTree(*copy);
    return copy;
}

void World::CopyTree(const GameObject& proto, GameObject& copy) {
    // A pooled copy gets fresh identities and the prototype's current data.
    copy.slot_ = slots().Acquire(&copy);
    CopyObjectFields(proto, copy);
    for (size_t i = 0; i < proto.componentPtrs_.size(); ++i) {
        Component* c = copy.componentPtrs_[i];
        const Component* pc = proto.componentPtrs_[i];
        pc->Class().Copy(*c, *pc);
        c->slot_ = slots().Acquire(c);
        c->awake_ = c->started_ = c->removed_ = false;
    }
    const auto& pc = proto.transform_.children();
    const auto& cc = copy.transform_.children();
    for (size_t i = 0; i < pc.size(); ++i) CopyTree(pc[i]->gameObject(), cc[i]->gameObject());
}

// Adds `count` copies to a template's pool, in the state a removed copy is left in (no handles).
void World::FillPool(PrototypeEntry& entry, int32_t index, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        auto fresh = CloneNode(*entry.root, false, nullptr);
        fresh->templateIndex_ = index;
        GameObject* raw = fresh.get();
        ForEachNode(*raw, [](GameObject& n) {
            for (Component* c : n.componentPtrs_) slots().Release(c->slot_);
            slots().Release(n.slot_);
        });
        Own(std::move(fresh));
        entry.pool.push_back(raw);
        ++entry.made;
    }
}

GameObject* World::Instantiate(TemplateRef t) {
    GameObject* proto = Prototype(t);
    if (!proto) return nullptr;
    return Instantiate(t, proto->transform_.localPosition_, proto->transform_.localEulerAngles_);
}

GameObject* World::Instantiate(TemplateRef t, Vec3 position, Vec3 eulerAngles) {
    GameObject* proto = Prototype(t);
    if (!proto) return nullptr;
    PrototypeEntry& entry = prototypes_[static_cast<size_t>(t.index())];
    if (entry.pool.empty()) {
        // The copies out reached a new high: make more ahead (doubling up to 8, then a quarter as
        // many again), so a battle that wobbles about its size stops allocating once it has reached it.
        const size_t made = entry.made;
        FillPool(entry, t.index(), made == 0 ? 1 : made < 8 ? made : made / 4);
    }
    GameObject* root = entry.pool.back();
    entry.pool.pop_back();
    CopyTree(*proto, *root);
    remapPairs_.clear();
    CollectPairs(*proto, *root);
    RemapTree(*root);
    root->transform_.localPosition_ = position;
    root->transform_.localEulerAngles_ = eulerAngles;
    RegisterTree(*root);
    if (trace_) trace_->Record({TraceKind::Spawn, root->name_, entry.path, {}});
    AwakeTree(*root);
    return root;
}

// ---------------------------------------------------------------- finding

GameObject* World::FindWithTag(NameId tag) const {
    if (tag.value == 0 || tag.value >= tagLists_.size()) return nullptr;
    for (GameObject* o : tagLists_[tag.value])
        if (!o->removed_ && o->tag_ == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindWithTag(Names::Find(tag));
}

GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* o : live_)
        if (!o->removed_ && !o->transform_.parent_ && o->name_ == first) {
            if (rest.empty()) return o;
            if (GameObject* c = o->FindChild(rest)) return c;
        }
    return nullptr;
}

// ---------------------------------------------------------------- messages and scheduled calls

void World::SendMessage(GameObject* target, NameId name, const Arg& arg) {
    if (!target || !target->activeInHierarchy()) return;
    if (trace_) {
        char buf[64] = "";
        switch (arg.kind) {
            case Arg::Kind::Int:
                std::snprintf(buf, sizeof buf, "%d", arg.i);
                break;
            case Arg::Kind::Float:
                std::snprintf(buf, sizeof buf, "%s", std::string(NumberText(arg.f).view()).c_str());
                break;
            case Arg::Kind::Bool:
                std::snprintf(buf, sizeof buf, "%s", arg.b ? "true" : "false");
                break;
            case Arg::Kind::Vec3:
                std::snprintf(buf, sizeof buf, "[%g,%g,%g]", arg.vec.x, arg.vec.y, arg.vec.z);
                break;
            case Arg::Kind::Rect:
                std::snprintf(buf, sizeof buf, "{%g,%g,%g,%g}", arg.rect.x, arg.rect.y, arg.rect.width,
                              arg.rect.height);
                break;
            default:
                break;
        }
        trace_->Record({TraceKind::Message, target->name_, Names::Text(name), buf});
    }
    size_t n = target->componentPtrs_.size();
    for (size_t i = 0; i < n && i < target->componentPtrs_.size(); ++i) {
        Component* c = target->componentPtrs_[i];
        if (c->removed_) continue;
        if (const OpInfo* op = c->Class().FindOp(name)) op->call(c, arg, *op);
    }
}

void World::SendMessage(GameObject* target, std::string_view name, const Arg& arg) {
    NameId id = Names::Find(name);
    if (id.empty()) return;  // no class has such an operation
    SendMessage(target, id, arg);
}

bool World::CallOperation(Component& c, const OpInfo& op, const Arg& arg) {
    if (c.removed_) return false;
    op.call(&c, arg, op);
    return true;
}

void World::Invoke(Component& c, std::string_view opName, float delay, float rate, bool repeating) {
    const ClassInfo& cls = c.Class();
    const OpInfo* op = cls.FindOp(opName);
    if (!op) {
        Log::Warning("Invoke: " + std::string(cls.name()) + " has no operation \"" + std::string(opName) +
                     "\"");
        return;
    }
    Scheduled s;
    s.component = c.slot_;
    s.op = static_cast<int16_t>(op - cls.ops().data());
    s.due = time_ + static_cast<double>(delay < 0 ? 0 : delay);
    s.rate = rate;
    s.repeating = repeating;
    s.cancelled = false;
    s.seq = scheduleSeq_++;
    scheduled_.push_back(s);
}

void World::CancelInvoke(Component& c, std::string_view opName) {
    const ClassInfo& cls = c.Class();
    const OpInfo* op = opName.empty() ? nullptr : cls.FindOp(opName);
    if (!opName.empty() && !op) return;
    int16_t index = op ? static_cast<int16_t>(op - cls.ops().data()) : -1;
    for (auto& s : scheduled_)
        if (s.component == c.slot_ && (index < 0 || s.op == index)) s.cancelled = true;
}

bool World::IsInvoking(const Component& c, std::string_view opName) const {
    const ClassInfo& cls = c.Class();
    const OpInfo* op = opName.empty() ? nullptr : cls.FindOp(opName);
    if (!opName.empty() && !op) return false;
    int16_t index = op ? static_cast<int16_t>(op - cls.ops().data()) : -1;
    for (const auto& s : scheduled_)
        if (!s.cancelled && s.component == c.slot_ && (index < 0 || s.op == index)) return true;
    return false;
}

void World::RunScheduled() {
    uint64_t limit = scheduleSeq_;  // calls scheduled from here on wait for the next frame
    scheduledDue_.clear();
    for (uint32_t i = 0; i < scheduled_.size(); ++i) {
        const Scheduled& s = scheduled_[i];
        if (!s.cancelled && s.seq < limit && s.due <= time_ + kTimeEpsilon) scheduledDue_.push_back(i);
    }
    std::sort(scheduledDue_.begin(), scheduledDue_.end(), [this](uint32_t a, uint32_t b) {
        const Scheduled& x = scheduled_[a];
        const Scheduled& y = scheduled_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (uint32_t i : scheduledDue_) {
        if (scheduled_[i].cancelled) continue;
        auto* c = static_cast<Component*>(slots().Resolve(scheduled_[i].component));
        if (!c || c->removed_) {
            scheduled_[i].cancelled = true;
            continue;
        }
        if (scheduled_[i].repeating) {
            float rate = scheduled_[i].rate;
            scheduled_[i].due = rate > 0 ? scheduled_[i].due + rate : time_ + dt_ * 0.5;
        } else {
            scheduled_[i].cancelled = true;
        }
        const OpInfo& op = c->Class().ops()[static_cast<size_t>(scheduled_[i].op)];
        op.call(c, Arg(), op);
    }
    scheduled_.erase(
        std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.cancelled; }),
        scheduled_.end());
}

// ---------------------------------------------------------------- removal

void World::Destroy(GameObject* o, float delay) {
    if (!o || o->prototype_ || !o->inScene_ || o->removed_) return;
    if (delay > 0) {
        timedRemovals_.push_back({o->slot_, time_ + static_cast<double>(delay)});
        return;
    }
    if (!o->removeQueued_) {
        o->removeQueued_ = true;
        o->removeOnCreation_ = o == awakening_;
        o->removeSerial_ = ++removalSerial_;
        removalQueue_.push_back(o);
    }
}

void World::MarkRemoved(GameObject& o) {
    o.removed_ = true;
    o.RefreshActive(false);
    if (o.inScene_) {
        removedObjects_.push_back(o.order_);
        if (o.tag_.value != 0) removedTags_.push_back({o.tag_.value, o.order_});
    }
    for (Component* c : o.componentPtrs_) {
        if (c->removed_) continue;
        routines_.StopAll(*c);
        if (c->awake_) c->OnDestroy();
        c->removed_ = true;
        if (o.inScene_) removedComponents_.push_back(c->order_);
        slots().Release(c->slot_);
    }
    slots().Release(o.slot_);
}

bool World::TreeIntact(const GameObject& copy, const GameObject& proto) const {
    const auto& cc = copy.transform_.children();
    const auto& pc = proto.transform_.children();
    if (cc.size() != pc.size() || copy.componentPtrs_.size() != proto.componentPtrs_.size()) return false;
    for (size_t i = 0; i < cc.size(); ++i)
        if (!TreeIntact(cc[i]->gameObject(), pc[i]->gameObject())) return false;
    return true;
}

void World::RemoveTree(GameObject& root) {
    if (root.removed_) return;
    if (trace_) trace_->Record({TraceKind::Removal, root.name_, {}, {}});
    // Children from elsewhere (other copies, scene objects) go as trees of their own.
    for (size_t i = root.transform_.children_.size(); i-- > 0;) {
        if (i >= root.transform_.children_.size()) continue;
        GameObject& child = root.transform_.children_[i]->gameObject();
        if (root.copyRoot_ == nullptr || child.copyRoot_ != root.copyRoot_) {
            child.transform_.SetParent(nullptr, true);
            RemoveTree(child);
        }
    }
    GameObject* copyRoot = root.copyRoot_;
    bool isCopyRoot = copyRoot == &root && root.templateIndex_ >= 0;
    // Own nodes of a copy: mark removed (OnDestroy, routines end, handles go empty).
    ForEachNode(root, [&](GameObject& n) {
        if (!n.removed_) MarkRemoved(n);
    });
    if (root.transform_.parent_) {
        auto& sib = root.transform_.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root.transform_), sib.end());
        root.transform_.parent_ = nullptr;
    }
    GameObject* proto = isCopyRoot ? Prototype(TemplateRef(root.templateIndex_, sceneGeneration_)) : nullptr;
    if (proto && TreeIntact(root, *proto)) {
        ForEachNode(root, [](GameObject& n) { n.inScene_ = false; });
        prototypes_[static_cast<size_t>(root.templateIndex_)].pool.push_back(&root);
        return;
    }
    // Not poolable: free the nodes (children first).
    if (proto) --prototypes_[static_cast<size_t>(root.templateIndex_)].made;
    scratchNodes_.clear();
    ForEachNode(root, [&](GameObject& n) { scratchNodes_.push_back(&n); });
    for (GameObject* n : scratchNodes_) n->transform_.children_.clear(), n->transform_.parent_ = nullptr;
    std::vector<GameObject*> nodes;
    nodes.swap(scratchNodes_);
    pendingFree_.insert(pendingFree_.end(), nodes.begin(), nodes.end());
    nodes.clear();
    scratchNodes_.swap(nodes);
}

void World::ApplyRemovals() {
    if (!timedRemovals_.empty()) {
        size_t w = 0;
        for (size_t i = 0; i < timedRemovals_.size(); ++i) {
            TimedRemoval r = timedRemovals_[i];
            if (r.due <= time_ + kTimeEpsilon) {
                if (auto* o = static_cast<GameObject*>(slots().Resolve(r.object))) Destroy(o, 0);
            } else {
                timedRemovals_[w++] = r;
            }
        }
        timedRemovals_.resize(w);
    }
    // Removals held back from the last frame (see below) are due now.
    for (SlotId id : deferredRemovals_)
        if (auto* o = static_cast<GameObject*>(slots().Resolve(id)); o && o->removeQueued_)
            removalQueue_.push_back(o);
    deferredRemovals_.clear();
    for (size_t i = 0; i < removalQueue_.size(); ++i) {
        GameObject* o = removalQueue_[i];
        // An object that asked for its own removal on creation, in the frame that created it,
        // leaves at the end of its first frame, which then counts for it in full (start,
        // contacts, updates): a zero lifetime is one frame, not none.
        if (!o->removed_ && o->removeOnCreation_ && o->createdFrame_ == frame_ && inFrame_) {
            deferredRemovals_.push_back(o->slot_);
            continue;
        }
        o->removeQueued_ = false;
        RemoveTree(*o);
    }
    removalQueue_.clear();
    CompactLists();
    // Free after the lists no longer hold them.
    for (GameObject* n : pendingFree_) FreeObject(*n);
    pendingFree_.clear();
}

void World::CompactLists() {
    if (!removedObjects_.empty()) {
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
        removedComponents_.clear();
    }
    if (!removedTags_.empty()) {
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

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string_view name) {
    pendingScene_.assign(name);
    sceneRequested_ = true;
}

void World::LoadSceneNow(std::string_view name) {
    if (inFrame_) {
        LoadScene(name);
        return;
    }
    DoLoadScene(std::string(name));
}

void World::ClearScene() {
    for (WorldSystem* s : systems_) s->SceneUnloading(*this);
    // Roots in creation order; each takes its subtree.
    std::vector<GameObject*> roots;
    for (GameObject* o : live_)
        if (!o->removed_ && !o->transform_.parent_) roots.push_back(o);
    for (GameObject* r : roots)
        if (!r->removed_) {
            ForEachNode(*r, [&](GameObject& n) {
                if (!n.removed_) MarkRemoved(n);
            });
        }
    routines_.StopAllEverywhere();
    live_.Clear();
    components_.Clear();
    updaters_.Clear();
    lateUpdaters_.Clear();
    pendingStart_.Clear();
    tagLists_.clear();
    removedObjects_.clear();
    removedComponents_.clear();
    removedTags_.clear();
    removalQueue_.clear();
    deferredRemovals_.clear();
    timedRemovals_.clear();
    scheduled_.clear();
    pendingFree_.clear();
    for (auto& e : prototypes_) {
        size_t& mark = poolMarks_[e.path];
        mark = std::max(mark, e.made);
        e.pool.clear();
        e.made = 0;
    }
    // Break parent links before freeing so no destructor walks a freed parent.
    for (auto& o : owned_) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    owned_.clear();
}

void World::DoLoadScene(const std::string& name) {
    if (trace_) trace_->Record({TraceKind::SceneLoad, name, {}, {}});
    ClearScene();
    prototypes_.clear();
    ++sceneGeneration_;
    sceneName_ = name;
    for (WorldSystem* s : systems_) s->SceneLoading(*this, name);
    if (sceneLoader_) sceneLoader_(*this, name);
    // Pools start at the most copies of each template that an earlier run of a scene had out.
    for (size_t i = 0; i < prototypes_.size(); ++i) {
        PrototypeEntry& e = prototypes_[i];
        auto mark = poolMarks_.find(e.path);
        if (mark != poolMarks_.end() && mark->second > e.made)
            FillPool(e, static_cast<int32_t>(i), mark->second - e.made);
    }
    for (WorldSystem* s : systems_) s->SceneLoaded(*this);
}

// ---------------------------------------------------------------- the frame

void World::RunFrame() {
    inFrame_ = true;
    // 1. time
    ++frame_;
    time_ += static_cast<double>(dt_);
    // 2. input: presses and releases are seen by exactly this frame
    input_ = pendingInput_;
    pendingInput_.pointer.pressed = false;
    pendingInput_.pointer.released = false;
    for (WorldSystem* s : systems_) s->Input(*this);

    // 3. start. The lists below only grow during the frame (removals apply at its end), so walking
    // each up to its length at the start of the step is walking a snapshot.
    for (size_t i = 0, n = pendingStart_.size(); i < n; ++i) {
        Component* c = pendingStart_[i];
        if (c->removed_ || c->started_ || c->createdFrame_ >= frame_ || !c->objectActive_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.EraseIf([](const Component* c) { return c->started_; });
    // 4. contacts
    for (WorldSystem* s : systems_) s->Contacts(*this);
    // 5. update
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->Update();
    }
    // 6. routines
    routines_.ResumeDue(frame_, time_);
    // 7. late update
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->LateUpdate();
    }
    // 8. scheduled calls
    RunScheduled();
    // 9. end of frame
    ApplyRemovals();
    for (WorldSystem* s : systems_) s->EndOfFrame(*this);
    inFrame_ = false;
    if (sceneRequested_) {
        sceneRequested_ = false;
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
}

uint64_t World::StateHash() const {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    mix(&frame_, sizeof frame_);
    mix(&time_, sizeof time_);
    uint64_t rs = random_.state();
    mix(&rs, sizeof rs);
    for (const GameObject* o : live_) {
        if (o->removed_ || !o->activeInHierarchy()) continue;
        mix(o->name_.data(), o->name_.size());
        Vec3 p = o->transform_.position();
        float z = o->transform_.rotationZ();
        mix(&p, sizeof p);
        mix(&z, sizeof z);
    }
    return h;
}

}  // namespace engine
