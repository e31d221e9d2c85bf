/*
 * Builds a world with its store, audio and services and runs it frame by frame on input set by the
 * caller. Pointer, wheel and key calls only change the pending input in next_, which Step hands to
 * the world before each frame. Apart from presses, releases and wheel turns, that input carries
 * over from frame to frame.
 */
#include "platform/headless/HeadlessGame.h"

#include "engine/core/GameObject.h"
#include "engine/data/EngineServices.h"
#include "engine/ui/Tap.h"

namespace platform {
using engine::EngineServices;
using engine::Key;
using engine::RecordingAudioOutput;
using engine::Store;
using engine::Tap;
using engine::Vec2;
using engine::World;

HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
    world_ = std::make_unique<World>();
    world_->dataRoots() = options_.dataRoots;
    world_->SetFrameTime(options_.dt);
    world_->random().Seed(options_.seed);
    world_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    world_->SetTrace(options_.trace);
    store_ = std::make_unique<Store>();
    store_->OpenForPlay(options_.storePath);
    world_->SetStore(store_.get());
    audio_ = std::make_unique<RecordingAudioOutput>();
    services_ = std::make_unique<EngineServices>(*world_, audio_.get());
    // Class registration comes last, so the callback receives a world that already has its store,
    // screen size and services.
    if (options_.registerClasses) options_.registerClasses(*world_);
}

HeadlessGame::~HeadlessGame() {
    // The scene is cleared while services and store still exist, so objects being removed can
    // still use them. The store closes last.
    world_->ClearScene();
    services_.reset();
    store_->Close();
}

void HeadlessGame::LoadScene(const std::string& name) {
    world_->LoadSceneNow(name);
}

void HeadlessGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->SetInput(next_);
        next_.pointer.pressed = false;
        next_.pointer.released = false;
        next_.pointer.wheel = 0;
        world_->RunFrame();
        store_->Tick(world_->time());
    }
}

void HeadlessGame::PointerDown(float x, float y) {
    next_.pointer.Press(x, y);
}
void HeadlessGame::Wheel(float x, float y, float notches) {
    next_.pointer.MoveTo(x, y);
    // Turns add up until the next Step: calls with 1 and 2 notches reach the frame as 3.
    next_.pointer.wheel += notches;
}
void HeadlessGame::PointerMove(float x, float y) {
    next_.pointer.MoveTo(x, y);
}
void HeadlessGame::PointerUp(float x, float y) {
    next_.pointer.Release(x, y);
}

void HeadlessGame::PointerDownWorld(float x, float y) {
    // The conversion uses the camera as it stands at this call, not when the frame runs.
    const Vec2 p = WorldToScreenPixels(*world_, x, y);
    PointerDown(p.x, p.y);
}
void HeadlessGame::PointerUpWorld(float x, float y) {
    const Vec2 p = WorldToScreenPixels(*world_, x, y);
    PointerUp(p.x, p.y);
}

void HeadlessGame::SetKey(Key k, bool held) {
    next_.SetKey(k, held);
}

bool HeadlessGame::ClickPath(const std::string& path) {
    // The tap happens at once and does not wait in next_ for a Step.
    return Tap(world_->FindByPath(path));
}

}  // namespace platform
