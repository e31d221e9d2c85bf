#pragma once
// The second ad service as the game's components see it: forwards to a real service and makes each
// Show end exactly once with a result. A second result from the service is ignored; a Show made
// while one is still open ends at once as Failed; a Show still open after `timeoutSeconds` (Tick
// time) ends as Failed with a warning in the log, and the service's late result is ignored.
#include <functional>
#include <memory>
#include <string_view>

#include "game/ads/RewardedPlacementService.h"

namespace game {

class GuardedPlacements final : public RewardedPlacementService {
  public:
    GuardedPlacements(RewardedPlacementService& inner, float timeoutSeconds);
    ~GuardedPlacements() override;
    GuardedPlacements(const GuardedPlacements&) = delete;
    GuardedPlacements& operator=(const GuardedPlacements&) = delete;

    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ShowOptions options) override;

    void Tick(double seconds);
    bool showOpen() const;
    void SetTimeout(float seconds) { timeoutSeconds_ = seconds; }

  private:
    struct State;
    RewardedPlacementService& inner_;
    float timeoutSeconds_;
    std::shared_ptr<State> state_;
};

}  // namespace game
