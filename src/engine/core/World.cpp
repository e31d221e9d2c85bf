/*
 * Keeps the live scene and drives it frame by frame. Objects come in through registration, which
 * hands out order numbers, are then woken, and from there take part in the steps of RunFrame.
 * Destroy only notes a request; ApplyRemovals does the teardown at the end of the frame and either
 * returns a tree to its pool or frees its nodes. Systems are called at fixed points of the frame
 * and of a scene load, in the order they were added. A load asked for during a frame waits until
 * that frame is over.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Format.h"
#include "engine/core/FrameWalks.h"
#include "engine/core/Log.h"
#include "engine/core/TreeWalk.h"

namespace engine {
namespace {
// The live world: the engine's one context pointer, for handle resolution.
World* g_current = nullptr;
// Slack for rounding in the summed game time, so a removal is not held back a frame: one due at
// 2.0 goes when time_ is 1.99999995.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace

// The first world takes the pointer; one made while another holds it leaves it alone.
World::World() : routines_(*this), templates_(*this) {
    if (!g_current) g_current = this;
}

// The scene goes first because its OnDestroy calls run component code, which may still need
// templates, routines and Current().
World::~World() {
    ClearScene();
    templates_.Clear();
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

// Keeps the address of info, not a copy, so info must outlive its use here. A second class of the
// same name replaces the first.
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

// Must not be called from a system's own callback: the loops over systems_ would go on with
// iterators that the erase has invalidated.
void World::RemoveSystem(WorldSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ---------------------------------------------------------------- registration

void World::RetagObject(GameObject& o, NameId oldTag) {
    objects_.Retag(o, oldTag);
}

// The object takes its number before its components: with nextOrder_ at 10 and two components, it
// gets 10 and they get 11 and 12. The removal flags are reset so that a tree coming back from a
// pool starts out live.
void World::RegisterObject(GameObject& o) {
    o.inScene_ = true;
    o.removed_ = false;
    o.removeQueued_ = false;
    o.order_ = nextOrder_++;
    o.createdFrame_ = frame_;
    o.RefreshActive(false);
    objects_.AddObject(o);
    for (Component* c : o.componentPtrs_) RegisterComponent(o, *c);
}

void World::RegisterComponent(GameObject&, Component& c) {
    // Objects and components share one counter, so whatever is made during a frame is numbered at
    // or above frameFirstOrder_.
    slots().SetOrder(c.slot_, nextOrder_++);
    c.removed_ = false;
    objects_.AddComponent(c);
}

// Parents are visited before their children and so get lower numbers. The walk follows transform
// links, which is why the owning pointers can move to the store on the way.
void World::RegisterTree(GameObject& root) {
    ForEachNode(root, [&](GameObject& o) {
        // Trees built outside the scene hand their children over to the world.
        for (auto& child : o.ownedChildren_) objects_.Own(std::move(child));
        o.ownedChildren_.clear();
        RegisterObject(o);
    });
}

// awake_ is set before the call, so a nested walk that reaches this component does not wake it
// twice. An Awake may spawn objects whose own Awake runs inside it, so awakening_ is saved and put
// back; Destroy compares against it.
void World::AwakeComponent(Component& c) {
    if (c.awake_ || c.removed_) return;
    c.awake_ = true;
    GameObject* outer = awakening_;
    awakening_ = &c.gameObject();
    c.Awake();
    awakening_ = outer;
}

void World::AwakeTree(GameObject& root) {
    scratchNodes_.clear();
    ForEachNode(root, [&](GameObject& o) { scratchNodes_.push_back(&o); });
    // Awake may create or change objects; walk a copy.
    std::vector<GameObject*> nodes;
    // Taking the buffer out of the member gives a nested AwakeTree, from an Awake that spawns, a
    // list of its own.
    nodes.swap(scratchNodes_);
    for (GameObject* o : nodes) {
        // Checked at each node's turn, as an earlier Awake may have removed or switched it off.
        // Inactive nodes stay unwoken until ActivateChanged brings them back here.
        if (o->removed_ || !o->activeInHierarchy()) continue;
        // By index with the size read anew, since an Awake may add components and so move the
        // array.
        for (size_t i = 0; i < o->componentPtrs_.size(); ++i) AwakeComponent(*o->componentPtrs_[i]);
    }
    nodes.clear();
    if (scratchNodes_.empty()) scratchNodes_.swap(nodes);
}

// wasActive is the state before the change; if the refreshed state equals it, nothing follows.
// Switching on wakes only components not yet awake. Switching off ends the routines of the whole
// subtree, and switching on again does not restart them.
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
    objects_.Own(std::move(o));
    RegisterObject(*raw);
    return raw;
}

std::unique_ptr<GameObject> World::CreatePrototypeObject(std::string_view name) {
    auto o = std::make_unique<GameObject>(*this, name);
    o->prototype_ = true;
    return o;
}

// Registers without waking: AwakeTree is a separate call, so several roots can be in the scene
// before any Awake looks for them.
void World::AdoptSceneRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    objects_.Own(std::move(root));
    RegisterTree(*raw);
}

// ---------------------------------------------------------------- templates and copies

GameObject* World::Instantiate(TemplateRef t) {
    GameObject* proto = templates_.Prototype(t);
    if (!proto) return nullptr;
    return Instantiate(t, proto->transform_->localPosition_, proto->transform_->localEulerAngles());
}

// The place is set before the tree is registered and woken, so Awake already sees it. The spawn is
// traced before AwakeTree, which puts it ahead of whatever those Awake calls record.
GameObject* World::Instantiate(TemplateRef t, Vec3 position, Vec3 eulerAngles) {
    GameObject* root = templates_.TakeCopy(t);
    if (!root) return nullptr;
    root->transform_->localPosition_ = position;
    root->transform_->StoreLocalEuler(eulerAngles);
    RegisterTree(*root);
    if (trace_) trace_->Record({TraceKind::Spawn, root->name_, templates_.Path(t), {}});
    AwakeTree(*root);
    return root;
}

// ---------------------------------------------------------------- finding

GameObject* World::FindWithTag(NameId tag) const {
    const OrderedList<GameObject>* tagged = objects_.tagged(tag);
    if (!tagged) return nullptr;
    for (GameObject* o : *tagged)
        if (!o->removed_ && o->tag_ == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindWithTag(Names::Find(tag));
}

// "/Canvas/ScoreText" loses its leading slash and splits into "Canvas" and "ScoreText". If several
// roots are named Canvas, one without a match for the rest is passed over and the next is tried.
// "Canvas/" finds the root itself.
GameObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* o : objects_.live())
        if (!o->removed_ && !o->transform_->parent_ && o->name_ == first) {
            if (rest.empty()) return o;
            if (GameObject* c = o->FindChild(rest)) return c;
        }
    return nullptr;
}

// ---------------------------------------------------------------- messages and scheduled calls

void World::SendMessage(GameObject* target, NameId name, const Arg& arg) {
    if (!target || !target->activeInHierarchy()) return;
    if (trace_) {
        // Text is built only while tracing. It stays empty for kinds not listed, and snprintf cuts
        // it at 63 characters.
        char buf[64] = "";
        switch (arg.kind) {
            case Arg::Kind::Int:
                std::snprintf(buf, sizeof buf, "%d", arg.i);
                break;
            case Arg::Kind::Float:
                // A string view need not end in a zero byte, which %s relies on, hence the
                // std::string.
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
    // Two bounds: n keeps components added by a handler from getting this message, and the current
    // size guards against a list that a handler has shortened.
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

// Unlike SendMessage, this does not ask whether the object is active; false means the component
// was already removed.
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
    // The call is stored as the operation's index in the class's table, so the third operation is
    // 2. A negative delay counts as zero: at time 2.0, a delay of 0.5 is due at 2.5 and one of -1
    // at 2.0.
    scheduled_.Add(c, static_cast<int16_t>(op - cls.ops().data()),
                   time_ + static_cast<double>(delay < 0 ? 0 : delay), rate, repeating);
}

// The operation's index in the class, -1 for "" (every operation), or nothing if it has none such.
static bool OpIndex(const Component& c, std::string_view opName, int16_t& index) {
    const ClassInfo& cls = c.Class();
    if (opName.empty()) {
        index = -1;
        return true;
    }
    const OpInfo* op = cls.FindOp(opName);
    if (!op) return false;
    index = static_cast<int16_t>(op - cls.ops().data());
    return true;
}

// A name the class does not have cancels nothing; index is set only when OpIndex returns true.
void World::CancelInvoke(Component& c, std::string_view opName) {
    int16_t index;
    if (OpIndex(c, opName, index)) scheduled_.Cancel(c, index);
}

bool World::IsInvoking(const Component& c, std::string_view opName) const {
    int16_t index;
    return OpIndex(c, opName, index) && scheduled_.IsPending(c, index);
}

// ---------------------------------------------------------------- removal

void World::Destroy(GameObject* o, float delay) {
    if (!o || o->prototype_ || !o->inScene_ || o->removed_) return;
    // Held by slot, not pointer, as the object may be gone before the time comes. removeQueued_
    // stays unset, so a later Destroy without delay still takes effect first.
    if (delay > 0) {
        timedRemovals_.push_back({o->slot_, time_ + static_cast<double>(delay)});
        return;
    }
    // Repeated requests while queued are dropped and do not raise the serial, so removalMark
    // counts an object once.
    if (!o->removeQueued_) {
        o->removeQueued_ = true;
        o->removeOnCreation_ = o == awakening_;
        o->removeSerial_ = ++removalSerial_;
        removalQueue_.push_back(o);
    }
}

// removed_ is set first, so searches and further Destroy calls pass the object over while
// OnDestroy runs. OnDestroy is called only on components that were awake. Each component's slot is
// released after its own OnDestroy, and the object's slot last, so handles to the object still
// resolve during all of those calls.
void World::MarkRemoved(GameObject& o) {
    o.removed_ = true;
    o.RefreshActive(false);
    if (o.inScene_) {
        objects_.ObjectRemoved(o);
    }
    for (Component* c : o.componentPtrs_) {
        if (c->removed_) continue;
        routines_.StopAll(*c);
        if (c->awake_) c->OnDestroy();
        c->removed_ = true;
        if (o.inScene_) objects_.ComponentRemoved(*c);
        slots().Release(c->slot_);
    }
    slots().Release(o.slot_);
}

void World::RemoveTree(GameObject& root) {
    if (root.removed_) return;
    if (trace_) trace_->Record({TraceKind::Removal, root.name_, {}, {}});
    // Children from elsewhere (other copies, scene objects) go as trees of their own.
    for (size_t i = root.children_.size(); i-- > 0;) {
        // Removing one child can run code that takes others out too, so the index may now lie past
        // the end.
        if (i >= root.children_.size()) continue;
        GameObject& child = root.children_[i]->gameObject();
        // A root that belongs to no copy sends each child off as a separate tree. Within a copy,
        // nodes with the same copyRoot_ stay attached, so that the copy can go back to its pool
        // whole.
        if (root.copyRoot_ == nullptr || child.copyRoot_ != root.copyRoot_) {
            child.transform_->SetParent(nullptr, true);
            RemoveTree(child);
        }
    }
    // Own nodes of a copy: mark removed (OnDestroy, routines end, handles go empty).
    ForEachNode(root, [&](GameObject& n) {
        if (!n.removed_) MarkRemoved(n);
    });
    // A surviving parent must not keep a pointer to a root that is about to be pooled or freed.
    if (root.transform_->parent_) {
        auto& sib = root.transform_->parent_->mutableChildren();
        sib.erase(std::remove(sib.begin(), sib.end(), root.transform_.get()), sib.end());
        root.transform_->parent_ = nullptr;
    }
    if (templates_.ReturnCopy(root)) return;
    // Not poolable: free the nodes (children first).
    scratchNodes_.clear();
    ForEachNode(root, [&](GameObject& n) { scratchNodes_.push_back(&n); });
    // Links are cut only once every node is collected, because the walk depends on them.
    for (GameObject* n : scratchNodes_) n->children_.clear(), n->transform_->parent_ = nullptr;
    std::vector<GameObject*> nodes;
    nodes.swap(scratchNodes_);
    pendingFree_.insert(pendingFree_.end(), nodes.begin(), nodes.end());
    nodes.clear();
    scratchNodes_.swap(nodes);
}

void World::ApplyRemovals() {
    if (!timedRemovals_.empty()) {
        // Entries not yet due are moved down in place, in their old order: at time 2.0, dues of
        // 1.0, 3.0 and 1.5 leave just 3.0. Destroy with no delay adds nothing to this list, so the
        // loop is not disturbed.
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
    // The size is read each round: an OnDestroy may ask for more removals, which are appended and
    // handled in this same pass.
    for (size_t i = 0; i < removalQueue_.size(); ++i) {
        GameObject* o = removalQueue_[i];
        // An object that asked for its own removal on creation, in the frame that created it,
        // leaves at the end of its first frame, which then counts for it in full (start,
        // contacts, updates): a zero lifetime is one frame, not none.
        if (!o->removed_ && o->removeOnCreation_ && o->createdFrame_ == frame_ && inFrame_) {
            // An object made in frame 12 is held here at the end of 12, queued again at the end of
            // 13, and then removed because createdFrame_ no longer matches.
            deferredRemovals_.push_back(o->slot_);
            continue;
        }
        o->removeQueued_ = false;
        RemoveTree(*o);
    }
    removalQueue_.clear();
    objects_.Compact();
    // Free after the lists no longer hold them.
    for (GameObject* n : pendingFree_) objects_.Free(*n);
    pendingFree_.clear();
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string_view name) {
    pendingScene_.assign(name);
    sceneRequested_ = true;
}

void World::LoadSceneNow(std::string_view name) {
    // Clearing the scene in mid-frame would free objects that the frame's steps are still walking,
    // so this becomes a request.
    if (inFrame_) {
        LoadScene(name);
        return;
    }
    // Copied because the view may point into text that clearing the scene frees, such as a
    // component's field.
    DoLoadScene(std::string(name));
}

void World::ClearScene() {
    for (WorldSystem* s : systems_) s->SceneUnloading(*this);
    // Roots in creation order; each takes its subtree.
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_.live())
        if (!o->removed_ && !o->transform_->parent_) roots.push_back(o);
    for (GameObject* r : roots)
        if (!r->removed_) {
            ForEachNode(*r, [&](GameObject& n) {
                if (!n.removed_) MarkRemoved(n);
            });
        }
    routines_.StopAllEverywhere();
    // Lists and queues hold plain pointers, so they are emptied before FreeAll frees the nodes.
    // Removals that an OnDestroy asked for above are dropped with them.
    objects_.ClearLists();
    removalQueue_.clear();
    deferredRemovals_.clear();
    timedRemovals_.clear();
    scheduled_.Clear();
    pendingFree_.clear();
    templates_.SceneEnding();
    objects_.FreeAll();
}

// Systems hear of the new scene while it is still empty, and again once the loader and the pools
// are done. Frame number, game time and random state are not reset here, so they run on from scene
// to scene.
void World::DoLoadScene(const std::string& name) {
    if (trace_) trace_->Record({TraceKind::SceneLoad, name, {}, {}});
    ClearScene();
    templates_.Clear();
    // Reloading the same scene also counts, so a kept number tells a fresh load from the old one
    // even when the names are equal.
    ++sceneGeneration_;
    sceneName_ = name;
    for (WorldSystem* s : systems_) s->SceneLoading(*this, name);
    if (sceneLoader_) sceneLoader_(*this, name);
    templates_.FillDeclared();  // pools start at their declared sizes or what earlier scenes made
    for (WorldSystem* s : systems_) s->SceneLoaded(*this);
}

// ---------------------------------------------------------------- the frame

void World::RunFrame() {
    inFrame_ = true;
    // 1. time
    ++frame_;
    // Taken before the frame creates anything: if it is 40, whatever is numbered 40 or higher
    // waits for the next frame's start step.
    frameFirstOrder_ = nextOrder_;
    time_ += static_cast<double>(dt_);
    // 2. input: presses and releases are seen by exactly this frame
    input_ = pendingInput_;
    // Only press and release are cleared; held and the position carry over to the next frame if no
    // new input is set.
    pendingInput_.pointer.pressed = false;
    pendingInput_.pointer.released = false;
    for (WorldSystem* s : systems_) s->Input(*this);

    // 3. start (FrameWalks: each walk is over a snapshot of its list)
    FrameWalks::Start(objects_.pendingStart(), frameFirstOrder_);
    // 4. contacts
    for (WorldSystem* s : systems_) s->Contacts(*this);
    // 5. update
    FrameWalks::Update(objects_.updaters());
    // 6. routines
    routines_.ResumeDue(frame_, time_);
    // 7. late update
    FrameWalks::LateUpdate(objects_.lateUpdaters());
    // 8. scheduled calls
    scheduled_.RunDue(time_, dt_);
    // 9. end of frame
    ApplyRemovals();
    for (WorldSystem* s : systems_) s->EndOfFrame(*this);
    inFrame_ = false;
    if (sceneRequested_) {
        // Flag and name are taken out before loading, so a LoadScene call made during the load
        // stands as a new request, served at the end of the next frame.
        sceneRequested_ = false;
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
}

// FNV-1a style mixing: each byte is xored in, then multiplied, so the order of objects matters.
// Raw bytes of floats go in, and a difference in the last bit, or 0.0 against -0.0, changes the
// result.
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
    for (const GameObject* o : objects_.live()) {
        if (o->removed_ || !o->activeInHierarchy()) continue;
        mix(o->name_.data(), o->name_.size());
        Vec3 p = o->transform_->position();
        float z = o->transform_->rotationZ();
        mix(&p, sizeof p);
        mix(&z, sizeof z);
    }
    return h;
}

}  // namespace engine
