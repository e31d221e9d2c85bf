/*
 * Steers the craft by pointer in two ways: Update turns it while the pointer is held, and
 * LateUpdate counts presses to detect a double tap. Once `click` is set, by a double tap or from
 * outside, LateUpdate schedules MovePalyer each frame, and that takes one step towards the marker
 * until it is reached.
 */
#include "game/player/PlayerRotate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameNames.h"
#include "game/player/TargetObj.h"
#include "game/progress/PlayerStatus.h"

namespace game {

const engine::ClassInfo& PlayerRotate::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<PlayerRotate>("PlayerRotate")
                                              .Field<&PlayerRotate::angleSpeed>("angleSpeed")
                                              .Field<&PlayerRotate::posSpeed>("posSpeed")
                                              .Field<&PlayerRotate::click>("click")
                                              .Field<&PlayerRotate::coolTimeMax>("coolTimeMax")
                                              .Op<&PlayerRotate::MovePalyer>("MovePalyer")
                                              .Op<&PlayerRotate::ReSetMoveTime>("ReSetMoveTime")
                                              .Build();
    return info;
}

void PlayerRotate::Start() {
    click = false;
    myCam = engine::Camera::main();
    playerStatus = gameObject().GetComponent<PlayerStatus>();
    if (PlayerStatus* status = playerStatus.get()) posSpeed = status->status.spd;
}

void PlayerRotate::Update() {
    if (PlayerStatus* status = playerStatus.get()) posSpeed = status->status.spd;
    const engine::PointerState& pointer = world().input().pointer;
    if (pointer.pressed) {
        // Remembers where the drag began and the turn total so far, so a new drag continues from
        // the old total without a jump.
        v3 = pointer.x;
        dx = put;
    }
    if (pointer.held) {
        // With a total of 20 at the press and the pointer moved from x 100 to 130, this gives 20 -
        // (100 - 130) = 50.
        put = dx - (v3 - pointer.x);
        transform().SetEulerAngles({0, 0, put * angleSpeed});
    }
}

void PlayerRotate::LateUpdate() {
    if (world().input().pointer.pressed) {
        ++count;
        // Each press starts its own reset, and the earliest one clears the whole count. With
        // coolTimeMax 0.3, presses at 0 and 0.2 s make a double tap; at 0 and 0.4 s they do not.
        StartRoutine(ReSetMoveTime(), "ReSetMoveTime");
    }
    if (count >= 2) {
        click = true;
        // `click` outlasts the count, so the flight goes on through the next branch after the
        // reset.
        Invoke("MovePalyer", 0);
    } else if (click) {
        Invoke("MovePalyer", 0);
    } else {
        CancelInvoke("MovePalyer");
    }
}

engine::Routine PlayerRotate::ReSetMoveTime() {
    co_await engine::WaitSeconds{coolTimeMax};
    count = 0;
}

void PlayerRotate::MovePalyer() {
    const GameNames& names = GameNames::Get();
    engine::Camera* camera = myCam.get();
    if (!camera) return;
    const engine::PointerState& pointer = world().input().pointer;
    const engine::Vec3 onScreen = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    const engine::Vec3 touched{onScreen.x, onScreen.y, 0};

    // Read once: placing the marker below clears `click`, and this step goes on regardless.
    if (!click) return;
    if (pointer.pressed && !world().FindWithTag(names.target)) {
        if (TargetObj* markers = TargetObj::instance.get()) markers->TargetPosition(touched);
    }

    // Looked up again because the marker may have been placed just above.
    engine::GameObject* marker = world().FindWithTag(names.target);
    targetObject = marker;
    if (!marker) return;

    engine::Transform& self = transform();
    const engine::Vec3 goal = marker->transform().position();
    const engine::Vec3 from = self.position();
    // The nose is local +y, so 90 degrees come off: a goal straight to the right gives 0 - 90 =
    // -90.
    self.SetRotationZ(std::atan2(goal.y - from.y, goal.x - from.x) * engine::kRadToDeg - 90);
    // posSpeed is the distance of one step, with no frame time applied. MoveTowards stops at the
    // goal without overshooting, which lets the exact comparison below detect arrival.
    const engine::Vec3 next = engine::MoveTowards(from, goal, posSpeed);
    self.SetPosition(next);
    if (next == goal) {
        click = false;
        // Cleared along with `click`, or a count still at 2 would set `click` again in the next
        // LateUpdate.
        count = 0;
        world().Destroy(marker);
    }
}

}  // namespace game
