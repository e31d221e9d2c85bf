/*
 * Adds to a saved count by one read, one saturating sum and one write.
 */
#include "game/progress/SavedCount.h"

#include "engine/store/Store.h"

namespace game {

int32_t AddToSavedInt(engine::Store& store, std::string_view key, int32_t amount) {
    const int32_t sum = SaturatingAdd(store.GetInt(key, 0), amount);
    store.SetInt(key, sum);
    return sum;
}

}  // namespace game
