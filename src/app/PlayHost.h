#pragma once
// What `sortie` adds to the engine's window: the desktop house ads (drawn over everything, taking
// the presses that land on them, holding the game while a full-screen ad shows), a replay played
// back in the window in place of the player's input (from the command line, or a kept run asked
// for by the game, with a way back drawn over it), the automatic pilot playing in the window, and
// a JSON trace of the run.
#include <memory>
#include <string>
#include <vector>

#include "app/ProgressCopy.h"
#include "engine/core/Log.h"
#include "game/ads/HouseAdService.h"
#include "platform/headless/Replay.h"
#include "platform/sdl/SdlApp.h"

namespace platform {
class RunTrace;
}

namespace game {
class AdServices;
}

namespace sortie {

class ReplayTheater;
class PilotBot;
class RunRecorder;

class PlayHost : public platform::SdlApp::Host {
  public:
    struct Config {
        game::HouseAdService::Settings ads;
        std::string tracePath;                     // "" for no trace
        const platform::Replay* replay = nullptr;  // not owned; outlives the host
        std::string replayFolder;                  // where battles are recorded ("" for nowhere)
        std::string progressCopy;                  // where a cleared progress is kept ("" for nowhere)
        std::string pilot;                         // "bot" or "soak" to let PilotBot play; "" for none
    };
    explicit PlayHost(Config config);
    ~PlayHost() override;

    void Setup(engine::World& world, engine::Store& store) override;
    void Shutdown(engine::World& world) override;
    bool TakePress(float x, float y) override;
    bool HoldsGame() const override;
    void Tick(double realSeconds, int outputWidth, int outputHeight) override;
    void FrameInput(uint64_t frame, engine::World& world, engine::InputState& input) override;
    void Decorate(engine::DrawList& list, const engine::Viewport& view) override;
    // The banner's strip, while a banner shows.
    engine::ScreenInsets ReservedInsets() const override;
    // A battle is a run; ending it goes through the results screen for one frame, which credits it
    // (best score, decorations, the Top 10) exactly as after the craft's destruction, then to the
    // battle again (Restart), the hangar (Hangar) or nowhere (Quit). A replay being played back
    // is not a run of the player's.
    bool CanEndRun(const engine::World& world) const override;
    void EndRun(engine::World& world, RunEnd then) override;

    game::HouseAdService* houseAds() { return house_.get(); }

  private:
    // The strings file's text for `key` in the language now chosen, or the English given.
    std::string Say(const char* key, const char* english) const;
    const engine::Strings* strings_ = nullptr;
    Config config_;
    std::unique_ptr<game::HouseAdService> house_;
    std::unique_ptr<ProgressCopy> progressCopy_;
    std::unique_ptr<game::AdServices> ads_;
    std::unique_ptr<platform::RunTrace> trace_;
    std::unique_ptr<RunRecorder> recorder_;
    std::unique_ptr<ReplayTheater> theater_;
    engine::Rect backRect_{};  // output pixels, origin bottom-left: the way back from a replay
    std::unique_ptr<PilotBot> pilot_;
    std::vector<platform::InputEvent> pilotEvents_;
    engine::InputState replayInput_;
    size_t nextEvent_ = 0;
};

}  // namespace sortie
