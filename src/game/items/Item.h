#pragma once
// A dropped pickup. It waits for the object tagged `targetTag` to come strictly within
// `pickupRange` (in the plane), then gives its own score at once, plays the pick-up cue and sends
// its effects by name after their delays. It does not move.
//
// Timing contract (what the template data can rely on):
// - The item's own AddScore goes out in the frame of the pick-up.
// - Each effect is sent in the first frame in which its delay has passed (delay 0: the next frame).
// - The item is removed at the end of the frame in which the shortest effect delay has passed;
//   effects due later are never sent. With no effects it stays, unable to be picked up again,
//   until its lifetime has run out and `time` seconds more have passed.
// - From expiry on, a removal routine is started in every frame; the first one removes the item
//   `time` seconds after expiry. Until then it can still be picked up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Names.h"
#include "engine/core/Refs.h"
#include "game/GameNames.h"
#include "game/items/ItemFunction.h"

namespace engine {
class Transform;
}

namespace game {

class Item : public engine::Component {
    ENGINE_COMPONENT(Item)
  public:
    std::string targetTag{kTagPlayer};                // who can pick it up; read when the item starts
    std::vector<KORVATH::ItemFunction> itemFunction;  // effects, started in list order
    engine::TemplateRef spawnObject;                  // spawned at the picker at pick-up (may be unset)
    float removeAfter = 8;                            // lifetime countdown, seconds; runs on after pick-up
    int32_t score = 100;                              // sent as AddScore at pick-up; 0 sends none
    float pickupRange = 0.5f;                         // world units, compared strictly
    bool pickedUp = false;
    int32_t time = 0;  // seconds of the removal routine's wait

    void Start() override;
    void Update() override;

    // Gives the item's effects to `otherItem`, the picker. Takes a transform, so it is a direct call
    // only (operations by name carry no transforms).
    void PickupItem(engine::Transform& otherItem);
    // One effect, `functionDelay` seconds from now. Two arguments: a direct call only.
    engine::Routine ExecuteFunction(int32_t functionIndex, float functionDelay);
    void DisableItem();  // switches the contact shape off

  private:
    engine::Routine RemoveItem();
    engine::Routine WaitASec(float seconds);  // waits, then removes the item

    engine::NameId targetTagId_{};
};

}  // namespace game
