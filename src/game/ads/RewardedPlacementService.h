#pragma once
// The second ad service as the game calls it: rewarded video placements by id.
//
// Contract: Show ends with exactly one call of the options' result callback — Finished when the
// video was watched to its end, Skipped when the player left it early, Failed when it could not be
// shown (also when the placement was not ready). GuardedPlacements enforces this for the game.
// All calls happen on the game's one thread.
#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

enum class ShowResult : uint8_t { Finished, Skipped, Failed };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class RewardedPlacementService {
  public:
    virtual ~RewardedPlacementService() = default;
    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId, ShowOptions options) = 0;
};

}  // namespace game
