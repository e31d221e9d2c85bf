#pragma once
// The engine's one context: the live scene's objects, the frame, time, random numbers, routines,
// scheduled calls, messages, templates and their pools, and the services (store, input, audio,
// contacts, drawing) that modules plug in. One World lives for the whole program; handles of every
// kind resolve against it.
//
// The frame (RunFrame), in this order:
//   1 time        game time += dt (dt fixed per world; 1/60 s in play)
//   2 input       the input given for this frame becomes visible
//   3 start       Start of every active component not yet started and created before this frame
//   4 contacts    systems' contact step (enter, then stay, both sides)
//   5 update      Update of every active, started component, in creation order
//   6 routines    routines whose wait is over are resumed
//   7 late        LateUpdate, likewise
//   8 scheduled   scheduled calls that are due (zero-delay calls scheduled earlier this frame too)
//   9 end         removals; then a requested scene load
// Drawing (step 10) is the platform's, after RunFrame. Objects created during a frame are updated
// from the next frame on. During a frame the lists the steps walk only grow (removals apply at its
// end), so each step walks its list up to the length it had when the step began: a snapshot.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/OrderedList.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/ScheduledCalls.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/input/InputState.h"

namespace engine {

class Store;

// A module's part in the frame (contacts, drawing, audio...). Called by the world at fixed points.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void Input(World&) {}           // after frame step 2 (the frame's input is visible)
    virtual void Contacts(World&) {}        // frame step 4
    virtual void EndOfFrame(World&) {}      // after removals, before a scene load
    virtual void SceneUnloading(World&) {}  // before the scene's objects go
    virtual void SceneLoading(World&, const std::string&) {}  // cleared, before the new scene's objects
    virtual void SceneLoaded(World&) {}                       // after a scene's objects were created
};

