#pragma once
// The results screen ("GameOver"). Before its first frame it reads the run's saved "score" and the
// saved "bestScore", shows both, rewrites "bestScore" only when the run beat it, turns every full
// 100 points of a score of 100 or more into one decoration (lower and negative scores earn none),
// adds them to the saved "decoration" and shows the total and the gain. Labels are drawn then only.
// Every frame in which the key D is held it clears the whole saved progress store. Before the first
// clear of each press, the progress as it was is handed to the world's ProgressKeeper (when there
// is one) to be kept aside, and a notice says how to bring it back.
// HomeMove, ReStart and RankStart load "main", "game" and "Rank".
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Text.h"

namespace game {

class GameScript : public engine::Component {
    ENGINE_COMPONENT(GameScript)
  public:
    engine::ComponentRef<engine::Text> bestScoreText;
    engine::ComponentRef<engine::Text> scoreText;
    engine::ComponentRef<engine::Text> decorationText;
    // Set in Start.
    int32_t bestScore = 0;
    int32_t score = 0;
    int32_t decorationScore = 0;  // decorations earned by this run
    int32_t allDecoration = 0;    // the saved total after adding them

    // Decorations a run's score earns.
    static int32_t DecorationsFor(int32_t score);

    void Start() override;
    void Update() override;
    void HomeMove();
    void ReStart();
    void RankStart();

  private:
    void WriteDecorations();
    void Relabel();
    bool clearing_ = false;  // D was held in the last frame
    uint32_t language_ = 0;  // the strings' generation the labels were written in
};

}  // namespace game
