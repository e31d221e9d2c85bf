/*
 * Lets one placement request through to the inner service at a time and gives it an id. The
 * service's answer and the Tick timeout both go through State::End, which accepts only the id
 * still open, so whichever comes first ends the request and the other finds nothing to end. The
 * state sits behind a shared pointer because a service may hold the forwarded callback longer than
 * the guard lives.
 */
#include "game/ads/GuardedPlacements.h"

#include <utility>

#include "engine/core/Log.h"

namespace game {

struct GuardedPlacements::State {
    uint64_t nextId = 1;
    uint64_t openId = 0;
    double waited = 0;
    std::function<void(ShowResult)> result;

    void End(uint64_t id, ShowResult r) {
        // Id 0 stands for no open request; ids are handed out from 1, so a late answer to request
        // 1 cannot end request 2.
        if (id == 0 || id != openId) return;
        openId = 0;
        // The request is closed and its callback moved out before the call, so the callback may
        // start a new Show.
        auto cb = std::move(result);
        result = nullptr;
        if (cb) cb(r);
    }
};

GuardedPlacements::GuardedPlacements(RewardedPlacementService& inner, float timeoutSeconds)
    : inner_(inner), timeoutSeconds_(timeoutSeconds), state_(std::make_shared<State>()) {}

GuardedPlacements::~GuardedPlacements() = default;

bool GuardedPlacements::IsReady(std::string_view placementId) const {
    return !showOpen() && inner_.IsReady(placementId);
}

bool GuardedPlacements::showOpen() const {
    return state_->openId != 0;
}

void GuardedPlacements::Show(std::string_view placementId, ShowOptions options) {
    State& s = *state_;
    if (s.openId != 0) {
        engine::Log::Warning("ads: a placement is already showing; the new request fails",
                             {"notice.adFailed"});
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    const uint64_t id = s.nextId++;
    s.openId = id;
    s.waited = 0;
    s.result = std::move(options.resultCallback);
    std::weak_ptr<State> weak = state_;
    ShowOptions forwarded;
    forwarded.resultCallback = [weak, id](ShowResult r) {
        if (auto st = weak.lock()) st->End(id, r);
    };
    inner_.Show(placementId, std::move(forwarded));
}

void GuardedPlacements::Tick(double seconds) {
    // This local copy keeps the state alive even if the callback run by End destroys the guard.
    std::shared_ptr<State> s = state_;
    if (s->openId == 0) return;
    s->waited += seconds;
    if (s->waited >= timeoutSeconds_) {
        engine::Log::Warning("ads: the placement gave no result in time; counted as failed",
                             {"notice.adFailed"});
        s->End(s->openId, ShowResult::Failed);
    }
}

}  // namespace game
