/*
 * Runs the game in an SDL window: sets up window, sound, store and world, then repeats display
 * frames until a quit or the end of a timed run. A display frame takes the events, applies
 * commands, runs the logic frames that are due, ticks host and store, draws and presents. Begin
 * must come before RunDisplayFrame, since it loads the scene and sets the start times; Run calls
 * both, then Finish. Pauses are bits in pauseReasons_, so several can hold together and play goes
 * on when the last is gone.
 */
#include "platform/sdl/SdlApp.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/EngineServices.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/Settings.h"
#include "platform/sdl/TextCache.h"

namespace platform {
using engine::Camera;
using engine::Color;
using engine::DrawLayer;
using engine::EngineServices;
using engine::Haptics;
using engine::InputState;
using engine::Log;
using engine::LogLevel;
using engine::LogLevelName;
using engine::Notices;
using engine::NoticeText;
using engine::PauseControl;
using engine::Rect;
using engine::SoundControl;
using engine::SteeringKeys;
using engine::Store;
using engine::Strings;
using engine::TextAlign;
using engine::TraceKind;
using engine::Vec2;
using engine::Viewport;
using engine::World;
using engine::WorldSystem;
namespace {

// A clear sky for scenes without a camera.
constexpr Color kDefaultSky{0.35f, 0.62f, 0.86f, 1};

// The counter starts at no fixed point, so only differences between two results mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Every scene load hands the store's changes to its writer (the saved-progress contract).
class CommitOnSceneLoad : public WorldSystem {
  public:
    explicit CommitOnSceneLoad(Store& store) : store_(store) {}
    void SceneLoaded(World&) override { store_.CommitSoon(); }

  private:
    // Not owned; the app's destructor takes this system out of the world before it closes the
    // store.
    Store& store_;
};

void SaveSettings(Settings& s) {
    std::string error;
    // A failed save is logged with a notice for the player and play goes on; callers get no result
    // to check.
    if (!s.Save(&error)) Log::Warning("settings not saved: " + error, {"notice.settingsNotSaved"});
}

}  // namespace

// The order matters: the text cache and the renderer need the window's renderer, the engine
// services need the world and the sound, and the host is set up once the services are registered.
SdlApp::SdlApp(Options options, Settings& settings, Host& host)
    : options_(std::move(options)), settings_(settings), host_(host), clock_(options_.dt) {
    const Settings::Values& v = settings_.values();
    // Pads are optional: without the subsystem the game plays by touch, mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("game pads are not available: ") + SDL_GetError(), {"notice.noPads"});
    window_ = std::make_unique<SdlWindow>(SdlWindow::Options{"Sortie", options_.width, options_.height,
                                                             options_.placed, options_.x, options_.y,
                                                             options_.fullscreen || v.fullscreen, v.vsync});
    text_ = std::make_unique<TextCache>(window_->renderer(), options_.fontFile);
    renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), *text_);
    audio_ = std::make_unique<SdlAudio>();
    audio_->SetMasterVolume(v.volume);
    // The option mutes this run without being written to the settings here.
    muted_ = v.muted || options_.muted;

    store_ = std::make_unique<Store>();
    store_->OpenForPlay(options_.storePath, options_.memoryOnlyReason);
    world_ = std::make_unique<World>();
    world_->dataRoots() = options_.dataRoots;
    world_->SetFrameTime(options_.dt);
    world_->random().Seed(options_.seed);
    world_->SetStore(store_.get());
    // Reaches the window, the input, the world and the host, and through a change of pause reasons
    // the sound, so it cannot move above them. The host is thus asked for its insets before its
    // Setup runs.
    UpdateGeometry();
    services_ = std::make_unique<EngineServices>(*world_, audio_.get());
    services_->ui()->SetScreenShake(v.screenShake);
    ApplyLanguage();
    if (options_.registerClasses) options_.registerClasses(*world_);
    commitOnLoad_ = std::make_unique<CommitOnSceneLoad>(*store_);
    world_->AddSystem(commitOnLoad_.get());
    world_->SetService<SdlApp>(this);
    world_->SetService<PauseControl>(this);
    // The vibration option is a function and may be empty; the haptics are then built with a null.
    haptics_ = std::make_unique<SdlHaptics>(options_.vibration ? options_.vibration() : nullptr);
    world_->SetService<Haptics>(haptics_.get());
    world_->SetService<SoundControl>(this);
    world_->SetService<Notices>(this);
    world_->SetService<SteeringKeys>(&steeringKeys_);
    // Both callbacks keep `this` and look up host_ and services_ when called, so the app must stay
    // at one address while input_ uses them.
    input_.SetPressFilter([this](float x, float y) { return host_.TakePress(x, y); });
    input_.SetWidgetTest([this](float x, float y) { return services_->ui()->WidgetAt({x, y}) != nullptr; });
    ApplyBindings();
    host_.Setup(*world_, *store_);
    // Brings muted_ to the sound. Before this, only a change of pause reasons would have done so.
    ApplySound();
}

