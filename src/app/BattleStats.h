#pragma once
// Pressure figures of a headless battle for the balance report: per slice of battle time (30 s by
// default), the mean number of enemies alive, the enemy shots fired and the health the player
// lost. Sampled after every frame of the battle scene; other scenes are not counted.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace sortie {

class BattleStats {
  public:
    struct Slice {
        uint64_t frames = 0;
        uint64_t enemyFrames = 0;  // enemies alive, summed over the slice's frames
        uint32_t enemyShots = 0;   // enemy shots that appeared in the slice
        double damage = 0;         // health lost
    };

    explicit BattleStats(double sliceSeconds = 30.0, const char* battleScene = "game")
        : sliceSeconds_(sliceSeconds), battleScene_(battleScene) {}

    void Sample(const engine::World& world);
    const std::vector<Slice>& slices() const { return slices_; }
    double sliceSeconds() const { return sliceSeconds_; }
    // {"sliceSeconds": s, "enemiesAlive": [...], "enemyShots": [...], "damage": [...], "frames": [...]}
    nlohmann::ordered_json ToJson() const;

  private:
    double sliceSeconds_;
    const char* battleScene_;
    bool started_ = false;
    double startTime_ = 0;
    uint64_t generation_ = 0;
    float lastHealth_ = 0;
    bool haveHealth_ = false;
    std::vector<uint64_t> shots_, previousShots_;  // slot keys of the enemy shots alive, sorted
    std::vector<Slice> slices_;
};

}  // namespace sortie
