#pragma once
// A whole game without a window: world, store, recorded audio, scripted input, fixed frame time.
// Used by `sortie sim`, by tests and by benchmarks.
//
//   platform::HeadlessGame g({.dataRoots = {fixtures, data}, .registerClasses = game::RegisterGameClasses});
//   g.LoadScene("battle_fixture");
//   g.Step(60);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioOutput.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "platform/headless/InputSink.h"

namespace engine {
class EngineServices;
}  // namespace engine

namespace platform {

class HeadlessGame : public InputSink {
  public:
    struct Options {
        std::vector<std::string> dataRoots;  // first wins; e.g. {tests/fixtures/x, data}
        float dt = 1.0f / 60.0f;
        uint64_t seed = 1;
        std::string storePath;  // empty: memory only
        engine::TraceSink* trace = nullptr;
        std::function<void(engine::World&)> registerClasses;  // the game's classes
        int screenWidth = 1280, screenHeight = 720;
    };
    explicit HeadlessGame(Options options);
    ~HeadlessGame();

    engine::World& world() { return *world_; }
    engine::Store& store() { return *store_; }
    engine::RecordingAudioOutput& audio() { return *audio_; }

    void LoadScene(const std::string& name);  // now
    // Runs frames with the input set below; presses and releases are seen by the next frame only.
    void Step(int frames = 1);

    // Input for the next frame (see InputSink).
    void PointerDown(float x, float y) override;
    void PointerMove(float x, float y) override;
    void PointerUp(float x, float y) override;
    void PointerDownWorld(float x, float y) override;
    void PointerUpWorld(float x, float y) override;
    void SetKey(engine::Key k, bool held) override;
    // The mouse wheel turned by `notches` (away from the player: positive) with the pointer at a pixel.
    void Wheel(float x, float y, float notches);
    bool ClickPath(const std::string& path) override;

  private:
    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Store> store_;
    std::unique_ptr<engine::RecordingAudioOutput> audio_;
    std::unique_ptr<engine::EngineServices> services_;
    engine::InputState next_;
};

}  // namespace platform
