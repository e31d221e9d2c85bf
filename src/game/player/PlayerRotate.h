#pragma once
// One-finger steering of the player's aircraft. Dragging sideways turns the craft on the spot; the
// angle is absolute, `angleSpeed` degrees per pixel of the horizontal drag accumulated over the
// whole battle, so a new press continues from where the last drag ended. Two presses within
// `coolTimeMax` seconds enter move mode: the craft turns toward the "Target" marker and steps
// `posSpeed` world units toward it per frame (not scaled by the frame time) until it arrives,
// which removes the marker and ends move mode. The marker itself is placed through the TargetObj
// singleton by the press that completes a double tap while no marker exists.
//
// Frame placement: drag turning in Update; tap counting in LateUpdate, which schedules MovePalyer
// with zero delay so that it runs later in the same frame (scheduled calls come after LateUpdate)
// and still sees that frame's press.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/render/Camera.h"

namespace game {

class PlayerStatus;

class PlayerRotate : public engine::Component {
    ENGINE_COMPONENT(PlayerRotate)
  public:
    float angleSpeed = 0;   // degrees of turn per pixel of horizontal drag
    float posSpeed = 0;     // world units per move step; overwritten every frame with status.spd
    bool click = false;     // move mode: a step toward the marker every frame
    float coolTimeMax = 0;  // double-tap window: each press is forgotten this long after it, seconds

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // One step of move mode. Reached only through the zero-delay call scheduled by LateUpdate.
    void MovePalyer();
    // Started by every press: forgets the presses `coolTimeMax` (as at the press) seconds later.
    engine::Routine ReSetMoveTime();

    // Turns by `degrees` (counter-clockwise positive) as a drag of that many degrees would: the
    // next drag goes on from here (keys and pads steer through this).
    void TurnBy(float degrees);

    int32_t tapCount() const { return count; }
    float dragPixels() const { return put; }

  private:
    engine::ComponentRef<engine::Camera> myCam;
    engine::ComponentRef<PlayerStatus> playerStatus;
    engine::ObjectRef targetObject;  // the marker found by the last move step
    float v3 = 0;                    // pointer x (pixels) at the last press
    float dx = 0;                    // `put` at the last press
    float put = 0;                   // accumulated horizontal drag, pixels, rightward positive
    int32_t count = 0;
};

}  // namespace game