// Reads a scene file into the world (installed by the data module).
using SceneLoaderFn = std::function<void(World&, const std::string& sceneName)>;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world, for handle resolution. Exactly one at a time.
    static World* Current();

    // ---- classes ----
    void RegisterClass(const ClassInfo& info);
    const ClassInfo* FindClass(std::string_view name) const;

    // ---- the frame ----
    void SetFrameTime(float dt) { dt_ = dt; }
    float deltaTime() const { return dt_; }
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }  // number of the frame running (or last run); 0 before any
    void SetInput(const InputState& in) { pendingInput_ = in; }
    const InputState& input() const { return input_; }
    // This frame's pointer is not the game's: pressed, held and released read false (the position
    // stays). For the input step's systems (a widget that keeps its press).
    void HidePointer() { input_.pointer.pressed = input_.pointer.held = input_.pointer.released = false; }
    void RunFrame();

    // ---- objects ----
    // A new empty active object at the root of the scene.
    GameObject* CreateObject(std::string_view name);
    // Spawns a copy of a template at a world position and rotation (z turn, degrees); pooled.
    // Returns null if the template is not valid in this scene.
    GameObject* Instantiate(TemplateRef t, Vec3 position, Vec3 eulerAngles);
    GameObject* Instantiate(TemplateRef t);  // at the template's own position and rotation
    // Removes at the end of the frame whose game time reaches now + delay (0: this frame). An
    // object removing itself from its own Awake (a zero lifetime) lives through its first frame.
    void Destroy(GameObject* object, float delay = 0);
    // Counts removals asked for (Destroy with no delay, or a delay that ran out): a mark taken
    // before some step tells which objects that step asked to remove (removalRequestedSince).
    uint64_t removalMark() const { return removalSerial_; }
    // First active object with the tag, in creation order; null if none.
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* FindWithTag(NameId tag) const;
    // Active or not: "Canvas/ScoreText" from the scene's roots.
    GameObject* FindByPath(std::string_view path) const;
    size_t objectCount() const { return objects_.live().size(); }
    size_t componentCount() const { return objects_.components().size(); }
    // The live components of exactly one class, creation order, for a system that walks that class
    // every frame: TrackClass once (at the system's start), then ComponentsOf.
    void TrackClass(const ClassInfo& cls) { objects_.TrackClass(cls); }
    const OrderedList<Component>* ComponentsOf(const ClassInfo& cls) const { return objects_.ofClass(cls); }
    // Creation order (live).
    const std::vector<GameObject*>& objects() const { return objects_.live().items(); }
    template <class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (Component* c : objects_.components())
            if (!c->removed_) fn(*c);
    }

    // ---- messages and scheduled calls by name ----
    // Runs at once on every component of `target` that has the operation. Inactive: nothing.
    void SendMessage(GameObject* target, NameId name, const Arg& arg = {});
    void SendMessage(GameObject* target, std::string_view name, const Arg& arg = {});
    // Runs one operation of one component by name (buttons, scheduled calls).
    bool CallOperation(Component& c, const OpInfo& op, const Arg& arg);
    void Invoke(Component& c, std::string_view op, float delay, float rate, bool repeating);
    void CancelInvoke(Component& c, std::string_view op);  // "" cancels all of the component's calls
    bool IsInvoking(const Component& c, std::string_view op) const;

    // ---- routines ----
    RoutineScheduler& routines() { return routines_; }

    // ---- scenes and templates ----
    void SetSceneLoader(SceneLoaderFn fn) { sceneLoader_ = std::move(fn); }
    // Asks for a scene load at the end of the frame (the last request of a frame wins).
    void LoadScene(std::string_view name);
    // Loads now (outside a frame: program start, tests).
    void LoadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    uint64_t sceneGeneration() const { return sceneGeneration_; }
    // Removes every object of the scene now (outside a frame).
    void ClearScene();
    // Templates: prototype trees, owned by the world until the next scene load.
    GameObject* Prototype(TemplateRef t) const { return templates_.Prototype(t); }
    TemplateRef FindPrototype(std::string_view path) const { return templates_.Find(path); }
    const std::string& PrototypePath(TemplateRef t) const { return templates_.Path(t); }
    // Makes copies of the template now, out of the frame, until the scene has `copies` of it.
    void ReservePool(TemplateRef t, size_t copies) { templates_.Reserve(t, copies); }
    const Templates& templates() const { return templates_; }

    // ---- services ----
    Random& random() { return random_; }
    Store& store() { return *store_; }
    void SetStore(Store* s) { store_ = s; }  // not owned; must be set before a scene runs
    bool hasStore() const { return store_ != nullptr; }
    void AddSystem(WorldSystem* s) { systems_.push_back(s); }  // not owned
    void RemoveSystem(WorldSystem* s);
    // Asset resolvers by kind ("shape", "clip"): name → id or -1.
    using AssetResolver = std::function<int32_t(std::string_view name)>;
    void SetAssetResolver(std::string kind, AssetResolver fn) { assets_[std::move(kind)] = std::move(fn); }
    int32_t ResolveAsset(std::string_view kind, std::string_view name) const;
    // Data roots, first wins: --data DIR first, then data/.
    std::vector<std::string>& dataRoots() { return dataRoots_; }
    const std::vector<std::string>& dataRoots() const { return dataRoots_; }

    // Collision layer names by index (data/physics.yaml); scene files name layers with them.
    std::vector<std::string>& layerNames() { return layerNames_; }
    const std::vector<std::string>& layerNames() const { return layerNames_; }

    // Screen size in output pixels (for screen-to-world conversion), set by the platform.
    void SetScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Where screen canvases lay out: the screen less these insets (Viewport::CanvasArea).
    void SetScreenInsets(ScreenInsets insets) { screenInsets_ = insets; }
    ScreenInsets screenInsets() const { return screenInsets_; }

    // ---- tracing ----
    void SetTrace(TraceSink* t) { trace_ = t; }
    TraceSink* trace() const { return trace_; }
    void TraceEventNow(TraceKind k, std::string_view object, std::string_view detail = {},
                       std::string_view value = {}) const {
        if (trace_) trace_->Record({k, object, detail, value});
    }

    // Services that modules install (audio output, ad services...): one pointer per type, not owned.
    template <class T>
    void SetService(T* s) {
        services_[&ServiceKey<T>::id] = s;
    }
    template <class T>
    T* GetService() const {
        auto it = services_.find(&ServiceKey<T>::id);
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // True the first time a diagnostic key is seen (warnings said once per world, not per frame).
    bool FirstReport(const std::string& key) { return reported_.insert(key).second; }

    // Handle table (GameObjects and Components own slots in it). One table for the whole process,
    // so a handle kept from an earlier world (a static singleton field) never resolves to something
    // of a later one.
    static SlotTable& slots();

    // A hash of the live state (active objects' names and transforms, time, random state), for
    // replay verification; callers mix in what else they hold (the store).
    uint64_t StateHash() const;

  private:
    template <class T>
    struct ServiceKey {
        static constexpr char id = 0;
    };
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Templates;
    friend class SceneAssembly;
    struct TimedRemoval {
        SlotId object;
        double due;
    };

    // For the scene loader (SceneAssembly).
    std::unique_ptr<GameObject> CreatePrototypeObject(std::string_view name);
    void AdoptSceneRoot(std::unique_ptr<GameObject> root);
    void AwakeTree(GameObject& root);

    void RegisterTree(GameObject& root);
    void RegisterObject(GameObject& o);
    void RegisterComponent(GameObject& o, Component& c);
    void ActivateChanged(GameObject& o, bool wasActive);
    void AwakeComponent(Component& c);
    void QueueRemoval(GameObject& o);
    void ApplyRemovals();
    void RemoveTree(GameObject& root);
    void MarkRemoved(GameObject& o);
    void RetagObject(GameObject& o, NameId oldTag);
    void DoLoadScene(const std::string& name);

    float dt_ = 1.0f / 60.0f;
    double time_ = 0;
    uint64_t frame_ = 0;
    InputState input_, pendingInput_;
    Random random_;
    RoutineScheduler routines_;
    Store* store_ = nullptr;
    std::vector<WorldSystem*> systems_;
    std::unordered_map<std::string, AssetResolver> assets_;
    std::vector<std::string> dataRoots_;
    std::vector<std::string> layerNames_{"default"};
    std::unordered_map<std::string, const ClassInfo*> classes_;
    TraceSink* trace_ = nullptr;
    int screenW_ = 1280, screenH_ = 720;
    ScreenInsets screenInsets_{};

    // Scene state.
    ObjectStore objects_;
    std::unordered_map<const void*, void*> services_;
    std::unordered_set<std::string> reported_;
    std::vector<GameObject*> removalQueue_;
    std::vector<SlotId> deferredRemovals_;  // asked for by an object's own Awake in its creation frame
    GameObject* awakening_ = nullptr;       // whose component's Awake is running
    std::vector<GameObject*> scratchNodes_;
    std::vector<GameObject*> pendingFree_;
    std::vector<TimedRemoval> timedRemovals_;
    uint64_t removalSerial_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t frameFirstOrder_ = 1;  // nextOrder_ when this frame began: what is made in it starts next frame
    Templates templates_;
    ScheduledCalls scheduled_;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneRequested_ = false;
    uint64_t sceneGeneration_ = 1;
    bool inFrame_ = false;
    SceneLoaderFn sceneLoader_;
};

// Frame time and game time, for code that has no component at hand.
inline World& TheWorld() {
    return *World::Current();
}

}  // namespace engine
