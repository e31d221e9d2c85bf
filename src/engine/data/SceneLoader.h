#pragma once
// Reads scenes (data/scenes/NAME.yaml) and templates (data/templates/PATH.yaml) into the world.
//
// Object form (scenes list them under `objects:`, a template has one under `root:`):
//   name, tag, active (default true), layer (a name from data/physics.yaml), position, euler, scale,
//   components: [{type: ClassName, fields: {...}}], children: [...]
// An instance of a template instead: {template: PATH, name?, tag?, active?, layer?, position?, euler?,
//   scale?, set: {"[Child/Path/]ClassName.field": value}, children?: [...]}.
// Object paths in fields are from the scene's roots ("Canvas/ScoreText") or, inside a template,
// relative to its root ("Muzzle1"; "" is the root itself).
//
// Pools: a template file may say how many copies every scene that uses it keeps ready from load
// (`pool: 40` beside `root:`), and a scene may set its own figures (`pools: {shots/bullet: 600}`
// beside `objects:`; a template named there is loaded with the scene). The pools are filled after
// the fields are read and before any Awake, so the first spawns take ready copies. A scene may also
// say how many routines run at once at most (`routines: 400`): their tables and frames are made
// ready with the pools.
//
// Everything of a file is created first, then every field is read (so a path may name an object
// later in the file), then the scene's objects are awake in file order. Any problem throws
// DataError naming file:line:column and the field path; unknown types and fields are errors.
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

namespace engine {

class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world_(world) {}

    // Replaces nothing: adds the scene's objects to the (already cleared) world.
    void LoadScene(const std::string& name);
    // The template's prototype in the current scene, loading it on first use.
    TemplateRef LoadTemplate(const std::string& path);

    // The first data root holding `relative`, joined; empty if none.
    static std::string FindFile(const std::vector<std::string>& roots, const std::string& relative);

  private:
    World& world_;
    std::vector<std::string> loading_;  // template paths being read (cycle check)
};

// Makes World::LoadScene read scene files with a SceneLoader.
void InstallSceneLoader(World& world);

// Validates every scene and template under the data roots (each in a cleared scene); returns one
// message per file that cannot be used, empty when all are good.
std::vector<std::string> CheckAllData(World& world);

}  // namespace engine
