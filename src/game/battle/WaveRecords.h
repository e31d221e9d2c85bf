#pragma once
// The wave list's plain records, filled in from the battle scene's data. Fields marked "run state"
// are rewritten by the wave director while a wave is played and are not read from data; the
// director's changes (grown counts, overwritten rates) last until the scene is loaded again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Refs.h"

namespace KORVATH {

// One spawn line: copies of one enemy template, released one at a time.
struct Spawn {
    engine::TemplateRef spawnObject;  // the enemy template; unset: the line places nothing
    int32_t count = 1;                // units per pass; grows on every endless pass
    int32_t countTemp = 0;            // run state: units still to release in this pass
    float spawnRate = 0;              // seconds between units; timed waves overwrite it
    float spawnDelay = 0;             // run state: seconds before the line starts (sequence waves)
    float spawnRateCount = 0;         // run state: seconds since the line's last unit; never reset
    bool spawnInside = false;         // true: inside the player's flying area; false: off the field's edges

    static const engine::RecordInfo& Describe();
};

struct Wave {
    std::string waveMessage = "WAVE 1";  // shown at the wave's start while endless mode is off
    std::vector<Spawn> spawns;
    float spawnTime = 20;          // seconds; the length of a timed wave
    float spawnTimeTemp = 0;       // run state: the wave's timer, counted down
    bool spawnInSequence = false;  // true: lines one after another at their own rates

    static const engine::RecordInfo& Describe();
};

struct EndlessMode {
    bool repeatAfterEnd = false;  // endless mode; also picks the message form and saving
    int32_t repeatLimit = 999;    // most repeat passes after the first one
    int32_t repeatFromWave = 2;   // wave index each repeat pass starts from
    int32_t spawnIncrease = 3;    // count growth factor per pass
    std::string waveMessagePrefix = "WAVE";
    int32_t repeatCount = 0;  // run state: repeat passes begun

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