void SdlApp::ApplyLanguage() {
    Strings& strings = services_->strings();
    // Stays English when neither the settings nor the system names a language.
    Strings::Language language = Strings::Language::English;
    if (const std::string& chosen = settings_.values().language; !chosen.empty()) {
        Strings::FromCode(chosen, &language);
    } else if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The first language the system prefers.
        if (locales[0].language) language = Strings::ForLocale(locales[0].language);
        // SDL hands over the list as one block, so a single free releases the names in it too;
        // they must not be used after this.
        SDL_free(locales);
    }
    strings.SetLanguage(language);
}

// Sends the chosen keys to two places: as scancodes to input_, and as names to steeringKeys_,
// which the world offers as a service.
void SdlApp::ApplyBindings() {
    const Settings::Values& v = settings_.values();
    SdlInput::Bindings b;
    // The settings hold names SDL knows (checked as they were read or chosen).
    b.turnLeft = SDL_GetScancodeFromName(v.keyTurnLeft.c_str());
    b.turnRight = SDL_GetScancodeFromName(v.keyTurnRight.c_str());
    b.fly = SDL_GetScancodeFromName(v.keyFly.c_str());
    input_.SetBindings(b);
    steeringKeys_.turnLeft = v.keyTurnLeft;
    steeringKeys_.turnRight = v.keyTurnRight;
    steeringKeys_.fly = v.keyFly;
    // Goes up on each call, so a reader of the service can tell that the names were set again
    // without comparing them.
    ++steeringKeys_.changes;
}

// Takes the key pressed while a binding row waits. MenuEvent calls it only in that state, so row
// is not None here.
void SdlApp::BindKey(SDL_Scancode code) {
    using A = PauseMenu::Action;
    const A row = menu_.waitingForKey();
    if (code == SDL_SCANCODE_ESCAPE) {  // keeps the key it had
        menu_.WaitForKey(A::None);
        return;
    }
    if (!SdlInput::Bindable(code)) {
        // The row goes on waiting after this, so the player can press another key at once.
        Post({"notice.keyTaken", {{"key", SDL_GetScancodeName(code)}}});
        return;
    }
    const Settings::Values& v = settings_.values();
    std::string keys[3] = {v.keyTurnLeft, v.keyTurnRight, v.keyFly};
    // Any row other than the two turns counts as the fly row.
    const int slot = row == A::BindTurnLeft ? 0 : row == A::BindTurnRight ? 1 : 2;
    const std::string name = SDL_GetScancodeName(code);
    // A key another action had changes places with this one's.
    for (std::string& k : keys)
        if (k == name) k = keys[slot];
    // Written after the loop, which still needs the old name. With Q, E and W, pressing W for turn
    // left first puts Q in the fly slot, and this gives W, E, Q. Pressing the key it already had
    // changes nothing.
    keys[slot] = name;
    settings_.SetKeys(keys[0], keys[1], keys[2]);
    SaveSettings(settings_);
    ApplyBindings();
    menu_.WaitForKey(A::None);
}

SdlApp::~SdlApp() {
    // The window opens where the player left it next time (not after timed runs, which are tests).
    if (!options_.frames && !window_->fullscreen()) {
        // Skipped in fullscreen too, where these figures would replace the place and size of the
        // normal window.
        int x = 0, y = 0, w = 0, h = 0;
        window_->Position(&x, &y);
        window_->WindowSize(&w, &h);
        settings_.SetWindow(x, y, w, h);
        SaveSettings(settings_);
    }
    // The host shuts down first, while the scene and the services are still there.
    host_.Shutdown(*world_);
    world_->ClearScene();
    // The world gives up its pointers before the objects behind them are destroyed.
    world_->SetService<SdlApp>(nullptr);
    world_->SetService<PauseControl>(nullptr);
    world_->SetService<Haptics>(nullptr);
    world_->SetService<SoundControl>(nullptr);
    world_->SetService<Notices>(nullptr);
    world_->SetService<SteeringKeys>(nullptr);
    world_->RemoveSystem(commitOnLoad_.get());
    // The services were built on the world and the sound, so they go before both.
    services_.reset();
    // Closed after the host's shutdown and the end of the scene, so that anything they still store
    // comes before it.
    store_->Close();
    world_.reset();
    haptics_.reset();
    audio_.reset();
    renderer_.reset();
    text_.reset();  // its textures go before the renderer
    window_.reset();
}

