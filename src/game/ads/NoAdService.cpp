/*
 * Answers a show request inside the call itself, so the callback has run before the method
 * returns; an empty callback is skipped.
 */
#include "game/ads/NoAdService.h"

namespace game {

void NoAdService::ShowRewardedVideo(std::function<void(bool)> onComplete) {
    if (onComplete) onComplete(false);
}

void NoAdService::ShowInterstitial(std::function<void()> onClosed) {
    if (onClosed) onClosed();
}

void NoAdService::Show(std::string_view, ShowOptions options) {
    if (options.resultCallback) options.resultCallback(ShowResult::Failed);
}

}  // namespace game
