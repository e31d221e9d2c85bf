#pragma once
// The collision layers and which of them meet, read from data/physics.yaml:
//
//   layers: [default, player, enemy, ...]   # names; a layer's index is its place in the list (0..31)
//   meets:                                  # pairs of layers whose colliders meet; all others never do
//     - [playerShot, enemy]
//     - [zone, cloud]
//   cellSize: auto                          # optional: grid cell edge in world units, or auto
//
// A layer may meet itself ([a, a]). Every failure throws DataError "file:line:column: message"
// (line and column 1-based, pointing at the offending node; 0:0 when the file cannot be read).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContactWorld;

class PhysicsConfig {
  public:
    static constexpr int kMaxLayers = 32;

    // A config with the one layer "default", meeting nothing.
    PhysicsConfig();

    static PhysicsConfig LoadFile(const std::string& path);
    // `fileName` is used in error messages only.
    static PhysicsConfig Parse(std::string_view text, const std::string& fileName);

    int LayerCount() const { return static_cast<int>(names_.size()); }
    const std::string& LayerName(int index) const { return names_.at(static_cast<size_t>(index)); }
    int LayerIndex(std::string_view name) const;  // -1 when there is no such layer
    bool Meet(int a, int b) const;                // false for indices outside the table
    float cellSize() const { return cellSize_; }  // 0 = automatic

    // Sets every pair of the world's 32 layers (met or not) and its cell size.
    void ApplyTo(ContactWorld& world) const;

  private:
    std::vector<std::string> names_;
    uint32_t meets_[kMaxLayers] = {};
    float cellSize_ = 0;
};

}  // namespace engine