// While this object lives, notices from the log go to the app's foot line. The sink it replaces is
// kept and put back by the destructor, so nested ones must end in reverse order, and the app must
// outlive this object.
SdlApp::LogNotices::LogNotices(SdlApp& app)
    : previous_(Log::SetNoticeSink([&app](LogLevel, std::string_view, const NoticeText* notice) {
          // A log line without a notice of its own shows a general one that points to the log.
          app.Post(notice ? *notice : NoticeText("notice.seeLog"));
      })) {}

SdlApp::LogNotices::~LogNotices() {
    Log::SetNoticeSink(std::move(previous_));
}

void SdlApp::Post(NoticeText text, float seconds) {
    notices_.Post(std::move(text), seconds);
}

const std::string& SdlApp::NoticeShown() {
    // Asking for the line also moves the board on: it starts the time of a notice not shown yet
    // and drops one whose time is over.
    return notices_.Line(Seconds(), services_->strings());
}

void SdlApp::DrawNotice(const Viewport& view) {
    const std::string& line = NoticeShown();
    if (line.empty()) return;
    Viewport canvas = view;
    // Without insets the strip spans the whole width of the window, also beside an area the host
    // has reserved.
    canvas.SetCanvasInsets({});
    const Vec2 size = canvas.CanvasSize();
    // overlay_ is shared by the pause overlay, the notice and the debug figures. Each is drawn
    // before the next one clears the list.
    overlay_.Clear();
    // Room for two lines: a notice that names a long path wraps rather than leaving the window.
    const Rect strip{0, 24, size.x, 60};
    overlay_.AddRect(DrawLayer::ScreenCanvas, strip, {0.05f, 0.06f, 0.1f, 0.88f}, 1 << 30);
    overlay_.AddText(DrawLayer::ScreenCanvas, line, 21, {1, 0.9f, 0.6f, 1}, TextAlign::MiddleCenter,
                     {24, 24, size.x - 48, 60}, 1 << 30, true);
    overlay_.Sort();
    renderer_->Draw(overlay_, canvas);
}

void SdlApp::SetSoundMuted(bool muted) {
    muted_ = muted;
    settings_.SetMuted(muted_);
    SaveSettings(settings_);
    // The sound gets the mute through ApplySound, which joins it with the pause; unmuting while
    // paused therefore stays silent until play goes on.
    ApplySound();
}

void SdlApp::SetPaused(bool paused) {
    // Tested before the bit is set: pausing again while already paused leaves the focus where it
    // is.
    if (paused && !pausedByPlayer()) menu_.ResetFocus();
    SetPauseReason(kPlayer, paused);
}

void SdlApp::SetPauseReason(uint32_t reason, bool on) {
    const uint32_t before = pauseReasons_;
    pauseReasons_ = on ? (pauseReasons_ | reason) : (pauseReasons_ & ~reason);
    // Traces only the step from no reason to some, or back. Losing the focus while the player has
    // paused changes the bits but writes no event.
    if ((before == 0) != (pauseReasons_ == 0) && world_->trace()) {
        // Name i belongs to bit i, so this order has to follow the values of the reason constants.
        static constexpr const char* kNames[] = {"player", "focus", "background", "host", "portrait"};
        std::string why;
        // On resume the bits are already clear, so the reasons are read from before.
        for (int i = 0; i < 5; ++i)
            if ((on ? pauseReasons_ : before) & (1u << i))
                why += why.empty() ? kNames[i] : std::string(",") + kNames[i];
        world_->TraceEventNow(TraceKind::Input, "window", on ? "pause" : "resume", why);
    }
    // UpdateGeometry comes through here on each display frame, mostly without a change, and then
    // the sound is left alone.
    if (before != pauseReasons_) ApplySound();
}

