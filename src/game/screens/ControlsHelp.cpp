#include "game/screens/ControlsHelp.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/SteeringKeys.h"
#include "engine/ui/Text.h"

namespace game {

const engine::ClassInfo& ControlsHelp::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ControlsHelp>("ControlsHelp").Build();
    return info;
}

void ControlsHelp::Start() {
    Write();
}

void ControlsHelp::Update() {
    const auto* keys = world().GetService<engine::SteeringKeys>();
    if (!written_ || (keys && keys->changes != seen_)) Write();
}

void ControlsHelp::Write() {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    const engine::SteeringKeys fallback;
    const auto* service = world().GetService<engine::SteeringKeys>();
    const engine::SteeringKeys& k = service ? *service : fallback;
    seen_ = k.changes;
    written_ = true;
    std::string line;
    engine::AssignConcat(line, {"Keys: arrows or ", k.turnLeft, "/", k.turnRight, " turn, up or ", k.fly,
                                " flies. Pad: stick turns, A flies."});
    text->SetText(line);
}

}  // namespace game
