#pragma once
// The game in a window: the world and its services, the saved progress store, sound, fonts, input,
// and the loop that runs them.
//
// The loop, once per display frame:
//   1 events     input (SdlInput), window commands, focus and background changes
//   2 logic      World::RunFrame once for every whole logic step of real time that passed
//                (FrameClock: at most a few per display frame), each with its own input
//   3 draw       the world's draw list (UiSystem::BuildDrawList), the host's items on top, then the
//                pause and debug overlays, drawn by SdlRenderer; presented with vsync when it is on
// Logic time is therefore decoupled from the display's rate, and a run of N logic frames is the
// same on any display.
//
// Pause: no logic frames run and the sound is muted while the player paused (Escape or P), the
// window lost focus, the app went to the background (or was minimised), the host holds the game
// (an ad on screen), or the window is taller than wide (a phone held upright: the game asks to be
// turned and plays on when it is). Going to the background hands the store's changes to its writer at once.
// While paused, presses do not reach the game (the host is still offered them); while the player
// paused, presses and the menu keys go to the pause menu.
//
// Settings: volume, mute, screen shake, fullscreen and vsync come from the player's settings; M and
// F11 change mute and fullscreen, the pause menu (PauseMenu) the volume, mute and screen shake, and
// each change is applied and saved at once. Command-line fullscreen and mute apply to this run
// only. F3 shows the debug overlay. Closing the window while the host has a run under way ends the
// run first (Host::EndRun), as the game's own end would.
//
// Timed runs: with `frames` set the app stops after that many logic frames; with `screenshot` too
// it draws one display frame after the last of them and writes it to that PNG file, with a list of
// the labels it placed beside it (FILE + ".labels.json": text, pixel size, where each label went
// and FontSet's measurement of it), then stops.
//
// The app is the World's service SdlApp (World::GetService<SdlApp>()), so that code in the window
// can reach paused() and SetPaused().
#include <SDL.h>
#include "engine/core/Notices.h"
#include "engine/core/PauseControl.h"
#include "engine/core/SoundControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Haptics.h"
#include "engine/input/SteeringKeys.h"
#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"
#include "engine/store/Store.h"
#include "platform/sdl/DebugOverlay.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/FrameTimes.h"
#include "platform/sdl/NoticeBoard.h"
#include "platform/sdl/PauseMenu.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {
class EngineServices;
}  // namespace engine

namespace platform {

class SdlAudio;
class SdlHaptics;
class SdlWindow;
class Settings;
class TextCache;

class SdlApp : public engine::PauseControl, public engine::SoundControl, public engine::Notices {
  public:
    // What the program around the engine adds to the window (the game's ads, a replay, a trace).
    // Every hook has a default that does nothing.
    class Host {
      public:
        virtual ~Host() = default;
        // Once the world, store and engine services exist and the classes are registered, before
        // the first scene loads.
        virtual void Setup(engine::World&, engine::Store&) {}
        // Before the world goes: undo what Setup installed.
        virtual void Shutdown(engine::World&) {}
        // Offered every press first (output pixels, origin bottom-left): true takes it from the game.
        virtual bool TakePress(float /*x*/, float /*y*/) { return false; }
        // True while the host holds the game (no logic frames, sound muted).
        virtual bool HoldsGame() const { return false; }
        // Once per display frame that is not paused by the player, the window or the background
        // (so also while the host holds the game): real seconds since the last one, output size.
        virtual void Tick(double /*realSeconds*/, int /*outputWidth*/, int /*outputHeight*/) {}
        // Before logic frame `frame` (counted from 1) runs, with the live input it is about to get;
        // may change it (a replay gives its own).
        virtual void FrameInput(uint64_t /*frame*/, engine::World&, engine::InputState& /*input*/) {}
        // After the world's draw list is built; items added here are drawn with it (the list is
        // sorted again afterwards). `view` is the frame's view.
        virtual void Decorate(engine::DrawList&, const engine::Viewport& /*view*/) {}
        // Output pixels at the window's edges that the host's own drawing holds (an ad banner):
        // screen canvases lay out clear of them. Asked once per display frame.
        virtual engine::ScreenInsets ReservedInsets() const { return {}; }
        // Whether a run is under way that the pause menu (Restart, Hangar) or closing the window
        // can end, and ending it as the game's own end would (its score and records kept), then
        // going on as asked. Called between logic frames.
        enum class RunEnd { Restart, Hangar, Quit };
        virtual bool CanEndRun(const engine::World&) const { return false; }
        virtual void EndRun(engine::World&, RunEnd) {}
    };

    struct Options {
        std::vector<std::string> dataRoots;                   // first wins
        std::function<void(engine::World&)> registerClasses;  // the game's classes
        std::string scene;                                    // loaded first
        std::string storePath;                                // "" keeps progress in memory only
        std::string memoryOnlyReason;  // why storePath is "", for the player ("" to say nothing)
        std::string fontFile;          // the font that draws every label
        float dt = 1.0f / 60.0f;       // the logic step
        uint64_t seed = 1;
        int width = 1280, height = 720;  // the window's first size
        bool placed = false;             // and its place (else centred)
        int x = 0, y = 0;
        bool fullscreen = false;  // for this run, on top of the settings
        bool muted = false;       // likewise
        uint64_t frames = 0;      // stop after this many logic frames (0: never)
        std::string screenshot;   // PNG of the display frame after the last one
        bool printTimes = false;  // frame-time summary on stdout at the end
        // Makes the device's own vibration where the platform offers one (a phone's); its pulses go
        // with the game pads' rumble (SdlHaptics). Unset: pads only.
        std::function<std::unique_ptr<engine::Haptics>()> vibration;
    };