void SdlApp::ApplySound() {
    // The pause is joined in here and not stored in muted_, so resuming brings back what the
    // player chose.
    audio_->SetMuted(muted_ || paused());
}

void SdlApp::UpdateGeometry() {
    int ww = 0, wh = 0;
    // Output pixels and window units differ on high-density screens; input_ gets both sizes so
    // that it can convert between them.
    window_->OutputSize(&outputW_, &outputH_);
    window_->WindowSize(&ww, &wh);
    input_.SetGeometry(ww, wh, outputW_, outputH_);
    world_->SetScreenSize(outputW_, outputH_);
    world_->SetScreenInsets(host_.ReservedInsets());
    // A timed run is not held (it would never end); it still draws the prompt.
    portrait_ = outputH_ > outputW_;
    SetPauseReason(kPortrait, portrait_ && !options_.frames);
}

void SdlApp::HandleEvent(const SDL_Event& e, SdlInput::Commands& commands) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release of a key or button held now may go to another window, so
                    // everything is let go here rather than staying down.
                    input_.ReleaseAll();
                    SetPauseReason(kFocus, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPauseReason(kFocus, false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Progress is handed to the writer before the pause, as the system may end an
                    // app in the background without further notice.
                    store_->CommitSoon();
                    SetPauseReason(kBackground, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPauseReason(kBackground, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateGeometry();
                    break;
                default:
                    break;
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            store_->CommitSoon();
            SetPauseReason(kBackground, true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPauseReason(kBackground, false);
            return;
        case SDL_APP_TERMINATING:
            // Takes effect in the same display frame, when ApplyCommands runs after the last
            // event.
            commands.quit = true;
            return;
        case SDL_APP_LOWMEMORY:
            // Gives up the cached labels to free memory; later draws have to make theirs again.
            text_->Clear();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            text_->Clear();
            return;  // the labels' textures are gone
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            // While the player has paused, presses and the menu's keys are the menu's (never the
            // game's: the press that resumes is no tap of the battle).
            if (pausedByPlayer() && !(pauseReasons_ & kPortrait) && MenuEvent(e)) return;
            input_.Handle(e, commands);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // Comes first, since StickLean reads the state this event has just changed.
            input_.Handle(e, commands);
            // The stick moves the pause menu's focus one step each time it leans a new way.
            engine::Key way = engine::Key::Up;
            const bool leaning = input_.StickLean(&way);
            if (leaning && (!menuStickLeaning_ || way != menuStickWay_) && pausedByPlayer() &&
                !(pauseReasons_ & kPortrait))
                ApplyMenu(menu_.KeyPress(way == engine::Key::Up     ? PauseMenu::Key::Up
                                         : way == engine::Key::Down ? PauseMenu::Key::Down
                                         : way == engine::Key::Left ? PauseMenu::Key::Left
                                                                    : PauseMenu::Key::Right));
            // Remembered even while no menu is shown, so a stick already leaning when the pause
            // begins does not move the focus until it leans another way or comes back and leans
            // again.
            menuStickLeaning_ = leaning;
            menuStickWay_ = way;
            return;
        }
        default:
            // Releases and moves come here even during a pause, so input_ still hears that
            // something held before it was let go.
            input_.Handle(e, commands);
            return;
    }
}

// Returns true when the menu has used or swallowed the event; on false, HandleEvent passes it on
// to input_.
bool SdlApp::MenuEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                ApplyMenu(menu_.KeyPress(PauseMenu::Key::Up));
                return true;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                ApplyMenu(menu_.KeyPress(PauseMenu::Key::Down));
                return true;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                ApplyMenu(menu_.KeyPress(PauseMenu::Key::Left));
                return true;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                ApplyMenu(menu_.KeyPress(PauseMenu::Key::Right));
                return true;
            case SDL_CONTROLLER_BUTTON_A:
                ApplyMenu(menu_.KeyPress(PauseMenu::Key::Activate));
                return true;
            case SDL_CONTROLLER_BUTTON_B:
                SetPaused(false);
                return true;
            default:
                return false;  // Start resumes through the window's commands
        }
    }
    if (e.type == SDL_KEYDOWN && menu_.waitingForKey() != PauseMenu::Action::None) {
        // A repeat is swallowed without binding. Otherwise the Enter or Space still held from
        // choosing the row would be taken as its new key.
        if (!e.key.repeat) BindKey(e.key.keysym.scancode);
        return true;
    }
    if (e.type == SDL_KEYDOWN) {
        PauseMenu::Key key;
        switch (e.key.keysym.scancode) {
            case SDL_SCANCODE_UP:
                key = PauseMenu::Key::Up;
                break;
            case SDL_SCANCODE_DOWN:
            case SDL_SCANCODE_TAB:
                key = PauseMenu::Key::Down;
                break;
            case SDL_SCANCODE_LEFT:
                key = PauseMenu::Key::Left;
                break;
            case SDL_SCANCODE_RIGHT:
                key = PauseMenu::Key::Right;
                break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
            case SDL_SCANCODE_SPACE:
                key = PauseMenu::Key::Activate;
                break;
            default:
                return false;  // Escape, P and the window's keys keep their meaning
        }
        ApplyMenu(menu_.KeyPress(key));
        return true;
    }
    Vec2 pixel;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the touch itself comes as a finger
        // Other buttons do nothing in the menu, but they are swallowed so that they do not reach
        // the game.
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        pixel = input_.WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    } else {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        // Finger positions run from 0 to 1 with y downwards; pixels count from the bottom. A
        // finger at y 0.25 on an output 720 high is at 540.
        pixel = {e.tfinger.x * static_cast<float>(outputW_),
                 (1.0f - e.tfinger.y) * static_cast<float>(outputH_)};
    }
    // overlayView_ is the view the last pause overlay was laid out on, so the point is looked up
    // in the picture the player sees.
    ApplyMenu(menu_.Press(overlayView_.ScreenToCanvasPoint(pixel)));
    return true;
}

