/*
 * Swaps a recorded battle in for live play and undoes the swap afterwards. Play loads the file and
 * asks for its scene; SceneLoading makes the swap when that scene comes, and FrameInput then feeds
 * the events frame by frame. The state goes from pending_ to active_, with leaving_ added once the
 * way back is asked for. GiveBackStore ends it and lets the recorder go on.
 */
#include "app/ReplayTheater.h"

#include "app/ReplaySink.h"
#include "app/RunRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sortie {

ReplayTheater::ReplayTheater(engine::World& world, engine::Store& playerStore, std::string folder,
                             RunRecorder* recorder)
    : world_(world), player_(playerStore), folder_(std::move(folder)), recorder_(recorder) {
    world_.AddSystem(this);
    world_.SetService<engine::ReplayPlayback>(this);
}

// The store goes back first, so that the world is not left pointing at sandbox_, which dies with
// this object.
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
        engine::Log::Warning("no replay of run " + std::to_string(run) + " is kept in " + folder_,
                             {"notice.replayMissing", {{"run", std::to_string(run)}}});
        return false;
    }
    try {
        replay_ = platform::Replay::Load(file);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("this replay cannot be played: ") + e.what(),
                             {"notice.replayBroken"});
        return false;
    }
    // The frame time must match exactly because events are keyed by frame number: frame 120 is 2
    // seconds in at 1/60 but 4 seconds in at 1/30.
    if (replay_.scene.empty() || replay_.dt != world_.deltaTime()) {
        engine::Log::Warning("this replay cannot be played here: " + file +
                                 " was recorded at another frame time or without a scene",
                             {"notice.replayBroken"});
        return false;
    }
    returnScene_.assign(returnScene);
    pending_ = true;
    leaving_ = false;
    // Paused before the scene loads, so that RunRecorder neither numbers nor records the replayed
    // battle.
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
        // The sandbox may still hold values from an earlier playback.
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
    // Only an active playback has put the sandbox in place; otherwise the world's store is left
    // alone.
    if (active_) world_.SetStore(&player_);
    active_ = false;
    leaving_ = false;
    if (recorder_) recorder_->SetPaused(false);
}

void ReplayTheater::FrameInput(engine::InputState& input) {
    if (!active_) return;
    ++frame_;
    // input_ carries over from frame to frame, so a held key needs no further event. The pressed
    // and released marks last a single frame and are cleared here.
    input_.pointer.pressed = input_.pointer.released = false;
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame < frame_) ++nextEvent_;
    // Made anew for each frame, which picks up the world's present screen size.
    ReplaySink sink(world_, replay_.screenWidth, replay_.screenHeight, input_);
    // Relies on the events being in frame order, as RunRecorder appends them.
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame == frame_; ++nextEvent_)
        platform::ApplyInputEvent(replay_.events[nextEvent_], sink);
    input = input_;
    // Used up: one frame past the last recorded one, then the way back.
    if (frame_ > replay_.frames) Stop();
}

}  // namespace sortie
