#pragma once
// The battle's wave director, on the object tagged "GameController". It shows the aircraft picked
// in the hangar, plays the wave list (spawning enemy copies around the field's edge or inside the
// player's flying area), repeats the later waves in endless mode, and keeps the run's score and kill
// count on screen. Receives AddScore and AddCount by name from enemies, shots and pickups.
//
// Saved keys: reads "decoration", "PlayerSelect" and "stageLevel" on creation; writes "score" on
// every AddScore and, in endless mode with a message label, "stageLevel" at every wave start.
//
// A wave index that names no wave at a wave start (an empty list, a repeatFromWave outside the
// list, a negative stored stage) leaves the director idle for the rest of the battle, with one
// warning in the debug log.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/GameNames.h"
#include "game/battle/WaveRecords.h"

namespace game {

class GameCantrollor : public engine::Component {
    ENGINE_COMPONENT(GameCantrollor)
  public:
    std::string playerTag{kTagPlayer};
    engine::ObjectRef playerObject;  // internal: the player's aircraft, found before the first frame
    int32_t score = 0;
    int32_t count = 0;  // kill count (sum of what enemies report)
    // Enemies placed "outside" appear 2 units beyond the frame with corners (x, y) and (-x, -y).
    engine::Rect spawnArea{-7, -4, 7, 4};
    // internal: copied from the player's controller; width/height hold the far x and y.
    engine::Rect moveArea{};
    int32_t currentWave = 0;  // index into waves; set from "stageLevel" on creation
    std::vector<KORVATH::Wave> waves;
    KORVATH::EndlessMode endlessMode;
    engine::ComponentRef<engine::Text> stageMessageObject;
    engine::ObjectRef particleObj;  // shown with the endless wave message
    engine::ComponentRef<engine::Text> scoreText;
    engine::ComponentRef<engine::Text> textEnemyCount;
    engine::ComponentRef<engine::Text> allDecorationText;
    // One aircraft object per roster row; the selected one is activated on creation.
    engine::ObjectRef playerF86, playerMig21, playerF4, playerF5, playerF16, playerSu27, playerHarrier,
        playerMirage, playerT50, playerSu35, playerF18, playerRafale, playerFa50, playerF15, playerTypoon,
        playerA10, playerF35a;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddScore(int32_t addValue);
    void AddCount(int32_t addCount);
    // Marks the wave over and starts the next one, a repeat pass, or nothing (idle).
    void WaveCleared();
    // Begins a repeat pass at repeatFromWave.
    void RepeatWave();
    // Shows the message, prepares the current wave's lines, then after 0.5 s lets them spawn.
    engine::Routine StartWave();
    engine::Routine WaitASec(float time);

    // True while a wave is being prepared and once the director is idle.
    bool waveCleared() const { return waveIsCleared; }

  private:
    engine::Routine WaveMassageOff();
    bool HasWave(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < waves.size(); }
    void PrepareLines(KORVATH::Wave& w);
    void SpawnUnit(const KORVATH::Spawn& line);
    engine::ObjectRef* AircraftObject(int32_t rosterIndex);  // null outside the roster

    // Logs, once, that the data left the director without a wave to play.
    void ReportNoWave();

    bool waveIsCleared = false;
    bool reportedNoWave = false;
};

}  // namespace game
