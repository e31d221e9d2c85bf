#include "app/PlayHost.h"

#include "app/PilotBot.h"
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

// An output-pixel rect (origin bottom-left) in the overlay layer's canvas units.
Rect ToCanvas(const engine::Viewport& view, const Rect& r) {
    const Vec2 a = view.ScreenToCanvasPoint({r.x, r.y});
    const Vec2 b = view.ScreenToCanvasPoint({r.x + r.width, r.y + r.height});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A replay (or the pilot) played in the window: its events set the input the next logic frame sees.
// Pixels were recorded on a screen of the given size; the same canvas point on this one is the same
// place in the view whatever the window's size.
class ReplaySink final : public engine::InputSink {
  public:
    ReplaySink(engine::World& world, int recordedWidth, int recordedHeight, engine::InputState& input)
        : world_(world), input_(input) {
        recorded_.SetScreenSize(recordedWidth, recordedHeight);
        now_.SetScreenSize(world.screenWidth(), world.screenHeight());
    }

    void PointerDown(float x, float y) override {
        const Vec2 at = Recorded(x, y);
        input_.pointer.Press(at.x, at.y);
    }
    void PointerMove(float x, float y) override {
        const Vec2 at = Recorded(x, y);
        input_.pointer.MoveTo(at.x, at.y);
    }
    void PointerUp(float x, float y) override {
        const Vec2 at = Recorded(x, y);
        input_.pointer.Release(at.x, at.y);
    }
    void PointerDownWorld(float x, float y) override {
        const Vec2 at = engine::WorldToScreenPixels(world_, x, y);
        input_.pointer.Press(at.x, at.y);
    }
    void PointerUpWorld(float x, float y) override {
        const Vec2 at = engine::WorldToScreenPixels(world_, x, y);
        input_.pointer.Release(at.x, at.y);
    }
    void SetKey(engine::Key k, bool held) override { input_.SetKey(k, held); }
    bool ClickPath(const std::string& path) override { return engine::Tap(world_.FindByPath(path)); }

  private:
    Vec2 Recorded(float x, float y) const {
        return now_.CanvasToScreenPoint(recorded_.ScreenToCanvasPoint({x, y}));
    }

    engine::World& world_;
    engine::InputState& input_;
    engine::Viewport recorded_, now_;
};

}  // namespace

PlayHost::PlayHost(Config config) : config_(std::move(config)) {}

PlayHost::~PlayHost() = default;

void PlayHost::Setup(engine::World& world, engine::Store& store) {
    if (!config_.tracePath.empty())
        trace_ = std::make_unique<engine::RunTrace>(config_.tracePath, world, store);
    if (const engine::Replay* r = config_.replay) r->RestoreStore(store);
    if (!config_.replay && !config_.replayFolder.empty() && config_.pilot.empty())
        recorder_ = std::make_unique<RunRecorder>(world, store, config_.replayFolder);
    if (!config_.replay && !config_.pilot.empty())
        pilot_ = std::make_unique<PilotBot>(config_.pilot == "soak");
    house_ = std::make_unique<game::HouseAdService>(store, config_.ads);
    house_->SetScreenSize(world.screenWidth(), world.screenHeight());
    ads_ = std::make_unique<game::AdServices>(*house_, *house_);
    ads_->Install(world);
}

void PlayHost::Shutdown(engine::World&) {
    recorder_.reset();  // saves a battle still in progress
    ads_.reset();       // uninstalls itself
    house_.reset();
    trace_.reset();
}

bool PlayHost::TakePress(float x, float y) {
    return house_ && house_->HandlePress(x, y);
}

bool PlayHost::HoldsGame() const {
    return house_ && (house_->panelShowing() || house_->overlay().muteGame);
}

void PlayHost::Tick(double realSeconds, int w, int h) {
    if (trace_) trace_->Flush();
    if (!house_) return;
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
        for (const engine::InputEvent& e : pilotEvents_) engine::ApplyInputEvent(e, sink);
        input = replayInput_;
        return;
    }
    const engine::Replay* r = config_.replay;
    if (!r) {
        if (recorder_) recorder_->Frame(input);
        return;
    }
    replayInput_.pointer.pressed = replayInput_.pointer.released = false;
    while (nextEvent_ < r->events.size() && r->events[nextEvent_].frame < frame) ++nextEvent_;
    ReplaySink sink(world, r->screenWidth, r->screenHeight, replayInput_);
    for (; nextEvent_ < r->events.size() && r->events[nextEvent_].frame == frame; ++nextEvent_)
        engine::ApplyInputEvent(r->events[nextEvent_], sink);
    input = replayInput_;
}

void PlayHost::Decorate(engine::DrawList& list, const engine::Viewport& view) {
    if (!house_) return;
    const game::AdOverlay& o = house_->overlay();
    const float ppc = std::max(1e-3f, view.PixelsPerCanvasUnit());
    auto text = [&](const std::string& s, float pixels, Color c, const Rect& r) {
        if (!s.empty())
            list.AddText(DrawLayer::AdOverlay, s, pixels / ppc, c, TextAlign::MiddleCenter,
                         ToCanvas(view, r));
    };
    if (o.banner.visible) {
        const Rect& b = o.banner.rect;
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, b), {0.1f, 0.12f, 0.2f, 0.92f});
        list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, {b.x, b.y, b.width, 2}), {1, 0.8f, 0.2f, 1});
        text(o.banner.text, std::round(b.height * 0.45f), {1, 0.92f, 0.6f, 1}, b);
    }
    const game::AdOverlay::Panel& p = o.panel;
    if (p.kind == game::AdOverlay::PanelKind::None) return;
    const Rect& r = p.rect;
    const float h = r.height;
    list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, r), {0.04f, 0.05f, 0.1f, 0.94f});
    text(p.title, std::round(h * 0.09f), {1, 1, 1, 1}, {r.x, r.y + h * 0.6f, r.width, h * 0.15f});
    text(p.body, std::round(h * 0.045f), {0.85f, 0.9f, 1, 1}, {r.x, r.y + h * 0.45f, r.width, h * 0.1f});
    text(p.countdown, std::round(h * 0.04f), {1, 0.85f, 0.4f, 1}, {r.x, r.y + h * 0.3f, r.width, h * 0.1f});
    const Color closeColour = p.closeEnabled ? Color{0.85f, 0.2f, 0.2f, 1} : Color{0.4f, 0.4f, 0.45f, 1};
    list.AddRect(DrawLayer::AdOverlay, ToCanvas(view, p.closeRect), closeColour);
    text(p.closeLabel, std::round(p.closeRect.height * 0.6f), {1, 1, 1, 1}, p.closeRect);
}

}  // namespace sortie