void SdlApp::ApplyMenu(PauseMenu::Result r) {
    using A = PauseMenu::Action;
    // Cases that leave with break have changed a setting and reach the save at the end. Those that
    // return have nothing to save or have saved already.
    switch (r.action) {
        case A::None:
            return;
        case A::Resume:
            SetPaused(false);
            return;
        case A::Restart:
        case A::Hangar:
            // Asked again, since the answer when the menu was drawn need not still hold. The menu
            // closes either way.
            if (host_.CanEndRun(*world_))
                host_.EndRun(*world_, r.action == A::Restart ? Host::RunEnd::Restart : Host::RunEnd::Hangar);
            // Lets go of held input before play goes on, so that nothing from the menu carries
            // over.
            input_.ReleaseAll();
            SetPaused(false);
            return;
        case A::VolumeDown:
        case A::VolumeUp:
        case A::SetVolume: {
            const float now = settings_.values().volume;
            float v = r.action == A::SetVolume
                          ? r.volume
                          : now + (r.action == A::VolumeUp ? 1 : -1) * PauseMenu::kVolumeStep;
            // The clamp brings a step from 0.95 to 1.05 back to 1, and the rounding turns 0.337
            // from the bar into 0.34.
            v = std::round(std::clamp(v, 0.0f, 1.0f) * 100) / 100;  // no float drift in settings.yaml
            settings_.SetVolume(v);
            // Read back from the settings, so the sound uses the value that will be saved.
            audio_->SetMasterVolume(settings_.values().volume);
            break;
        }
        case A::ToggleMute:
            SetSoundMuted(!muted_);
            return;
        case A::ToggleShake:
            settings_.SetScreenShake(!settings_.values().screenShake);
            services_->ui()->SetScreenShake(settings_.values().screenShake);
            break;
        case A::ToggleLanguage: {
            const Strings::Language now = services_->strings().language();
            // Anything but Korean switches to Korean. This stores a definite choice, so from here
            // on the system's language no longer decides.
            settings_.SetLanguage(Strings::Code(
                now == Strings::Language::Korean ? Strings::Language::English : Strings::Language::Korean));
            ApplyLanguage();
            break;
        }
        case A::BindTurnLeft:
        case A::BindTurnRight:
        case A::BindFly:
            // Choosing the waiting row a second time, by pointer or pad, cancels the wait. The
            // save comes later, in BindKey.
            menu_.WaitForKey(menu_.waitingForKey() == r.action ? A::None : r.action);
            return;
    }
    SaveSettings(settings_);
}

