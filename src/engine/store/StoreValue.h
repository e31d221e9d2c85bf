#pragma once
#include <cstdint>

namespace engine {

// One stored value. Only the member named by `type` is meaningful.
struct StoreValue {
    enum class Type : uint8_t { Int, Float } type;
    int32_t i;
    float f;
};

}  // namespace engine
