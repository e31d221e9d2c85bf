#include "app/ReplayTheater.h"

#include "app/RunRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace sortie {

void ApplyReplayEvent(const engine::InputEvent& e, engine::World& world, int recordedW, int recordedH,
                      engine::InputState& input) {
    using T = engine::InputEvent::Type;
    engine::PointerState& p = input.pointer;
    // Pixels were recorded on the replay's screen; the same canvas point on this one is the same
    // place in the view whatever the window's size.
    auto place = [&](float x, float y) {
        engine::Viewport recorded, now;
        recorded.SetScreenSize(recordedW, recordedH);
        now.SetScreenSize(world.screenWidth(), world.screenHeight());
        const engine::Vec2 at = now.CanvasToScreenPoint(recorded.ScreenToCanvasPoint({x, y}));
        p.x = at.x;
        p.y = at.y;
    };
    auto placeWorld = [&](float x, float y) {
        engine::Vec3 at{x, y, 0};
        if (engine::Camera* cam = engine::Camera::main()) at = cam->WorldToScreenPoint({x, y, 0});
        p.x = at.x;
        p.y = at.y;
    };
    switch (e.type) {
        case T::Down:
            place(e.x, e.y), p.pressed = p.held = true;
            break;
        case T::Move:
            place(e.x, e.y);
            break;
        case T::Up:
            place(e.x, e.y), p.released = true, p.held = false;
            break;
        case T::DownWorld:
            placeWorld(e.x, e.y), p.pressed = p.held = true;
            break;
        case T::UpWorld:
            placeWorld(e.x, e.y), p.released = true, p.held = false;
            break;
        case T::Key:
            input.SetKey(e.key, e.held);
            break;
        case T::Click: {
            engine::GameObject* o = world.FindByPath(e.path);
            if (!o || !o->activeInHierarchy()) break;
            if (auto* b = o->GetComponent<engine::Button>(); b && b->interactable)
                b->Click();
            else if (auto* t = o->GetComponent<engine::Toggle>(); t && t->interactable)
                t->Click();
            break;
        }
    }
}

ReplayTheater::ReplayTheater(engine::World& world, engine::Store& playerStore, std::string folder,
                             RunRecorder* recorder)
    : world_(world), player_(playerStore), folder_(std::move(folder)), recorder_(recorder) {
    world_.AddSystem(this);
    world_.SetService<engine::ReplayPlayback>(this);
}

ReplayTheater::~ReplayTheater() {
    GiveBackStore();
    world_.SetService<engine::ReplayPlayback>(nullptr);
    world_.RemoveSystem(this);
}

bool ReplayTheater::CanPlay(int32_t run) const {
    return !RunRecorder::FileFor(folder_, run).empty();
}

bool ReplayTheater::Play(int32_t run, std::string_view returnScene) {
    if (playing()) return false;
    const std::string file = RunRecorder::FileFor(folder_, run);
    if (file.empty()) {
        engine::Log::Warning("no replay of run " + std::to_string(run) + " is kept in " + folder_);
        return false;
    }
    try {
        replay_ = engine::Replay::Load(file);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("this replay cannot be played: ") + e.what());
        return false;
    }
    if (replay_.scene.empty() || replay_.dt != world_.deltaTime()) {
        engine::Log::Warning("this replay cannot be played here: " + file +
                             " was recorded at another frame time or without a scene");
        return false;
    }
    returnScene_.assign(returnScene);
    pending_ = true;
    leaving_ = false;
    if (recorder_) recorder_->SetPaused(true);
    world_.LoadScene(replay_.scene);
    return true;
}

void ReplayTheater::Stop() {
    if (!active_ || leaving_) return;
    leaving_ = true;
    world_.LoadScene(returnScene_);
}

void ReplayTheater::SceneLoading(engine::World& world, const std::string& name) {
    if (pending_ && name == replay_.scene) {
        pending_ = false;
        active_ = true;
        sandbox_.DeleteAll();
        replay_.RestoreStore(sandbox_);
        world.SetStore(&sandbox_);
        world.random().Seed(replay_.seed);
        frame_ = 0;
        nextEvent_ = 0;
        input_ = engine::InputState();
        return;
    }
    if (pending_) {  // another scene was asked for after the replay's: no playback
        pending_ = false;
        if (recorder_) recorder_->SetPaused(false);
        return;
    }
    if (!active_) return;
    if (name == returnScene_) {
        GiveBackStore();
        return;
    }
    // The battle moved on (to its results): those are the replay's, and they run on its store
    // until the way back loads.
    if (!leaving_) {
        leaving_ = true;
        world.LoadScene(returnScene_);
    }
}

void ReplayTheater::GiveBackStore() {
    if (active_) world_.SetStore(&player_);
    active_ = false;
    leaving_ = false;
    if (recorder_) recorder_->SetPaused(false);
}

void ReplayTheater::FrameInput(engine::InputState& input) {
    if (!active_) return;
    ++frame_;
    input_.pointer.pressed = input_.pointer.released = false;
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame < frame_) ++nextEvent_;
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame_; ++nextEvent_)
        ApplyReplayEvent(replay_.events[nextEvent_], world_, replay_.screenWidth, replay_.screenHeight,
                         input_);
    input = input_;
    // Used up: one frame past the last recorded one, then the way back.
    if (frame_ > replay_.frames) Stop();
}

}  // namespace sortie
