#pragma once
// The live scene's templates: prototype trees (loaded once per scene; never in the scene, never
// run), copies of them, and the pools of removed copies. Held by the World.
//
// A copy takes its components' data by each class's copy assignment, then every reference into the
// prototype tree is remapped to the copy. A removed copy whose tree still has the template's shape
// goes back to the pool; the next copy re-takes the prototype's current values with fresh handles.
// The pool hands its copies out in address order, going round: a copy taken lies after the one
// taken before it (until the round starts again), so the frame's walks, which go in the order copies
// entered the scene, also go through the slabs front to back.
// A pool starts a scene holding the copies its template declares (the template file's `pool`, or the
// scene's `pools` entry for it) or, if more, as many as an earlier scene made of it. A pool that runs
// dry grows ahead of the need, so a steady scene spawns without allocating.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Refs.h"

namespace engine {

class GameObject;
class World;

class Templates {
  public:
    explicit Templates(World& world) : world_(world) {}
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    TemplateRef Add(std::unique_ptr<GameObject> root, std::string path);
    GameObject* Prototype(TemplateRef t) const;  // null unless valid in this scene
    TemplateRef Find(std::string_view path) const;
    const std::string& Path(TemplateRef t) const;  // "" for an invalid reference

    // A copy of the template, not yet in the scene, owned by the world: from the pool, else made.
    // Null if the template is not valid in this scene.
    GameObject* TakeCopy(TemplateRef t);
    // A removed tree's root: true if it was a copy whose tree still has its template's shape and
    // went back to the pool; false if the world is to free it.
    bool ReturnCopy(GameObject& root);
    // A standalone copy of a prototype tree (the loader's template instances).
    std::unique_ptr<GameObject> CloneTree(const GameObject& prototypeRoot, bool asPrototype);

    // The copies the template's pool is to hold from scene load (the scene's figure replaces the
    // template file's). Takes effect at FillDeclared.
    void Declare(TemplateRef t, size_t copies);
    // Makes copies now until the scene has `copies` of the template, out or pooled.
    void Reserve(TemplateRef t, size_t copies);

    // The scene is going: pools are forgotten (the world frees their copies); the most copies of
    // each template are remembered by path.
    void SceneEnding();
    // Before a new scene: the prototypes go.
    void Clear() { entries_.clear(); }
    // While and after a scene loads: each pool filled to its declared size or to what earlier
    // scenes made of its template, whichever is more.
    void FillDeclared();

    // A template's pool as it stands: for choosing the declared sizes (`sortie sim --summary`, the
    // benchmarks).
    struct PoolFigures {
        std::string_view path;
        size_t declared = 0;  // copies declared for this scene
        size_t made = 0;      // copies in this scene, out or pooled
        size_t out = 0;       // in the scene now
        size_t mostOut = 0;   // most in the scene at once since it loaded
    };
    template <class Fn>
    void ForEachPool(Fn&& fn) const {
        for (const Entry& e : entries_) fn(PoolFigures{e.path, e.declared, e.made, e.out, e.mostOut});
    }

  private:
    struct Entry {
        std::unique_ptr<GameObject> root;
        std::string path;
        // Every copy made in this scene, by address within each batch made (null once freed), and
        // which of them are pooled (ready for reuse, their trees attached): bit i for copies[i].
        std::vector<GameObject*> copies;
        std::vector<uint64_t> pooledBits;
        size_t pooled = 0;
        size_t cursor = 0;  // the next copy handed out is the first pooled one from here on, going round
        size_t made = 0;    // copies in this scene, out or pooled
        size_t declared = 0;
        size_t out = 0, mostOut = 0;
    };

    // The one place that copies an object's own data (not its identity, tree or components).
    static void CopyObjectFields(const GameObject& proto, GameObject& to);
    std::unique_ptr<GameObject> CloneNode(const GameObject& proto, bool asPrototype, GameObject* copyRoot);
    void Refill(const GameObject& proto, GameObject& copy);
    void Remap(const GameObject& proto, GameObject& copy);
    void CollectPairs(const GameObject& proto, const GameObject& copy);
    bool TreeIntact(const GameObject& copy, const GameObject& proto) const;
    void FillPool(Entry& entry, int32_t index, size_t count);
    static size_t NextPooled(const Entry& entry);
    Entry* EntryOf(TemplateRef t);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<std::pair<SlotId, SlotId>> remapPairs_;  // prototype slot → copy slot, in tree order
    // The most copies of a template (by path) made in one scene so far.
    std::unordered_map<std::string, size_t> marks_;
};

}  // namespace engine
