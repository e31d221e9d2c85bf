/*
 * Describes the wave data by field name: a Wave holds its Spawn lines, and EndlessMode holds the
 * rules for replaying the list. Each description is built on first use and then shared.
 * GameCantrollor has these records as its waves and endlessMode fields and changes them in place
 * during a battle, so counts raised by a repeat pass stay raised.
 */
#include "game/battle/WaveRecords.h"

namespace KORVATH {

// Run-state members are left out of the descriptions: every battle starts them at zero.

const engine::RecordInfo& Spawn::Describe() {
    // spawnRate is the time in seconds between two units. It is used as given only in a sequential
    // wave; otherwise PrepareLines overwrites it with spawnTime divided by count.
    static const engine::RecordInfo info = engine::RecordBuilder<Spawn>("Spawn")
                                               .Field<&Spawn::spawnObject>("spawnObject")
                                               .Field<&Spawn::count>("count")
                                               .Field<&Spawn::spawnRate>("spawnRate")
                                               .Field<&Spawn::spawnInside>("spawnInside")
                                               .Build();
    return info;
}

const engine::RecordInfo& Wave::Describe() {
    // spawnTime matters only when spawnInSequence is false; a sequential wave adds up its length
    // from its lines.
    static const engine::RecordInfo info = engine::RecordBuilder<Wave>("Wave")
                                               .Field<&Wave::waveMessage>("waveMessage")
                                               .Field<&Wave::spawns>("spawns")
                                               .Field<&Wave::spawnTime>("spawnTime")
                                               .Field<&Wave::spawnInSequence>("spawnInSequence")
                                               .Build();
    return info;
}

const engine::RecordInfo& EndlessMode::Describe() {
    // repeatLimit caps the repeat passes, and spawnIncrease is multiplied by the pass number
    // before it is added to a line's count.
    static const engine::RecordInfo info = engine::RecordBuilder<EndlessMode>("EndlessMode")
                                               .Field<&EndlessMode::repeatAfterEnd>("repeatAfterEnd")
                                               .Field<&EndlessMode::repeatLimit>("repeatLimit")
                                               .Field<&EndlessMode::repeatFromWave>("repeatFromWave")
                                               .Field<&EndlessMode::spawnIncrease>("spawnIncrease")
                                               .Field<&EndlessMode::waveMessagePrefix>("waveMessagePrefix")
                                               .Build();
    return info;
}

}  // namespace KORVATH
