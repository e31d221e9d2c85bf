#pragma once
// The battle's move to the results screen. Singleton: on creation it becomes `instance` when that
// holds no live component (the previous battle's one is gone with its scene).
//   if (auto* flow = game::SceneManager::instance.get()) flow->MoveScene();
//
// MoveScene starts MoveGameOver, which waits 2 seconds (the battle keeps running), adds 1 to the
// saved "Interstitial", and then either shows an interstitial — when the count has reached 3 and
// the mediation service has one ready; the count goes back to 0 and "GameOver" loads when the
// interstitial is closed — or loads "GameOver" at once. Every MoveScene counts once. An
// interstitial that never closes is ended by the ad watchdog (AdServices), which then loads
// "GameOver" all the same.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"

namespace game {

class SceneManager : public engine::Component {
    ENGINE_COMPONENT(SceneManager)
  public:
    static engine::ComponentRef<SceneManager> instance;

    void Awake() override;
    void MoveScene();
    engine::Routine MoveGameOver();
    // Shows an interstitial with InterstitialClosed as its closed handler; called by MoveGameOver
    // only after the service reported one available.
    void InterstitialButtonPressed();
    void InterstitialClosed();  // loads "GameOver"
};

}  // namespace game
