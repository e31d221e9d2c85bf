/*
 * Connects the engine's modules to one world: asset libraries, texts, contacts, UI, component
 * classes and the scene loader. The constructor reads the world's data roots once, so they must be
 * set beforehand, and then gives the world plain pointers to services that this object or the
 * caller owns. The destructor withdraws those pointers, so the world must still exist then.
 */
#include "engine/data/EngineServices.h"

#include <filesystem>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiClasses.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterEngineClasses(World& world) {
    world.RegisterClass(Camera::Describe());
    world.RegisterClass(SpriteRenderer::Describe());
    world.RegisterClass(AudioSource::Describe());
    world.RegisterClass(CircleCollider2D::Describe());
    world.RegisterClass(BoxCollider2D::Describe());
    RegisterUiClasses(world);
}

EngineServices::EngineServices(World& world, AudioOutput* audio) : world_(world) {
    std::vector<std::filesystem::path> roots(world.dataRoots().begin(), world.dataRoots().end());
    shapes_.SetRoots(roots);
    clips_ = std::make_unique<ClipLibrary>(world.dataRoots());
    world.SetService<ShapeLibrary>(&shapes_);
    world.SetService<ClipLibrary>(clips_.get());
    // A null audio makes GetService return null, just as if none had been set.
    world.SetService<AudioOutput>(audio);
    for (const auto& r : roots) {
        std::error_code ec;
        // With ec, a missing or unreadable root counts as having no file instead of throwing. The
        // first root that has one supplies all the texts; later roots are not merged in.
        if (!std::filesystem::is_regular_file(r / "strings.yaml", ec)) continue;
        strings_ = Strings::Load((r / "strings.yaml").string());
        break;
    }
    world.SetService<Strings>(&strings_);
    world.SetAssetResolver("shape",
                           [this](std::string_view name) { return shapes_.LoadIfPresent(name).index; });
    world.SetAssetResolver("clip", [this](std::string_view name) { return clips_->Find(name).value; });
    contacts_ = std::make_unique<ContactSystem>(world);
    ui_ = std::make_unique<UiSystem>(world);
    RegisterEngineClasses(world);
    InstallSceneLoader(world);
}

EngineServices::~EngineServices() {
    world_.SetService<ShapeLibrary>(nullptr);
    world_.SetService<ClipLibrary>(nullptr);
    world_.SetService<AudioOutput>(nullptr);
    world_.SetService<Strings>(nullptr);
}

}  // namespace engine
