#pragma once
// What field readers need from the loader while a scene or template is read: object paths,
// templates, assets, and error reporting with file:line:column and the field path.
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "engine/core/Handle.h"
#include "engine/core/Refs.h"

namespace engine {

class GameObject;

// Thrown for any data file that cannot be used. what() is the whole message:
// "data/scenes/game.yaml:118:9: GameCantrollor.waves[2].spawns[0].spawnObject: no template
// \"enemies/chasr\"".
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // An object by path: absolute within the scene, or relative to the template root while a
    // template is read. Fails (throws DataError) when there is no such object.
    virtual GameObject* ResolveObject(const YAML::Node& at, std::string_view path) = 0;
    virtual TemplateRef ResolveTemplate(const YAML::Node& at, std::string_view path) = 0;
    // An asset of a registered kind ("shape", "clip", ...) by name → its id; fails when missing.
    virtual int32_t ResolveAsset(const YAML::Node& at, std::string_view kind, std::string_view name) = 0;
    // Throws DataError with "file:line:col: <field path>: message".
    [[noreturn]] virtual void Fail(const YAML::Node& at, std::string_view message) = 0;

    // The field path of the value being read ("GameCantrollor.waves[2].spawns[0]").
    std::string fieldPath;
};

// Appends a path element for the lifetime of the scope: FieldScope s(ctx, ".waves"); FieldScope i(ctx, 2).
class FieldScope {
  public:
    FieldScope(LoadContext& ctx, std::string_view element) : ctx_(ctx), size_(ctx.fieldPath.size()) {
        ctx.fieldPath.append(element);
    }
    FieldScope(LoadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.fieldPath.size()) {
        ctx.fieldPath.append("[").append(std::to_string(index)).append("]");
    }
    ~FieldScope() { ctx_.fieldPath.resize(size_); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    LoadContext& ctx_;
    size_t size_;
};

// Maps the slots of a prototype tree to the slots of its copy, for references inside the tree.
class RemapTable {
  public:
    virtual ~RemapTable() = default;
    virtual SlotId Map(SlotId prototypeSlot) const = 0;  // unchanged when not part of the tree
};

}  // namespace engine
