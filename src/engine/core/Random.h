#pragma once
// The one seeded generator (PCG32), ours so that runs repeat exactly on every standard library.
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform float between a and b with both ends possible; a may be larger than b.
    float Range(float a, float b);
    // Uniform integer in [a, b); b is never given. Returns a when b <= a.
    int32_t Range(int32_t a, int32_t b);
    // Uniform in [0, 1], both ends possible.
    float Value();
    uint64_t state() const { return state_; }

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
