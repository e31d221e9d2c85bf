/*
 * Ties a UI button to a rewarded placement: Update mirrors the placement's readiness onto the
 * button, a click leads to ShowAd, and the service's answer comes back through HandleShowResult,
 * where only a finished video pays out. Both the click handler and the result callback may run
 * long after they were made, so they hold component references and look the component up each
 * time.
 */
#include "game/ads/VideoAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/ads/AdServices.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
constexpr std::string_view kShownPlacement = "rewardedVideo";
}  // namespace

void VideoAdButton::Start() {
    m_Button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* b = m_Button.get()) {
        // The handler checks the reference on each click, so a click after this component is gone
        // does nothing.
        engine::ComponentRef<VideoAdButton> self(this);
        b->AddListener([self] {
            if (VideoAdButton* v = self.get()) v->ShowAd();
        });
    }
}

void VideoAdButton::Update() {
    if (engine::Button* b = m_Button.get())
        b->interactable = AdServices::Placements(world()).IsReady(placementId);
}

// Readiness is not checked here; by the service's contract a placement that is not ready answers
// Failed through the same callback.
void VideoAdButton::ShowAd() {
    engine::ComponentRef<VideoAdButton> self(this);
    ShowOptions options;
    // The answer may arrive after a scene change has removed this component; it is then dropped
    // and no reward is added.
    options.resultCallback = [self](ShowResult result) {
        if (VideoAdButton* v = self.get()) v->HandleShowResult(result);
    };
    AdServices::Placements(world()).Show(kShownPlacement, std::move(options));
}

void VideoAdButton::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            // The reward goes straight into the saved count in the store; no label is refreshed
            // here.
            AddToSavedInt(world().store(), kKeyDecoration, BonusDecoratiion);
            engine::Log::Info("Video completed - Offer a reward to the player");
            break;
        case ShowResult::Skipped:
            engine::Log::Warning("Video was skipped - Do NOT reward the player", {"notice.videoSkipped"});
            break;
        case ShowResult::Failed:
            engine::Log::Error("Video failed to show", {"notice.videoFailed"});
            break;
    }
}

const engine::ClassInfo& VideoAdButton::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<VideoAdButton>("VideoAdButton")
                                              .Field<&VideoAdButton::placementId>("placementId")
                                              .Op<&VideoAdButton::ShowAd>("ShowAd")
                                              .Build();
    return info;
}

}  // namespace game
