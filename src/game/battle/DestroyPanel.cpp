/*
 * Destroys whatever object enters the trigger if it carries the cloud tag, and leaves all others
 * alone.
 */
#include "game/battle/DestroyPanel.h"

#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "game/GameNames.h"

namespace game {

void DestroyPanel::OnTriggerEnter2D(const engine::ContactInfo& contact) {
    const GameNames& names = GameNames::Get();
    // The contact may have no other object, so that is tested before its tag is read.
    if (contact.other && contact.other->tag() == names.cloud) world().Destroy(contact.other);
}

const engine::ClassInfo& DestroyPanel::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<DestroyPanel>("DestroyPanel").Build();
    return info;
}

}  // namespace game
