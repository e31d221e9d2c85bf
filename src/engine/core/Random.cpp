/*
 * Draws 32-bit numbers from a 64-bit state and shapes them into floats and bounded integers; every
 * draw advances state_, so results depend on the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: both 0 and 1 are possible.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

int32_t Random::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // For a span of 10 the limit is 4294967290, so the top six values are redrawn.
    uint32_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int32_t>(a + static_cast<int64_t>(r % span));
}

}  // namespace engine
