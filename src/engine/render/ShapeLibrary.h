#pragma once
// The art in use, loaded by name on first use and kept for the life of the library.
//
// A name such as "jets/f86" is the file art/jets/f86.yaml under one of the data roots; the first
// root that has the file wins, which is how `--data DIR` puts its files in front of data/.
// Loading happens while scenes and templates are read, never inside a frame; drawing resolves a
// ShapeId with one array index.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/VectorShape.h"

namespace engine {

// Index of a loaded shape; -1 is "no shape". Matches the id that asset fields (ShapeRef) hold.
struct ShapeId {
    int32_t index = -1;
    constexpr ShapeId() = default;
    constexpr explicit ShapeId(int32_t i) : index(i) {}
    constexpr explicit operator bool() const { return index >= 0; }
    constexpr bool operator==(const ShapeId&) const = default;
};

class ShapeLibrary {
  public:
    // Roots are data folders (each holding art/), searched in order.
    explicit ShapeLibrary(std::vector<std::filesystem::path> roots = {});

    // Changing the roots affects shapes loaded from then on; those already loaded stay.
    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The shape named `name`, loading it on first use. Throws DataError when the name is not a
    // plain relative art name, when no root has the file (the message lists where it looked), or
    // when the file cannot be used (file:line:column and field path).
    ShapeId Load(std::string_view name);
    // Like Load, except that a name no root has (or that is no art name) gives no shape rather
    // than an error, so that a scene loader can report the miss where the name was written. A file
    // that exists but cannot be used still throws.
    ShapeId LoadIfPresent(std::string_view name);
    // The file that Load would read, if any root has it; does not load. Empty for bad names too.
    std::optional<std::filesystem::path> Locate(std::string_view name) const;
    // A shape already loaded or added, without touching the disk; no shape when there is none.
    ShapeId Find(std::string_view name) const;

    // Registers a shape made in code under `name` (replacing a loaded one of that name keeps
    // its id, so ids handed out earlier draw the new art).
    ShapeId Add(std::string_view name, VectorShape shape);

    // Null for an id that is not from this library.
    const VectorShape* Get(ShapeId id) const {
        return id.index >= 0 && static_cast<size_t>(id.index) < shapes_.size() ? shapes_[id.index].get()
                                                                               : nullptr;
    }
    std::string_view Name(ShapeId id) const;
    size_t size() const { return shapes_.size(); }

    // Every art name found under any root's art/ folder, sorted, each once (for validating data).
    std::vector<std::string> ListNames() const;

    // Whether `name` may name an art file: relative, '/'-separated, no "." or ".." parts.
    static bool IsValidName(std::string_view name);

  private:
    std::vector<std::filesystem::path> roots_;
    std::vector<std::unique_ptr<VectorShape>> shapes_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int32_t> byName_;
};

}  // namespace engine
