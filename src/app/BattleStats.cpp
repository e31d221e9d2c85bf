/*
 * Turns the world's state after each frame into per-slice totals, then into parallel JSON arrays
 * with one entry per slice. Sample carries the previous frame's shot keys and health between
 * calls, since new shots and lost health show only as differences from the frame before.
 */
#include "app/BattleStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progress/PlayerStatus.h"

namespace sortie {

void BattleStats::Sample(const engine::World& world) {
    if (world.sceneName() != battleScene_) return;
    if (!started_ || world.sceneGeneration() != generation_) {
        // A new battle: the figures restart from its first frame.
        started_ = true;
        generation_ = world.sceneGeneration();
        // The first sampled frame has already advanced the clock, so its own delta is taken off to
        // count it from the battle's start.
        startTime_ = world.time() - world.deltaTime();
        slices_.clear();
        previousShots_.clear();
        haveHealth_ = false;
    }
    // The tiny offset keeps a frame that ends on a boundary in the slice it closes: with 30 s
    // slices, 30.0 s elapsed falls in slice 0 and 30.02 s in slice 1.
    const size_t at = static_cast<size_t>((world.time() - startTime_ - 1e-9) / sliceSeconds_);
    if (slices_.size() <= at) slices_.resize(at + 1);
    Slice& s = slices_[at];
    s.frames += 1;

    shots_.clear();
    const engine::GameObject* player = nullptr;
    for (const engine::GameObject* o : world.objects()) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        if (o->CompareTag("Enemy"))
            s.enemyFrames += 1;
        else if (o->CompareTag("EnemyShot"))
            shots_.push_back(static_cast<uint64_t>(o->slot().index) << 32 | o->slot().generation);
        else if (!player && o->CompareTag("Player"))
            player = o;
    }
    std::sort(shots_.begin(), shots_.end());
    for (uint64_t k : shots_)
        if (!std::binary_search(previousShots_.begin(), previousShots_.end(), k)) s.enemyShots += 1;
    std::swap(shots_, previousShots_);

    const game::PlayerStatus* status = player ? player->GetComponent<game::PlayerStatus>() : nullptr;
    if (!status) {
        haveHealth_ = false;
        return;
    }
    const float hp = status->statusCal.hp;
    // Gains are ignored: health going 100, 80, 90, 85 adds 20 and 5, so 25.
    if (haveHealth_ && hp < lastHealth_) s.damage += lastHealth_ - hp;
    lastHealth_ = hp;
    haveHealth_ = true;
}

nlohmann::ordered_json BattleStats::ToJson() const {
    auto list = [&](auto value) {
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (const Slice& s : slices_) values.push_back(value(s));
        return values;
    };
    return {{"sliceSeconds", sliceSeconds_},
            {"enemiesAlive",
             list([](const Slice& s) { return s.frames ? double(s.enemyFrames) / double(s.frames) : 0.0; })},
            {"enemyShots", list([](const Slice& s) { return s.enemyShots; })},
            {"damage", list([](const Slice& s) { return s.damage; })},
            {"frames", list([](const Slice& s) { return s.frames; })}};
}

}  // namespace sortie
