/*
 * Schedules its own spawning call by name on creation; each call then picks a template and a
 * height from the world's random generator and places one copy.
 */
#include "game/presentation/PosCloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& PosCloud::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<PosCloud>("PosCloud")
                                              .Field<&PosCloud::clouds>("clouds")
                                              .Op<&PosCloud::CreatCloud>("CreatCloud")
                                              .Build();
    return info;
}

void PosCloud::Awake() {
    if (clouds.empty()) return;
    // The whole-number Range leaves out its upper bound: 12 here means at most 11, and the list
    // size used as a bound in CreatCloud cannot index past the end.
    const int32_t interval = world().random().Range(5, 12);
    InvokeRepeating("CreatCloud", 0, static_cast<float>(interval));
}

void PosCloud::CreatCloud() {
    // Tested again because this operation can also be called directly, and an empty list has no
    // index to draw.
    if (clouds.empty()) return;
    engine::Random& rng = world().random();
    // Template first, then height: runs with the same seed depend on that order.
    const int32_t index = rng.Range(0, static_cast<int32_t>(clouds.size()));
    const int32_t height = rng.Range(-4, 4);
    world().Instantiate(clouds[static_cast<size_t>(index)],
                        {transform().position().x, static_cast<float>(height), 0}, engine::Vec3{});
}

}  // namespace game
