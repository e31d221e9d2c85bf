/*
 * Takes the battle to the results through a delayed routine that either loads "GameOver" itself or
 * leaves that to the interstitial's closed handler. The count that picks between the two lives in
 * the store, so it carries over from one battle scene to the next.
 */
#include "game/screens/SceneManager.h"

#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/ads/AdServices.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

engine::ComponentRef<SceneManager> SceneManager::instance;

namespace {
constexpr float kMoveDelaySeconds = 2;
constexpr int32_t kMovesPerInterstitial = 3;
}  // namespace

void SceneManager::Awake() {
    // A live instance is never replaced, so a second component in the same scene leaves the first
    // in charge.
    if (!instance) instance = this;
}

void SceneManager::MoveScene() {
    StartRoutine(MoveGameOver(), "MoveGameOver");
}

engine::Routine SceneManager::MoveGameOver() {
    co_await engine::WaitSeconds{kMoveDelaySeconds};
    engine::Store& store = world().store();
    AddToSavedInt(store, kKeyInterstitial, 1);
    // The count is tested with >= because it is reset only after a showing: if it reaches 3 while
    // no interstitial is ready, it stays, and the next move makes it 4 and tries again.
    if (store.GetInt(kKeyInterstitial, 0) >= kMovesPerInterstitial &&
        AdServices::Mediation(world()).IsInterstitialAvailable()) {
        InterstitialButtonPressed();
        store.SetInt(kKeyInterstitial, 0);
        co_return;  // the closed handler loads the results
    }
    world().LoadScene("GameOver");
}

// If this component is gone when the interstitial closes, the handler does nothing and loads no
// scene.
void SceneManager::InterstitialButtonPressed() {
    // The service outlives the scene; the handler reaches this component only while it lives.
    engine::ComponentRef<SceneManager> self(this);
    AdServices::Mediation(world()).ShowInterstitial([self] {
        if (SceneManager* s = self.get()) s->InterstitialClosed();
    });
}

void SceneManager::InterstitialClosed() {
    world().LoadScene("GameOver");
}

const engine::ClassInfo& SceneManager::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<SceneManager>("SceneManager")
            .Op<&SceneManager::MoveScene>("MoveScene")
            .Op<&SceneManager::MoveGameOver>("MoveGameOver")
            .Op<&SceneManager::InterstitialButtonPressed>("InterstitialButtonPressed")
            .Op<&SceneManager::InterstitialClosed>("InterstitialClosed")
            .Build();
    return info;
}

}  // namespace game
