#pragma once
// The clips of a run, by name. A clip NAME is the file sounds/NAME.yaml in the first data root
// that has it (so `--data DIR`, placed before data/, overlays single sounds). Each clip is
// synthesised once, on first request, and kept for the library's life.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/Clip.h"

namespace engine {

// A clip in one library; the value is also what AssetRef<ClipTag>::id holds. -1: none.
struct ClipId {
    int32_t value = -1;
    explicit operator bool() const { return value >= 0; }
    bool operator==(const ClipId&) const = default;
};

class ClipLibrary {
  public:
    explicit ClipLibrary(std::vector<std::string> dataRoots);

    // The clip NAME: loads and synthesises it the first time. An invalid id when no root has
    // the file (or the name is not a plain relative name); throws DataError naming
    // file:line:column and the field when the file is broken (and again on the next request).
    ClipId Find(std::string_view name);
    // A clip of this library; null for an invalid or foreign id.
    const Clip* Get(ClipId id) const;
    // The file that NAME resolves to, or "" when no root has it.
    std::string PathOf(std::string_view name) const;
    // Every clip name that some root provides, sorted, without duplicates (for validation).
    std::vector<std::string> AvailableNames() const;
    size_t loadedCount() const { return clips_.size(); }
    const std::vector<std::string>& roots() const { return roots_; }

  private:
    std::vector<std::string> roots_;
    std::vector<std::unique_ptr<Clip>> clips_;  // stable addresses: outputs may keep Clip& briefly
    std::unordered_map<std::string, int32_t> byName_;
};

}  // namespace engine
