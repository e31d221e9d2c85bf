#pragma once
// What the scene loader does to a world beyond its public face: building prototype trees and
// template instances, registering templates, and handing finished trees to the scene.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Refs.h"

namespace engine {

class GameObject;
class World;

class SceneAssembly {
  public:
    explicit SceneAssembly(World& world) : world_(world) {}

    // An object that belongs to a prototype tree (not in the scene, never runs).
    std::unique_ptr<GameObject> CreatePrototypeObject(std::string_view name);
    // Registers a loaded tree as a template of the scene being loaded.
    TemplateRef AddPrototype(std::unique_ptr<GameObject> root, std::string path);
    // A standalone copy of a prototype tree (a template instance inside a scene or template).
    std::unique_ptr<GameObject> CloneTree(const GameObject& prototypeRoot, bool asPrototype);
    // Adds a loaded tree to the scene (no Awake yet), then AwakeTree runs Awake in tree order for
    // its active objects once the whole file is read.
    void AdoptSceneRoot(std::unique_ptr<GameObject> root);
    void AwakeTree(GameObject& root);
    // The copies a template's pool holds from scene load (see Templates::Declare), and filling
    // the pools to their declared sizes now.
    void DeclarePool(TemplateRef t, size_t copies);
    void FillPools();
    // Room for `routines` alive at once (or the most this world has had, if more).
    void ReserveRoutines(size_t routines);

  private:
    World& world_;
};

}  // namespace engine
