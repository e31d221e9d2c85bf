/*
 * Ties the window to what surrounds the game: ads, trace, recording, replays, the pilot and the
 * kept progress. Setup builds the parts the config asks for, and Shutdown takes them down in an
 * order set by who points to whom. For each logic frame FrameInput settles whose input the game
 * sees: the pilot's, a replay's or the player's. Tick keeps the layout up to date, and TakePress
 * and Decorate both work from it, so that what is drawn is also what takes the press.
 */
#include "app/PlayHost.h"

#include "app/PilotBot.h"
#include "app/ReplaySink.h"
#include "app/ReplayTheater.h"
#include "app/RunRecorder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Tap.h"
#include "game/ads/AdServices.h"
#include "platform/headless/InputSink.h"
#include "platform/headless/RunTrace.h"

namespace sortie {
namespace {

using engine::Color;
using engine::DrawLayer;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;

// English fallbacks for Say.
constexpr const char* kBackLabel = "BACK TO TOP 10";
constexpr const char* kReplayLabel = "REPLAY";

// An output-pixel rect (origin bottom-left) in the overlay layer's canvas units.
Rect ToCanvas(const engine::Viewport& view, const Rect& r) {
    // Converts two opposite corners and takes the size from their difference, so scale and offset
    // are both accounted for.
    const Vec2 a = view.ScreenToCanvasPoint({r.x, r.y});
    const Vec2 b = view.ScreenToCanvasPoint({r.x + r.width, r.y + r.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace

PlayHost::PlayHost(Config config) : config_(std::move(config)) {}

// Defined here because the header only declares some of the types held by unique_ptr, and deleting
// them needs their full definitions.
PlayHost::~PlayHost() = default;

void PlayHost::Setup(engine::World& world, engine::Store& store) {
    if (!config_.tracePath.empty())
        trace_ = std::make_unique<platform::RunTrace>(config_.tracePath, world, store);
    // Puts the recorded progress in place before the ad service is given the store.
    if (const platform::Replay* r = config_.replay) r->RestoreStore(store);
    // Battles are recorded just for a player at the controls: not during a command-line replay,
    // nor with the pilot. The theater gets a plain pointer to the recorder, which therefore has to
    // outlive it.
    if (!config_.replay && !config_.replayFolder.empty() && config_.pilot.empty()) {
        recorder_ = std::make_unique<RunRecorder>(world, store, config_.replayFolder);
        theater_ = std::make_unique<ReplayTheater>(world, store, config_.replayFolder, recorder_.get());
    }
    // Any name other than "soak" gives the pilot that leaves the menus alone.
    if (!config_.replay && !config_.pilot.empty())
        pilot_ = std::make_unique<PilotBot>(config_.pilot == "soak");
    house_ = std::make_unique<game::HouseAdService>(store, config_.ads);
    house_->SetScreenSize(world.screenWidth(), world.screenHeight());
    strings_ = world.GetService<engine::Strings>();
    house_->SetStrings(strings_);
    // One house service fills both roles that AdServices asks for.
    ads_ = std::make_unique<game::AdServices>(*house_, *house_);
    ads_->Install(world);
    if (!config_.progressCopy.empty()) {
        progressCopy_ = std::make_unique<ProgressCopy>(config_.progressCopy);
        // The world gets a plain pointer, so Shutdown has to clear it before the object goes.
        world.SetService<engine::ProgressKeeper>(progressCopy_.get());
    }
}

void PlayHost::Shutdown(engine::World& world) {
    // Goes before the recorder it points to. In the same way ads_, built on house_, is released
    // before house_ below.
    theater_.reset();  // the player's store back in place
    if (progressCopy_) world.SetService<engine::ProgressKeeper>(nullptr);
    progressCopy_.reset();  // waits for a copy being written
    recorder_.reset();      // saves a battle still in progress
    ads_.reset();           // uninstalls itself
    house_.reset();
    trace_.reset();
}

// Returns true when the press is used up here. Ads come first, so where one covers the way back,
// the ad gets the press.
bool PlayHost::TakePress(float x, float y) {
    if (house_ && house_->HandlePress(x, y)) return true;
    if (!theater_ || !theater_->playing()) return false;
    // While a replay plays, the player's presses are not the game's: the way back takes its own.
    const Rect& r = backRect_;
    if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) theater_->Stop();
    return true;
}

// False before Setup and after Shutdown, when there is no ad service.
bool PlayHost::HoldsGame() const {
    return house_ && (house_->panelShowing() || house_->overlay().muteGame);
}

void PlayHost::Tick(double realSeconds, int w, int h) {
    if (trace_) trace_->Flush();
    // The way back from a replay: a button at the top centre, a tenth of the screen's height.
    const float bh = std::round(std::max(44.0f, static_cast<float>(h) * 0.1f));
    // At 1280 by 720 bh is 72: the button is 345.6 wide, starts at x = 467.2, y = 630, and leaves
    // 18 pixels free above. Below a height of 440 the minimum of 44 applies.
    backRect_ = {static_cast<float>(w) * 0.5f - bh * 2.4f, static_cast<float>(h) - bh * 1.25f, bh * 4.8f, bh};
    if (!house_) return;
    // The new size goes in before the tick, so the ads work with the present window.
    house_->SetScreenSize(w, h);
    house_->Tick(realSeconds);
    ads_->Tick(realSeconds);
}

void PlayHost::FrameInput(uint64_t frame, engine::World& world, engine::InputState& input) {
    if (pilot_) {
        // The pilot plans in the pixels of the world's screen, which is this window's.
        replayInput_.pointer.pressed = replayInput_.pointer.released = false;
        pilot_->Plan(world, frame, pilotEvents_);
        ReplaySink sink(world, world.screenWidth(), world.screenHeight(), replayInput_);
        for (const platform::InputEvent& e : pilotEvents_) platform::ApplyInputEvent(e, sink);
        // Replaces the window's input as a whole, so the player's pointer has no effect while the
        // pilot flies.
        input = replayInput_;
        return;
    }
    const platform::Replay* r = config_.replay;
    // With neither pilot nor command-line replay the player's input stands, unless the theater is
    // playing. The recorder is skipped then, so the played-back input is not recorded as the
    // player's.
    if (!r) {
        if (theater_ && theater_->playing())
            theater_->FrameInput(input);
        else if (recorder_)
            recorder_->Frame(input);
        return;
    }
    // These two flags last one frame. The rest of replayInput_ carries over, since a drag can span
    // frames without an event of their own.
    replayInput_.pointer.pressed = replayInput_.pointer.released = false;
    while (nextEvent_ < r->events.size() && r->events[nextEvent_].frame < frame) ++nextEvent_;
    // Recorded pixels belong to the recorded window, hence its size here and not the present one.
    ReplaySink sink(world, r->screenWidth, r->screenHeight, replayInput_);
    // Relies on events sorted by frame. With events at 3, 5, 5 and 9, frame 5 applies both of its
    // events and leaves nextEvent_ at the 9.
    for (; nextEvent_ < r->events.size() && r->events[nextEvent_].frame == frame; ++nextEvent_)
        platform::ApplyInputEvent(r->events[nextEvent_], sink);
    input = replayInput_;
}

bool PlayHost::CanEndRun(const engine::World& world) const {
    // Not while a replay plays (from --replay or the Top 10): that run is not the player's.
    return !config_.replay && !(theater_ && theater_->playing()) && world.sceneName() == "game";
}

void PlayHost::EndRun(engine::World& world, RunEnd then) {
    if (!CanEndRun(world)) return;
    world.LoadSceneNow("GameOver");
    // Empty input, so that a press from the battle does not act on the results screen.
    world.SetInput({});
    world.RunFrame();  // the results screen's first frame: its Start credits the run
    // Quit matches neither line and stays on the results scene.
    if (then == RunEnd::Restart) world.LoadSceneNow("game");
    if (then == RunEnd::Hangar) world.LoadSceneNow("main");
}

engine::ScreenInsets PlayHost::ReservedInsets() const {
    engine::ScreenInsets in;
    if (!house_ || !house_->overlay().banner.visible) return in;
    const Rect& b = house_->overlay().banner.rect;
    // The origin is at the bottom, so a strip with y above 0 is taken as the one at the top; at 0
    // it takes its height from the bottom.
    if (b.y > 0)
        in.top = b.height;
    else
        in.bottom = b.height;
    return in;
}

std::string PlayHost::Say(const char* key, const char* english) const {
    return std::string(strings_ && strings_->Has(key) ? strings_->Get(key) : english);
}

void PlayHost::Decorate(engine::DrawList& list, const engine::Viewport& view) {
    // Text sizes below are in output pixels and divided by this: 30 pixels at 1.5 per unit become
    // 20 units. The lower bound avoids dividing by zero.
    const float ppc = std::max(1e-3f, view.PixelsPerCanvasUnit());
    auto text = [&](const std::string& s, float pixels, Color c, const Rect& r) {
        if (!s.empty())
            list.AddText(DrawLayer::AdOverlay, s, pixels / ppc, c, TextAlign::MiddleCenter,
                         ToCanvas(view, r));
    };
    if (theater_ && theater_->playing()) {
        const Rect& b = backRect_;
        // Three pixels larger on each side than the button drawn next, so it shows as a border.
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, {b.x - 3, b.y - 3, b.width + 6, b.height + 6}),
                     {1, 0.8f, 0.2f, 1});
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, b), {0.08f, 0.11f, 0.2f, 0.94f});
        text(Say("replay.back", kBackLabel), std::round(b.height * 0.42f), {1, 1, 1, 1}, b);
        // The label's box lies below the button, from 0.15 to 0.75 of its height down.
        text(Say("replay.label", kReplayLabel), std::round(b.height * 0.36f), {1, 0.85f, 0.35f, 1},
             {b.x, b.y - b.height * 0.75f, b.width, b.height * 0.6f});
    }
    if (!house_) return;
    const game::AdOverlay& o = house_->overlay();
    if (o.banner.visible) {
        const Rect& b = o.banner.rect;
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, b), {0.1f, 0.12f, 0.2f, 0.92f});
        // A two-pixel line along the strip's lower edge.
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, {b.x, b.y, b.width, 2}), {1, 0.8f, 0.2f, 1});
        // The line fits the strip's width too (a narrow window): about half an em per character.
        const float fit =
            b.width * 0.9f / (0.5f * static_cast<float>(std::max<size_t>(o.banner.text.size(), 1)));
        // A strip 400 wide and 60 high with 40 characters allows 27 by height but 18 by width, so
        // 18 is used. Counting at least one character keeps an empty text from dividing by zero.
        text(o.banner.text, std::floor(std::min(b.height * 0.45f, fit)), {1, 0.92f, 0.6f, 1}, b);
    }
    const game::AdOverlay::Panel& p = o.panel;
    if (p.kind == game::AdOverlay::PanelKind::None) return;
    const Rect& r = p.rect;
    const float h = r.height;
    list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, r), {0.04f, 0.05f, 0.1f, 0.94f});
    // Rows are fractions of the panel's height measured from its bottom: title from 0.6, body from
    // 0.45, countdown from 0.3. At 720 pixels the title is 65 high.
    text(p.title, std::round(h * 0.09f), {1, 1, 1, 1}, {r.x, r.y + h * 0.6f, r.width, h * 0.15f});
    text(p.body, std::round(h * 0.045f), {0.85f, 0.9f, 1, 1}, {r.x, r.y + h * 0.45f, r.width, h * 0.1f});
    text(p.countdown, std::round(h * 0.04f), {1, 0.85f, 0.4f, 1}, {r.x, r.y + h * 0.3f, r.width, h * 0.1f});
    // Just the colour; a press on the button goes through TakePress to the ad service.
    const Color closeColour = p.closeEnabled ? Color{0.85f, 0.2f, 0.2f, 1} : Color{0.4f, 0.4f, 0.45f, 1};
    list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, p.closeRect), closeColour);
    text(p.closeLabel, std::round(p.closeRect.height * 0.6f), {1, 1, 1, 1}, p.closeRect);
}

}  // namespace sortie
