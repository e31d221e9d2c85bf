/*
 * Plays the battle's sound cues through one shared audio source. Awake claims the singleton slot,
 * Start looks up the source, and each cue method hands its own clip to PlayClip, where the checks
 * for a missing clip or source are kept together.
 */
#include "game/presentation/SoundManager.h"

#include "engine/core/GameObject.h"

namespace game {

engine::ComponentRef<SoundManager> SoundManager::instance;

const engine::ClassInfo& SoundManager::Describe() {
    // The strings repeat the member names letter for letter, including `itemPicUp` and
    // `BicExplotion`. Data that refers to a field or operation by name depends on them, so they
    // cannot be respelled on their own.
    static const engine::ClassInfo info = engine::ClassBuilder<SoundManager>("SoundManager")
                                              .Field<&SoundManager::sndExplosion>("sndExplosion")
                                              .Field<&SoundManager::itemPicUp>("itemPicUp")
                                              .Field<&SoundManager::bicExplosion>("bicExplosion")
                                              .Field<&SoundManager::playerExp>("playerExp")
                                              .Field<&SoundManager::playerShot>("playerShot")
                                              .Field<&SoundManager::levelUpSound>("levelUpSound")
                                              .Op<&SoundManager::PlaySound>("PlaySound")
                                              .Op<&SoundManager::ItemPickUpSound>("ItemPickUpSound")
                                              .Op<&SoundManager::BicExplotion>("BicExplotion")
                                              .Op<&SoundManager::PlayerExp>("PlayerExp")
                                              .Op<&SoundManager::ShotSound>("ShotSound")
                                              .Op<&SoundManager::LevelUpSound>("LevelUpSound")
                                              .Build();
    return info;
}

void SoundManager::Awake() {
    // A live instance is left in place, so the order of creation decides which manager serves the
    // callers.
    if (!instance) instance = this;
}

void SoundManager::Start() {
    myAudip = gameObject().GetComponent<engine::AudioSource>();
}

// Shared by the cue methods, so a new cue needs no checks of its own. Each call is a one-shot,
// which lets a rapid run of shots overlap instead of cutting one another off.
void SoundManager::PlayClip(engine::ClipRef clip) {
    if (!clip) return;
    if (auto* source = myAudip.get()) source->PlayOneShot(clip);
}

void SoundManager::PlaySound() {
    PlayClip(sndExplosion);
}
void SoundManager::ItemPickUpSound() {
    PlayClip(itemPicUp);
}
void SoundManager::BicExplotion() {
    PlayClip(bicExplosion);
}
void SoundManager::PlayerExp() {
    PlayClip(playerExp);
}
void SoundManager::ShotSound() {
    PlayClip(playerShot);
}
void SoundManager::LevelUpSound() {
    PlayClip(levelUpSound);
}

}  // namespace game
