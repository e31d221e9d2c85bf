/*
 * Turns nearness into a pick-up: Update measures the distance to the tagged object, and PickupItem
 * then starts one ExecuteFunction routine per effect, sends the score and switches the contact
 * shape off. Effects and removal share one wait, since WaitASec destroys the item when it ends.
 * The removeAfter countdown runs beside this and starts RemoveItem on expiry. Start has to run
 * first, as it fills the tag id used by the lookups.
 */
#include "game/items/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/GameNames.h"
#include "game/presentation/SoundManager.h"

namespace game {

const engine::ClassInfo& Item::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Item>("Item")
                                              .Field<&Item::targetTag>("targetTag")
                                              .Field<&Item::itemFunction>("itemFunction")
                                              .Field<&Item::spawnObject>("spawnObject")
                                              .Field<&Item::removeAfter>("removeAfter")
                                              .Field<&Item::score>("score")
                                              .Field<&Item::pickupRange>("pickupRange")
                                              .Field<&Item::pickedUp>("pickedUp")
                                              .Field<&Item::time>("time")
                                              .Op<&Item::RemoveItem>("RemoveItem")
                                              .Op<&Item::WaitASec>("WaitASec")
                                              .Op<&Item::DisableItem>("DisableItem")
                                              .Build();
    return info;
}

void Item::Start() {
    // Interned once, so a later change to targetTag does not alter whom Update looks for.
    targetTagId_ = engine::Names::Intern(targetTag);
}

void Item::Update() {
    engine::GameObject* picker = world().FindWithTag(targetTagId_);

    // Runs ahead of the early return below, so an item that was picked up, or has no picker about,
    // still expires.
    removeAfter -= deltaTime();
    if (removeAfter <= 0) {
        engine::Collider2D* shape = gameObject().GetComponent<engine::Collider2D>();
        if (shape && shape->enabled()) DisableItem();
        StartRoutine(RemoveItem(), "RemoveItem");
    }

    if (!picker || pickedUp) return;
    const engine::Vec2 offset = picker->transform().position().xy() - transform().position().xy();
    if (offset.Length() < pickupRange) {
        pickedUp = true;
        PickupItem(picker->transform());
    }
}

void Item::PickupItem(engine::Transform& otherItem) {
    const GameNames& names = GameNames::Get();
    // Only the effects and the spawn depend on the tag; score, cue and switching off follow for
    // whatever transform is passed in.
    if (otherItem.gameObject().CompareTag(targetTag)) {
        for (size_t i = 0; i < itemFunction.size(); ++i) {
            const float delay = itemFunction[i].functionDelay;
            // Keeps the lifetime countdown from removing the item before this effect is due.
            if (delay > removeAfter) removeAfter = delay + 0.5f;
            StartRoutine(ExecuteFunction(static_cast<int32_t>(i), delay), "ExecuteFunction");
        }
        if (spawnObject) {
            if (engine::GameObject* picker = world().FindWithTag(targetTagId_)) {
                world().Instantiate(spawnObject, picker->transform().position(), engine::Vec3{});
            }
            // Starts the removal at pick-up, so the item goes `time` seconds later at the latest,
            // even without effects.
            StartRoutine(RemoveItem(), "RemoveItem");
        }
    }
    if (engine::GameObject* director = world().FindWithTag(names.gameController); director && score != 0)
        world().SendMessage(director, names.addScore, engine::Arg(score));
    if (SoundManager* sound = SoundManager::instance.get()) sound->ItemPickUpSound();
    DisableItem();
}

// Waiting through WaitASec also requests the item's removal. With delays 0 and 2, the first effect
// is sent and the item is gone before the second falls due.
engine::Routine Item::ExecuteFunction(int32_t functionIndex, float functionDelay) {
    co_await StartRoutine(WaitASec(functionDelay), "WaitASec");
    // The list is read only after the wait, so the index is checked here; one out of range sends
    // nothing.
    if (functionIndex < 0 || static_cast<size_t>(functionIndex) >= itemFunction.size()) co_return;
    const KORVATH::ItemFunction& effect = itemFunction[static_cast<size_t>(functionIndex)];
    if (effect.functionTargetTag.empty() || effect.functionName.empty()) co_return;
    if (engine::GameObject* receiver = world().FindWithTag(effect.functionTargetTag))
        world().SendMessage(receiver, effect.functionName, engine::Arg(effect.functionParameter));
}

engine::Routine Item::RemoveItem() {
    co_await StartRoutine(WaitASec(static_cast<float>(time)), "WaitASec");
    world().Destroy(&gameObject());
}

engine::Routine Item::WaitASec(float seconds) {
    co_await engine::WaitSeconds{seconds};
    world().Destroy(&gameObject());
}

// The distance test in Update does not use this shape, so it is pickedUp that prevents a second
// pick-up.
void Item::DisableItem() {
    if (engine::Collider2D* shape = gameObject().GetComponent<engine::Collider2D>()) shape->SetEnabled(false);
}

}  // namespace game