void SdlApp::ApplyCommands(const SdlInput::Commands& c) {
    // The commands of all events in this display frame arrive together, and the run is ended here
    // because RunDisplayFrame returns right after a quit.
    if (c.quit) {
        quit_ = true;
        // A battle left by closing the window counts as it would have ended.
        if (host_.CanEndRun(*world_)) host_.EndRun(*world_, Host::RunEnd::Quit);
    }
    // Turns over the player's own pause alone; a pause for the focus or another reason stays as it
    // is.
    if (c.togglePause) SetPaused(!pausedByPlayer());
    if (c.toggleMute) SetSoundMuted(!muted_);
    if (c.toggleFullscreen) {
        const bool on = !window_->fullscreen();
        if (window_->SetFullscreen(on)) {
            // Saved only when the window did change, so a failed switch does not come back at the
            // next start.
            settings_.SetFullscreen(on);
            SaveSettings(settings_);
        }
        UpdateGeometry();
    }
    if (c.toggleDebug) showDebug_ = !showDebug_;
}

// Runs up to `steps` logic frames and returns how many ran, which is fewer when the host takes
// hold or a timed run reaches its end.
int SdlApp::RunLogic(int steps) {
    int ran = 0;
    for (int i = 0; i < steps; ++i) {
        // A frame may have put up something that holds the game (an ad): no more frames then.
        if (host_.HoldsGame()) {
            // RunDisplayFrame sets or clears this bit again in the next display frame by asking
            // the host.
            SetPauseReason(kHost, true);
            break;
        }
        InputState in = input_.ConsumeFrame();
        // The host gets the number this frame will have, as logicFrames_ goes up only after the
        // frame has run.
        host_.FrameInput(logicFrames_ + 1, *world_, in);
        if (world_->trace() && (in.pointer.pressed || in.pointer.released)) {
            char at[48];
            std::snprintf(at, sizeof at, "%.1f,%.1f", static_cast<double>(in.pointer.x),
                          static_cast<double>(in.pointer.y));
            if (in.pointer.pressed) world_->TraceEventNow(TraceKind::Input, "pointer", "press", at);
            if (in.pointer.released) world_->TraceEventNow(TraceKind::Input, "pointer", "release", at);
        }
        world_->SetInput(in);
        world_->RunFrame();
        ++logicFrames_;
        ++ran;
        if (options_.frames && logicFrames_ >= options_.frames) break;
    }
    return ran;
}

void SdlApp::BuildPauseOverlay(const Viewport& view) {
    overlay_.Clear();
    // Laid out on the canvas of this window; a phone held upright is asked to turn first.
    Viewport canvas = view;
    canvas.SetCanvasInsets({});
    // An upright window gets an upright reference size, so the prompt is laid out for its shape.
    if (portrait_) canvas.SetCanvasReference(720, 1280);
    const Vec2 size = canvas.CanvasSize();
    // Kept for DrawFrame, which draws the overlay with it, and for MenuEvent, which turns presses
    // into canvas points.
    overlayView_ = canvas;
    // The prompt to turn the phone goes before the menu; HandleEvent likewise keeps presses from
    // the menu while the portrait pause holds.
    if (pausedByPlayer() && !portrait_) {
        const Settings::Values& v = settings_.values();
        menu_.Build(overlay_, size,
                    {v.volume, muted_, v.screenShake, host_.CanEndRun(*world_), v.keyTurnLeft, v.keyTurnRight,
                     v.keyFly, &services_->strings()});
        return;
    }
    const float w = size.x, h = size.y;
    overlay_.AddRect(DrawLayer::ScreenCanvas, {0, 0, w, h}, {0, 0, 0, 0.45f});
    // The band reaches from 90 below the middle to 150 above it, behind both the title and the
    // hint.
    overlay_.AddRect(DrawLayer::ScreenCanvas, {0, h * 0.5f - 90, w, 240}, {0, 0, 0, 0.5f});
    const bool portrait = portrait_;
    const Strings& strings = services_->strings();
    auto say = [&](const char* key, std::string_view english) {
        return strings.Has(key) ? strings.Get(key) : english;
    };
    overlay_.AddText(DrawLayer::ScreenCanvas,
                     portrait ? say("window.turnPhone", "TURN YOUR PHONE") : say("pause.title", "PAUSED"),
                     portrait ? 72 : 96, {1, 1, 1, 1}, TextAlign::MiddleCenter, {0, h * 0.5f, w, 140});
    // The hint stays empty for other reasons, such as the background, and is then not drawn.
    const std::string_view how = portrait ? say("window.landscape", "the game plays in landscape")
                                 : (pauseReasons_ & kFocus)
                                     ? say("window.focus", "back to the window to play on")
                                     : std::string_view();
    if (!how.empty())
        overlay_.AddText(DrawLayer::ScreenCanvas, how, 32, {1, 1, 1, 0.9f}, TextAlign::MiddleCenter,
                         {0, h * 0.5f - 70, w, 60});
    overlay_.Sort();
}

