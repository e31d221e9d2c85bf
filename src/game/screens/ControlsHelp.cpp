/*
 * Fills a key-name pattern and writes it into the Text beside it. Write records the change
 * counters of the keys and the strings that it used, and Update compares them each frame, calling
 * Write again only when one has moved.
 */
#include "game/screens/ControlsHelp.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/SteeringKeys.h"
#include "engine/ui/Strings.h"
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
    const auto* strings = world().GetService<engine::Strings>();
    if (!written_ || (keys && keys->changes != seen_) || (strings && strings->generation() != seenStrings_))
        Write();
}

void ControlsHelp::Write() {
    auto* text = gameObject().GetComponent<engine::Text>();
    // Leaves written_ false, so Update tries again each frame until there is a Text.
    if (!text) return;
    // Default keys for when there is no service; declared here so that k stays valid throughout
    // the call.
    const engine::SteeringKeys fallback;
    const auto* service = world().GetService<engine::SteeringKeys>();
    const engine::SteeringKeys& k = service ? *service : fallback;
    seen_ = k.changes;
    written_ = true;
    const auto* strings = world().GetService<engine::Strings>();
    seenStrings_ = strings ? strings->generation() : 0;
    const std::string_view pattern =
        strings && strings->Has("help.keys")
            ? strings->Get("help.keys")
            : std::string_view(
                  "Keys: arrows or {left}/{right} turn, up or {fly} flies. Pad: stick turns, A flies.");
    // The pattern's {left}, {right} and {fly} are the keys' names.
    const std::string line =
        engine::Strings::Substitute(pattern, {{"left", k.turnLeft}, {"right", k.turnRight}, {"fly", k.fly}});
    text->SetText(line);
}

}  // namespace game
