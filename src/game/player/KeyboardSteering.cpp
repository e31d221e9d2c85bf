/*
 * Translates held and pressed keys into the same calls and state that pointer steering uses.
 * Turning goes straight to PlayerRotate, while a press places a marker through TargetObj and then
 * sets `click`, after which PlayerRotate does the flying.
 */
#include "game/player/KeyboardSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "game/player/PlayerCtrol.h"
#include "game/player/PlayerRotate.h"
#include "game/player/TargetObj.h"

namespace game {

const engine::ClassInfo& KeyboardSteering::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<KeyboardSteering>("KeyboardSteering")
                                              .Field<&KeyboardSteering::turnSpeed>("turnSpeed")
                                              .Field<&KeyboardSteering::flyDistance>("flyDistance")
                                              .Build();
    return info;
}

void KeyboardSteering::Start() {
    rotate_ = gameObject().GetComponent<PlayerRotate>();
    craft_ = gameObject().GetComponent<PlayerCtrol>();
}

void KeyboardSteering::Update() {
    PlayerRotate* rotate = rotate_.get();
    if (!rotate) return;
    const engine::InputState& in = world().input();
    // Left counts as positive, and both keys held together cancel to 0.
    const float turn =
        (in.KeyHeld(engine::Key::Left) ? 1.0f : 0.0f) - (in.KeyHeld(engine::Key::Right) ? 1.0f : 0.0f);
    if (turn != 0) rotate->TurnBy(turn * turnSpeed * deltaTime());

    const bool up = in.KeyHeld(engine::Key::Up) || in.KeyHeld(engine::Key::Enter);
    const bool pressed = up && !upHeld_;
    // Stored before the return below, so a key held since a marker was out does not count as a new
    // press once that marker is gone.
    upHeld_ = up;
    static const engine::NameId kTarget = engine::Names::Intern("Target");
    if (!pressed || world().FindWithTag(kTarget)) return;
    TargetObj* markers = TargetObj::instance.get();
    if (!markers) return;
    // The nose is the craft's local +y: its heading is the turn plus 90 degrees.
    const float heading = (transform().rotationZ() + 90) * engine::kDegToRad;
    const engine::Vec3 at = transform().position();
    // At rotation 0 the heading is 90 degrees, so the goal lies flyDistance straight up.
    engine::Vec3 goal{at.x + std::cos(heading) * flyDistance, at.y + std::sin(heading) * flyDistance, 0};
    if (const PlayerCtrol* craft = craft_.get()) {
        const engine::Rect& a = craft->moveArea;  // width and height are the far corner
        // std::clamp needs its lower bound first, hence the min and max of the two corners. With
        // the far y at 5, a goal at y 7 becomes 5.
        goal.x = std::clamp(goal.x, std::min(a.x, a.width), std::max(a.x, a.width));
        goal.y = std::clamp(goal.y, std::min(a.y, a.height), std::max(a.y, a.height));
    }
    markers->TargetPosition(goal);
    // Has to follow TargetPosition, because placing a marker clears `click`.
    rotate->click = true;
}

}  // namespace game
