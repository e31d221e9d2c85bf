/*
 * Runs a battle's waves. Awake activates the chosen aircraft and reads the saved stage, and Start
 * finds the player and enters the wave cycle. In that cycle WaveCleared picks the next wave or a
 * repeat, StartWave prepares its spawn lines and pauses, and Update then releases units until the
 * wave is over and calls WaveCleared again. The flag waveIsCleared hands control between them:
 * while it is set Update does nothing. The wave data itself is the working state, so counts and
 * timers in `waves` change as the battle runs.
 */
#include "game/battle/GameCantrollor.h"

#include <array>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/GameNames.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/Roster.h"
#include "game/progress/SavedCount.h"

namespace game {

namespace {
constexpr float kWaveStartPause = 0.5f;   // seconds between a wave's preparation and its first spawns
constexpr float kMessageShowTime = 3.0f;  // seconds the endless wave message stays up
constexpr float kOffFieldMargin = 2.0f;   // how far outside the spawn frame "outside" units appear
}  // namespace

// Maps a roster index to the field holding that aircraft through a table of member pointers, so
// index 0 gives playerF86 and index 4 gives playerF16. The table's order must match the roster's,
// because the saved selection is such an index. An index outside the table gives null, and Awake
// then activates no aircraft.
engine::ObjectRef* GameCantrollor::AircraftObject(int32_t rosterIndex) {
    // Roster order (see game/progress/Roster.h).
    static constexpr std::array<engine::ObjectRef GameCantrollor::*, kRosterSize> kByRoster = {
        &GameCantrollor::playerF86,     &GameCantrollor::playerMig21,  &GameCantrollor::playerF4,
        &GameCantrollor::playerF5,      &GameCantrollor::playerF16,    &GameCantrollor::playerSu27,
        &GameCantrollor::playerHarrier, &GameCantrollor::playerMirage, &GameCantrollor::playerT50,
        &GameCantrollor::playerSu35,    &GameCantrollor::playerF18,    &GameCantrollor::playerRafale,
        &GameCantrollor::playerFa50,    &GameCantrollor::playerF15,    &GameCantrollor::playerTypoon,
        &GameCantrollor::playerA10,     &GameCantrollor::playerF35a,
    };
    if (rosterIndex < 0 || rosterIndex >= static_cast<int32_t>(kByRoster.size())) return nullptr;
    return &(this->*kByRoster[static_cast<size_t>(rosterIndex)]);
}

// The aircraft is activated here, before Start looks the player up by tag.
void GameCantrollor::Awake() {
    engine::Store& store = world().store();
    if (auto* label = allDecorationText.get())
        engine::AssignConcat(label->text, {"X ", engine::NumberText(store.GetInt(kKeyDecoration, 0))});

    // Activating the aircraft wakes its controller and status inside this call.
    if (engine::ObjectRef* aircraft = AircraftObject(store.GetInt(kKeyPlayerSelect, 0)))
        if (engine::GameObject* o = aircraft->get()) o->SetActive(true);

    currentWave = store.GetInt(kKeyStageLevel, 0);
}

void GameCantrollor::Start() {
    engine::GameObject* player = world().FindWithTag(playerTag);
    playerObject = player;
    if (player) {
        world().SendMessage(player, GameNames::Get().setSpawnArea, engine::Arg(spawnArea));
        // Inside spawns use the player's own movement area; without a PlayerCtrol on the player,
        // moveArea keeps the value it had.
        if (const auto* craft = player->GetComponent<PlayerCtrol>()) moveArea = craft->moveArea;
    }

    // A stored stage past the list (saved during an earlier endless battle) resumes the repeat pass
    // it belonged to. The result may still lie past the list; WaveCleared treats that as its end.
    const auto waveCount = static_cast<int32_t>(waves.size());
    // With 10 waves and repeatFromWave 2, a stored stage of 23 resumes as repeat pass 2 at wave
    // index 2 + 3 = 5. A stored 19 gives pass 1 and index 2 + 9 = 11, which is past the list. The
    // test for an empty list also guards the division.
    if (waveCount > 0 && currentWave >= waveCount && endlessMode.repeatCount == 0) {
        endlessMode.repeatCount = currentWave / waveCount;
        currentWave = endlessMode.repeatFromWave + currentWave % waveCount;
    }

    WaveCleared();

    score = 0;
    // Adding 0 leaves the score at 0 but writes it to the label and the store, replacing the last
    // battle's score.
    AddScore(0);
}

void GameCantrollor::Update() {
    // Idle between waves and after the last one; the range test protects the indexing below.
    if (waveIsCleared || !HasWave(currentWave)) return;
    KORVATH::Wave& w = waves[static_cast<size_t>(currentWave)];
    const float dt = deltaTime();

    for (KORVATH::Spawn& line : w.spawns) {
        // A line waits out its own delay first, and its interval clock does not run during that
        // time.
        if (line.spawnDelay > 0) {
            line.spawnDelay -= dt;
            continue;
        }
        line.spawnRateCount += dt;
        if (line.countTemp >= 1 && line.spawnRateCount >= line.spawnRate) {
            // The clock restarts from 0 and the excess is not carried over, so a line releases at
            // most one unit per frame even after a long one.
            line.spawnRateCount = 0;
            SpawnUnit(line);
            line.countTemp -= 1;
        }
    }

    w.spawnTimeTemp -= dt;
    const GameNames& names = GameNames::Get();
    // A wave ends when its timer has run out and no object with the enemy tag is found. The search
    // of the world is second in the test, so it is skipped while the timer still runs.
    if (w.spawnTimeTemp <= 0 && world().FindWithTag(names.enemy) == nullptr) {
        currentWave += 1;
        // This sets waveIsCleared at once, so the next Update cannot advance the wave a second
        // time.
        WaveCleared();
    }
}

void GameCantrollor::SpawnUnit(const KORVATH::Spawn& line) {
    // Exactly three draws per unit whatever the line and the template, so that the random stream
    // advances alike for inside and outside lines.
    engine::Random& rnd = world().random();
    float x, y;
    if (line.spawnInside) {
        // The area's x and width serve as the two ends of the horizontal range, and y and height
        // as the ends of the vertical one; width and height are not added to x and y.
        x = rnd.Range(moveArea.x, moveArea.width);
        y = rnd.Range(moveArea.y, moveArea.height);
        rnd.Value();  // the third draw; an inside unit needs only two
    } else {
        // The first draw chooses between the side edges and the top or bottom, the second chooses
        // which of the two, and the third places the unit along it. With spawnArea.x of 12, a side
        // spawn has x at -10 or 10 and y anywhere from -spawnArea.y to spawnArea.y.
        const float p = rnd.Value();
        const float q = rnd.Value();
        if (p > 0.5f) {  // left or right edge
            x = q > 0.5f ? kOffFieldMargin - spawnArea.x : spawnArea.x - kOffFieldMargin;
            y = rnd.Range(-spawnArea.y, spawnArea.y);
        } else {  // top or bottom edge
            y = q > 0.5f ? kOffFieldMargin - spawnArea.y : spawnArea.y - kOffFieldMargin;
            x = rnd.Range(-spawnArea.x, spawnArea.x);
        }
    }
    // Tested only after the draws, so a line without a template still moves the random stream on
    // by three.
    const engine::GameObject* proto = line.spawnObject.prototype();
    if (!proto) return;
    // The copy keeps the template's own z and rotation.
    const engine::Vec3 at{x, y, proto->transform().position().z};
    world().Instantiate(line.spawnObject, at, proto->transform().eulerAngles());
}

// The store is written on every change, so the saved score is current whenever the battle ends.
void GameCantrollor::AddScore(int32_t addValue) {
    score = SaturatingAdd(score, addValue);
    if (auto* label = scoreText.get()) label->SetText(engine::NumberText(score));
    world().store().SetInt(kKeyScore, score);
}

// Unlike the score, this count is only shown and is not written to the store.
void GameCantrollor::AddCount(int32_t addCount) {
    count = SaturatingAdd(count, addCount);
    if (auto* label = textEnemyCount.get()) label->SetText(engine::NumberText(count));
}

void GameCantrollor::WaveCleared() {
    // Set before anything else so that Update stays out until StartWave has prepared the wave and
    // finished its pause.
    waveIsCleared = true;
    if (currentWave < static_cast<int32_t>(waves.size())) {
        StartRoutine(StartWave(), "StartWave");
        return;
    }
    // Reached once the index is past the list. With a repeatLimit of 2 and a count starting at 0,
    // two repeats run and the third request falls through to idle.
    if (endlessMode.repeatAfterEnd && endlessMode.repeatCount < endlessMode.repeatLimit) {
        RepeatWave();
        return;
    }
    // Otherwise idle: waveIsCleared stays set for the rest of the battle.
    if (waves.empty()) ReportNoWave();
}

void GameCantrollor::ReportNoWave() {
    // WaveCleared and StartWave can both get here, and both can be called by name, so the warning
    // is limited to one per component.
    if (reportedNoWave) return;
    reportedNoWave = true;
    engine::Log::Warning("GameCantrollor on '" + gameObject().name() + "': wave index " +
                         std::to_string(currentWave) + " is outside the wave list (" +
                         std::to_string(waves.size()) + " waves); no further waves will run");
}

// The pass count goes up before StartWave begins, because both the spawn increase and the wave
// number shown depend on it. The new index is not checked here; StartWave does that.
void GameCantrollor::RepeatWave() {
    currentWave = endlessMode.repeatFromWave;
    endlessMode.repeatCount += 1;
    StartRoutine(StartWave(), "StartWave");
}

// Resets the wave's timer and each line's remaining units for one run. It must be called once per
// run, since in a repeat pass each call raises the stored counts again. With a spawnIncrease of 2,
// a count of 5 becomes 7 in pass 1 and 7 + 4 = 11 in pass 2.
void GameCantrollor::PrepareLines(KORVATH::Wave& w) {
    const int32_t pass = endlessMode.repeatCount;
    // The increase goes onto the stored count, so it builds up from pass to pass.
    const int32_t increase = pass >= 1 ? endlessMode.spawnIncrease * pass : 0;
    if (w.spawnInSequence) {
        // Start delays and the wave timer come from the counts before this pass's increase.
        w.spawnTimeTemp = 0;
        // Each line starts when the lines before it should be done. A line of 3 units every 2
        // seconds starts at 0, the next one of 4 units every second starts at 6, and the wave
        // timer ends at 10.
        for (KORVATH::Spawn& line : w.spawns) {
            line.spawnDelay = w.spawnTimeTemp;
            w.spawnTimeTemp += line.spawnRate * static_cast<float>(line.count);
            line.count += increase;
            line.countTemp = line.count;
        }
    } else {
        w.spawnTimeTemp = w.spawnTime;
        for (KORVATH::Spawn& line : w.spawns) {
            // All lines run side by side over the whole wave time, so the interval follows from
            // the raised count and replaces the stored one: 20 seconds and 5 units give one every
            // 4 seconds.
            line.count += increase;
            // A count of 0 gives an infinite interval: the line releases nothing.
            line.spawnRate = w.spawnTime / static_cast<float>(line.count);
            line.countTemp = line.count;
        }
    }
}

// Checks the index, shows the message, prepares the lines and opens the wave to Update after a
// short pause. It runs as a routine, so WaveCleared returns without waiting for the pause.
engine::Routine GameCantrollor::StartWave() {
    if (!HasWave(currentWave)) {
        // The data broke its contract (see the header); stay idle rather than read past the list.
        ReportNoWave();
        co_return;
    }
    KORVATH::Wave& w = waves[static_cast<size_t>(currentWave)];

    if (engine::Text* label = stageMessageObject.get()) {
        if (endlessMode.repeatAfterEnd) {
            label->gameObject().SetActive(true);
            if (engine::GameObject* effect = particleObj.get()) effect->SetActive(true);
            // The number counts on across passes: pass 2 of a 10-wave list at index 4 shows 2 * 10
            // + 4 + 1 = 25. The stage saved below is the index alone, without the pass.
            const int32_t number =
                endlessMode.repeatCount * static_cast<int32_t>(waves.size()) + currentWave + 1;
            engine::AssignConcat(label->text, {endlessMode.waveMessagePrefix, engine::NumberText(number)});
            world().store().SetInt(kKeyStageLevel, currentWave);
            // Runs beside this routine. The message stays for 3 seconds and the pause lasts half a
            // second, so spawning begins while the message is still up.
            StartRoutine(WaveMassageOff(), "WaveMassageOff");
        } else {
            label->SetText(w.waveMessage);
        }
    }

    // Done before the pause, so the counts and timers are ready when Update is let in.
    PrepareLines(w);

    engine::RoutineHandle pause = StartRoutine(WaitASec(kWaveStartPause), "WaitASec");
    co_await pause;
    // From here on Update runs the wave; cleared any earlier, the wave timer would already run
    // during the pause.
    waveIsCleared = false;
}

engine::Routine GameCantrollor::WaitASec(float time) {
    co_await engine::WaitSeconds{time};
}

// Both references are looked up again after the wait, since the objects may have gone in the
// meantime.
engine::Routine GameCantrollor::WaveMassageOff() {
    co_await engine::WaitSeconds{kMessageShowTime};
    if (engine::Text* label = stageMessageObject.get()) label->gameObject().SetActive(false);
    if (engine::GameObject* effect = particleObj.get()) effect->SetActive(false);
}

// Built once, on the first call, and shared afterwards. Fields and operations are reached by these
// strings, so a renamed member must keep its string or the data and messages that use it must
// change too.
const engine::ClassInfo& GameCantrollor::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<GameCantrollor>("GameCantrollor")
            .Field<&GameCantrollor::playerTag>("playerTag")
            .Field<&GameCantrollor::score>("score")
            .Field<&GameCantrollor::count>("count")
            .Field<&GameCantrollor::spawnArea>("spawnArea")
            .Field<&GameCantrollor::currentWave>("currentWave")
            .Field<&GameCantrollor::waves>("waves")
            .Field<&GameCantrollor::endlessMode>("endlessMode")
            .Field<&GameCantrollor::stageMessageObject>("stageMessageObject")
            .Field<&GameCantrollor::particleObj>("particleObj")
            .Field<&GameCantrollor::scoreText>("scoreText")
            .Field<&GameCantrollor::textEnemyCount>("textEnemyCount")
            .Field<&GameCantrollor::allDecorationText>("allDecorationText")
            .Field<&GameCantrollor::playerF86>("playerF86")
            .Field<&GameCantrollor::playerMig21>("playerMig21")
            .Field<&GameCantrollor::playerF4>("playerF4")
            .Field<&GameCantrollor::playerF5>("playerF5")
            .Field<&GameCantrollor::playerF16>("playerF16")
            .Field<&GameCantrollor::playerSu27>("playerSu27")
            .Field<&GameCantrollor::playerHarrier>("playerHarrier")
            .Field<&GameCantrollor::playerMirage>("playerMirage")
            .Field<&GameCantrollor::playerT50>("playerT50")
            .Field<&GameCantrollor::playerSu35>("playerSu35")
            .Field<&GameCantrollor::playerF18>("playerF18")
            .Field<&GameCantrollor::playerRafale>("playerRafale")
            .Field<&GameCantrollor::playerFa50>("playerFa50")
            .Field<&GameCantrollor::playerF15>("playerF15")
            .Field<&GameCantrollor::playerTypoon>("playerTypoon")
            .Field<&GameCantrollor::playerA10>("playerA10")
            .Field<&GameCantrollor::playerF35a>("playerF35a")
            .Op<&GameCantrollor::AddScore>("AddScore")
            .Op<&GameCantrollor::AddCount>("AddCount")
            .Op<&GameCantrollor::WaveCleared>("WaveCleared")
            .Op<&GameCantrollor::RepeatWave>("RepeatWave")
            .Op<&GameCantrollor::StartWave>("StartWave")
            .Op<&GameCantrollor::WaitASec>("WaitASec")
            .Op<&GameCantrollor::WaveMassageOff>("WaveMassageOff")
            .Build();
    return info;
}

}  // namespace game
