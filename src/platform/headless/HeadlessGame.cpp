#include "platform/headless/HeadlessGame.h"

#include "engine/core/GameObject.h"
#include "engine/data/EngineServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
    world_ = std::make_unique<World>();
    world_->dataRoots() = options_.dataRoots;
    world_->SetFrameTime(options_.dt);
    world_->random().Seed(options_.seed);
    world_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    world_->SetTrace(options_.trace);
    store_ = std::make_unique<Store>();
    if (!options_.storePath.empty()) {
        // Only another running copy stops the game; any other trouble leaves a store in memory,
        // and the store tells the player.
        std::string error;
        bool inUse = false;
        if (!store_->OpenDurable(options_.storePath, &error, &inUse) && inUse)
            throw std::runtime_error(error);
    }
    world_->SetStore(store_.get());
    audio_ = std::make_unique<RecordingAudioOutput>();
    services_ = std::make_unique<EngineServices>(*world_, audio_.get());
    if (options_.registerClasses) options_.registerClasses(*world_);
}

HeadlessGame::~HeadlessGame() {
    world_->ClearScene();
    services_.reset();
    store_->Close();
}

void HeadlessGame::LoadScene(const std::string& name) { world_->LoadSceneNow(name); }

void HeadlessGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->SetInput(next_);
        next_.pointer.pressed = false;
        next_.pointer.released = false;
        world_->RunFrame();
        store_->Tick(world_->time());
    }
}

void HeadlessGame::PointerDown(float x, float y) {
    next_.pointer.pressed = true;
    next_.pointer.held = true;
    next_.pointer.x = x;
    next_.pointer.y = y;
}
void HeadlessGame::PointerMove(float x, float y) {
    next_.pointer.x = x;
    next_.pointer.y = y;
}
void HeadlessGame::PointerUp(float x, float y) {
    next_.pointer.released = true;
    next_.pointer.held = false;
    next_.pointer.x = x;
    next_.pointer.y = y;
}

namespace {
Vec3 WorldToPixels(World& w, float x, float y) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint({x, y, 0});
    // No camera: the default view (half-height 5 around the origin).
    float ppu = static_cast<float>(w.screenHeight()) / 10.0f;
    return {w.screenWidth() * 0.5f + x * ppu, w.screenHeight() * 0.5f + y * ppu, 0};
}
}  // namespace

void HeadlessGame::PointerDownWorld(float x, float y) {
    Vec3 p = WorldToPixels(*world_, x, y);
    PointerDown(p.x, p.y);
}
void HeadlessGame::PointerUpWorld(float x, float y) {
    Vec3 p = WorldToPixels(*world_, x, y);
    PointerUp(p.x, p.y);
}

void HeadlessGame::SetKey(Key k, bool held) { next_.SetKey(k, held); }

bool HeadlessGame::ClickPath(const std::string& path) {
    GameObject* o = world_->FindByPath(path);
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* b = o->GetComponent<Button>()) {
        if (!b->interactable) return false;
        b->Click();
        return true;
    }
    if (auto* t = o->GetComponent<Toggle>()) {
        if (!t->interactable) return false;
        t->Click();
        return true;
    }
    return false;
}

}  // namespace engine
