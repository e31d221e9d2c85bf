#pragma once
// Registration of the engine's UI component classes (canvas, rect layout, widgets, animator).
#include "engine/core/World.h"

namespace engine {

void RegisterUiClasses(World& world);

}  // namespace engine
