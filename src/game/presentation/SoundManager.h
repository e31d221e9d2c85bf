#pragma once
// The battle's sound cues: one clip per game event, played as overlapping one-shots on the audio
// source of this component's own object.
//
// Singleton: the first SoundManager created while `instance` holds no live component becomes it;
// later ones stay silent bystanders. Callers go through the instance and tolerate its absence:
//   if (auto* s = game::SoundManager::instance.get()) s->ShotSound();
// A cue asked for before Start (the audio source is not known yet), with no audio source on the
// object, or whose clip is unset plays nothing.
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace game {

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
  public:
    // Empty once the serving component is removed (with its scene or on its own).
    static engine::ComponentRef<SoundManager> instance;

    engine::ClipRef sndExplosion;  // an enemy destroyed
    engine::ClipRef itemPicUp;     // a pickup collected
    engine::ClipRef bicExplosion;  // a blast spawned
    engine::ClipRef playerExp;     // the player's aircraft destroyed
    engine::ClipRef playerShot;    // one muzzle of a weapon volley
    engine::ClipRef levelUpSound;  // an aircraft level-up

    void Awake() override;
    void Start() override;

    void PlaySound();        // sndExplosion
    void ItemPickUpSound();  // itemPicUp
    void BicExplotion();     // bicExplosion
    void PlayerExp();        // playerExp
    void ShotSound();        // playerShot
    void LevelUpSound();     // levelUpSound

  private:
    void PlayClip(engine::ClipRef clip);

    engine::ComponentRef<engine::AudioSource> myAudip;  // taken in Start from this object
};

}  // namespace game