// Draws the scene, then the pause overlay, the notice and the debug figures over it, and returns
// the milliseconds spent building the scene's list. Presenting is left to the caller.
float SdlApp::DrawFrame(bool last) {
    auto* ui = services_->ui();
    Viewport view = ui->CurrentView();
    Camera* cam = Camera::main();
    // The last frame of a run with a screenshot records its texts, because WriteLabels reads them
    // afterwards.
    renderer_->SetRecordTexts(recordTexts_ || (last && !options_.screenshot.empty()));
    const double buildStart = Seconds();
    ui->BuildDrawList(list_);
    host_.Decorate(list_, view);
    list_.Sort();
    // Covers the list, the host's additions and the sorting, but not the submission, which counts
    // in the caller's drawMs.
    const float buildMs = static_cast<float>((Seconds() - buildStart) * 1000.0);
    renderer_->BeginFrame(view, cam ? cam->backgroundColor : kDefaultSky);
    renderer_->Draw(list_, view);
    // An ad holding the game is on screen already; the pause overlay is for the other reasons.
    if ((pauseReasons_ & ~kHost) || portrait_) {
        // portrait_ is tested by itself above because a timed run sets no pause bit for it.
        BuildPauseOverlay(view);
        renderer_->Draw(overlay_, overlayView_);
    }
    DrawNotice(view);
    if (showDebug_) {
        // The mean of up to 60 display frames steadies the figures. The current frame is not in it
        // yet, as its sample is added after presenting.
        const FrameTimes::Sample m = times_.Mean(60);
        DebugOverlay::Figures f;
        f.frameMs = m.periodMs;
        f.fps = m.periodMs > 0 ? 1000.0f / m.periodMs : 0;
        // logicFrames is a rounded mean and can be 0: at 0.4 logic frames per display frame the
        // time is shown undivided.
        f.logicMs = m.logicFrames ? m.logicMs / m.logicFrames : m.logicMs;
        f.buildMs = m.buildMs;
        f.drawMs = m.drawMs;
        f.presentMs = m.presentMs;
        f.objects = world_->objectCount();
        f.colliders = services_->contacts() ? services_->contacts()->colliderCount() : 0;
        const SdlRenderer::Stats& s = renderer_->stats();
        f.geometryCalls = s.geometryCalls;
        f.triangles = s.triangles;
        f.labels = s.labels;
        f.outputWidth = outputW_;
        f.outputHeight = outputH_;
        f.renderer = window_->RendererName();
        f.vsync = window_->vsync();
        // 1.5 / ppu is the length of 1.5 pixels in world units, 0.015 at 100 pixels per unit; 0.02
        // stands in when the view has no scale.
        const float ppu = view.PixelsPerWorldUnit();
        debug_.Build(overlay_, f, services_->strings(),
                     services_->contacts() ? &services_->contacts()->contactWorld() : nullptr,
                     ppu > 0 ? 1.5f / ppu : 0.02f, view.CanvasSize());
        renderer_->Draw(overlay_, view);
    }
    // After the last draw, since the overlays put their labels through the same text cache as the
    // scene.
    text_->EndFrame();
    return buildMs;
}

const std::vector<SdlRenderer::PlacedText>& SdlApp::placedTexts() const {
    return renderer_->placedTexts();
}

