/*
 * Forwards each scene-building step to the world or to its template and routine tables, keeping
 * nothing itself but the world reference. Sizes given to DeclarePool take effect when FillPools
 * runs, so the declarations come first.
 */
#include "engine/core/SceneAssembly.h"

#include "engine/core/World.h"

namespace engine {

std::unique_ptr<GameObject> SceneAssembly::CreatePrototypeObject(std::string_view name) {
    return world_.CreatePrototypeObject(name);
}

TemplateRef SceneAssembly::AddPrototype(std::unique_ptr<GameObject> root, std::string path) {
    return world_.templates_.Add(std::move(root), std::move(path));
}

std::unique_ptr<GameObject> SceneAssembly::CloneTree(const GameObject& prototypeRoot, bool asPrototype) {
    return world_.templates_.CloneTree(prototypeRoot, asPrototype);
}

// Ownership moves to the world here, so a caller that later passes the root to AwakeTree needs its
// own reference beforehand.
void SceneAssembly::AdoptSceneRoot(std::unique_ptr<GameObject> root) {
    world_.AdoptSceneRoot(std::move(root));
}

void SceneAssembly::AwakeTree(GameObject& root) {
    world_.AwakeTree(root);
}

void SceneAssembly::DeclarePool(TemplateRef t, size_t copies) {
    world_.templates_.Declare(t, copies);
}

void SceneAssembly::FillPools() {
    world_.templates_.FillDeclared();
}

void SceneAssembly::ReserveRoutines(size_t routines) {
    world_.routines_.Reserve(routines);
}

}  // namespace engine
