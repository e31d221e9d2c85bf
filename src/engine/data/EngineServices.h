#pragma once
// The engine's modules wired into one world: engine component classes, the art and clip libraries
// behind asset fields, the scene loader, and the systems that take part in the frame (contacts,
// UI). Both the window and the headless runner build one of these.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/World.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/ui/Strings.h"

namespace engine {

class AudioOutput;
class ContactSystem;
class UiSystem;

class EngineServices {
  public:
    // Registers the engine's classes and services with `world` (data roots must be set).
    EngineServices(World& world, AudioOutput* audio);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    ShapeLibrary& shapes() { return shapes_; }
    ClipLibrary& clips() { return *clips_; }
    ContactSystem* contacts() { return contacts_.get(); }
    UiSystem* ui() { return ui_.get(); }
    // The texts of data/strings.yaml (the first root that has one; none: no texts).
    Strings& strings() { return strings_; }

  private:
    World& world_;
    ShapeLibrary shapes_;
    Strings strings_;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<ContactSystem> contacts_;
    std::unique_ptr<UiSystem> ui_;
};

// Registers the engine's own component classes (colliders, camera, sprites, audio source, UI).
void RegisterEngineClasses(World& world);

}  // namespace engine