// Writes the texts the renderer recorded, with their boxes and sizes, as JSON, so recording must
// have been on for the frame just drawn.
void SdlApp::WriteLabels(const std::string& path) const {
    nlohmann::json labels = nlohmann::json::array();
    for (const auto& t : renderer_->placedTexts())
        labels.push_back({{"text", t.text},
                          {"pixelSize", t.pixelSize},
                          {"box", {t.box.x, t.box.y, t.box.w, t.box.h}},
                          {"area", {t.area.x, t.area.y, t.area.w, t.area.h}},
                          {"measuredWidth", t.measuredWidth},
                          {"measuredHeight", t.measuredHeight}});
    nlohmann::json doc = {{"width", outputW_},
                          {"height", outputH_},
                          {"scene", world_->sceneName()},
                          {"frame", logicFrames_},
                          {"labels", labels}};
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    // One test is enough for opening and writing, because a stream that failed to open stays
    // failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

int SdlApp::Run() {
    Begin();
    // The floor of 30 also covers a display that reports no rate: 0 gives a period of 33 ms and no
    // division by zero.
    const double minPeriod = 1.0 / std::max(30, window_->RefreshRate());
    for (;;) {
        const double frameStart = Seconds();
        if (!RunDisplayFrame()) break;
        // Without vsync (or where it does nothing, as under Xvfb) the loop would spin: hold each
        // display frame to the display's period.
        const double spent = Seconds() - frameStart;
        // Cut to whole milliseconds: at 60 Hz with 5 ms spent, 11.67 ms are left and the delay is
        // 11.
        if (spent < minPeriod) SDL_Delay(static_cast<Uint32>((minPeriod - spent) * 1000.0));
    }
    return Finish();
}

void SdlApp::Begin() {
    world_->LoadSceneNow(options_.scene);
    // Taken after the scene has loaded, so the load does not count as time for the first display
    // frame.
    startSeconds_ = Seconds();
    lastFrameStart_ = startSeconds_;
}

int SdlApp::Finish() {
    if (options_.printTimes)
        std::printf("sortie: %llu logic frames; %s\n", static_cast<unsigned long long>(logicFrames_),
                    times_.Summary().c_str());
    return 0;
}

void SdlApp::EnterBackground() {
    input_.ReleaseAll();
    store_->CommitSoon();
    // Uses the player's pause and not the background one, so on return the menu is up until the
    // player resumes.
    SetPaused(true);
}

// One turn of the loop. Returns false after a quit, before anything is drawn, or once the last
// frame of a timed run has been presented.
bool SdlApp::RunDisplayFrame() {
    const double frameStart = Seconds();
    SdlInput::Commands commands;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, commands);
    ApplyCommands(commands);
    if (quit_) return false;
    // Done in each display frame and not just on a resize, so new insets from the host are picked
    // up without an event.
    UpdateGeometry();
    SetPauseReason(kHost, host_.HoldsGame());
    // Comes after the commands, the geometry and the host, all of which can change the pause.
    input_.SetAcceptingPresses(!paused());

    // Measured from start to start, so it includes the previous frame's drawing, presenting and
    // delay.
    const double real = frameStart - lastFrameStart_;
    lastFrameStart_ = frameStart;
    FrameTimes::Sample sample;
    sample.periodMs = static_cast<float>(real * 1000.0);
    int steps = 0;
    // While paused, the time that passes is not given to clock_, so it does not come back later as
    // a burst of logic frames.
    if (paused())
        clock_.Reset();
    else
        steps = clock_.Advance(real);
    // Keeps a timed run exact: with 100 frames asked for, 98 done and 5 due, 2 are run.
    if (options_.frames) steps = static_cast<int>(std::min<uint64_t>(steps, options_.frames - logicFrames_));
    const double logicStart = Seconds();
    // Replaced by the number that really ran, so the sample's time per logic frame is right when
    // RunLogic stopped early.
    steps = RunLogic(steps);
    const double logicEnd = Seconds();
    sample.logicMs = static_cast<float>((logicEnd - logicStart) * 1000.0);
    sample.logicFrames = static_cast<uint16_t>(steps);
    // The host goes on ticking while it holds the game itself, but not during a pause for another
    // reason.
    if (!(pauseReasons_ & ~kHost)) host_.Tick(real, outputW_, outputH_);
    store_->Tick(logicEnd - startSeconds_);

    const bool last_frame = options_.frames && logicFrames_ >= options_.frames;
    const double drawStart = Seconds();
    sample.buildMs = DrawFrame(last_frame);
    const double drawEnd = Seconds();
    sample.drawMs = static_cast<float>((drawEnd - drawStart) * 1000.0);
    if (last_frame && !options_.screenshot.empty()) {
        // Saved before presenting, because the drawn picture need not be readable after it.
        window_->SavePng(options_.screenshot);
        WriteLabels(options_.screenshot + ".labels.json");
    }
    window_->Present();
    // With vsync this includes the wait for the display.
    sample.presentMs = static_cast<float>((Seconds() - drawEnd) * 1000.0);
    times_.Add(sample);
    return !last_frame;
}

}  // namespace platform