    // Opens the window, the audio device and the store (a store that cannot be opened is a
    // std::runtime_error naming it), builds the world and calls host.Setup. `settings` is the
    // player's; it and `host` must outlive the app.
    SdlApp(Options options, Settings& settings, Host& host);
    ~SdlApp();  // host.Shutdown, then the scene, services and store (closed: its last commit waits)
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Loads the first scene and runs until the window closes or the timed run ends. Returns the
    // exit code. Data errors of a scene (DataError) and screenshot failures are thrown.
    int Run();
    // The same loop one display frame at a time, for a host that owns the loop (the browser's
    // animation frames): Begin once, RunDisplayFrame once per display frame until it returns false
    // (the window closed or the timed run ended), then Finish for the exit code. Nothing here
    // waits for the display's period; the caller's loop does.
    void Begin();
    bool RunDisplayFrame();
    int Finish();
    // The app is leaving the screen with no promise of coming back (a hidden browser tab, a locked
    // phone): the store's changes are committed now, presses are let go and the game pauses as if
    // the player had paused it, so that it resumes on a tap that the game does not see.
    void EnterBackground();

    engine::World& world() { return *world_; }
    engine::Store& store() { return *store_; }
    engine::EngineServices& services() { return *services_; }
    const FrameTimes& times() const { return times_; }
    uint64_t logicFrames() const { return logicFrames_; }
    // Where the labels went in the last display frame drawn (output pixels), recorded while
    // SetRecordTexts(true) (and for the screenshot of a timed run): for tests that tap on a label.
    void SetRecordTexts(bool on) { recordTexts_ = on; }
    const std::vector<SdlRenderer::PlacedText>& placedTexts() const;
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }

    // The player's pause (Escape / P). paused() is true for any reason (see above).
    bool paused() const { return pauseReasons_ != 0; }
    bool pausedByPlayer() const override { return (pauseReasons_ & kPlayer) != 0; }
    void SetPaused(bool paused) override;
    // The player's mute (M, the pause menu, a speaker button), saved at once.
    bool soundMuted() const override { return muted_; }
    void SetSoundMuted(bool muted) override;
    // A line at the foot of the window for `seconds` of real time (NoticeBoard: one after another,
    // in the language chosen when drawn). The log's warnings and errors are posted too, while the
    // app lives: with their own notice, or one that says the details are in the log.
    void Post(engine::NoticeText text, float seconds = 6) override;
    // The notice on screen now, written out ("" when none).
    const std::string& NoticeShown();

  private:
    enum : uint32_t { kPlayer = 1, kFocus = 2, kBackground = 4, kHost = 8, kPortrait = 16 };
    void HandleEvent(const SDL_Event& e, SdlInput::Commands& commands);
    void ApplyCommands(const SdlInput::Commands& c);
    void SetPauseReason(uint32_t reason, bool on);
    void UpdateGeometry();
    int RunLogic(int steps);     // returns the frames run
    float DrawFrame(bool last);  // returns the milliseconds spent building the draw list
    void BuildPauseOverlay(const engine::Viewport& view);
    void DrawNotice(const engine::Viewport& view);  // sets overlayView_, the view it is drawn in
    void WriteLabels(const std::string& path) const;
    void ApplySound();
    void ApplyMenu(PauseMenu::Result r);
    bool MenuEvent(const SDL_Event& e);  // true when the pause menu took it

    Options options_;
    Settings& settings_;
    Host& host_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    std::unique_ptr<engine::Store> store_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::EngineServices> services_;
    std::unique_ptr<engine::WorldSystem> commitOnLoad_;
    SdlInput input_;
    FrameClock clock_;
    FrameTimes times_;
    DebugOverlay debug_;
    PauseMenu menu_;
    engine::SteeringKeys steeringKeys_;  // a world service: the bound keys' names
    // Binds the settings' keys to the input and tells the world's texts.
    void ApplyBindings();
    // The settings' language, or the system's preferred one, for the world's texts.
    void ApplyLanguage();
    // A key pressed while the menu waits for one to bind.
    void BindKey(SDL_Scancode code);
    engine::DrawList list_, overlay_;
    engine::Viewport view_;
    engine::Viewport overlayView_;
    uint32_t pauseReasons_ = 0;
    bool muted_ = false;
    bool showDebug_ = false;
    bool menuStickLeaning_ = false;  // the stick leant menuStickWay_ at its last move
    engine::Key menuStickWay_ = engine::Key::Up;
    bool portrait_ = false;  // the window is taller than wide
    bool quit_ = false;
    bool recordTexts_ = false;
    uint64_t logicFrames_ = 0;
    int outputW_ = 1280, outputH_ = 720;
    double startSeconds_ = 0;
    double lastFrameStart_ = 0;

    // The log's warnings and errors become notices from before the constructor's body runs until
    // the members go: the last member, so its sink is taken away first, also when the constructor
    // throws.
    class LogNotices {
      public:
        explicit LogNotices(SdlApp& app);
        ~LogNotices();
        LogNotices(const LogNotices&) = delete;
        LogNotices& operator=(const LogNotices&) = delete;

      private:
        engine::Log::NoticeSink previous_;
    };
    NoticeBoard notices_;
    LogNotices logNotices_{*this};
};

}  // namespace platform
