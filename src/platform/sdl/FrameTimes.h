#pragma once
// How long display frames take, for the debug overlay and the summary a timed run prints. Keeps the
// latest kWindow display frames (a long session does not grow it).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class FrameTimes {
  public:
    struct Sample {
        float periodMs = 0;   // since the previous display frame began
        float logicMs = 0;    // the logic frames run in this display frame, together
        float buildMs = 0;    // building the draw list (the engine's part of drawing)
        float drawMs = 0;     // building the draw list and submitting it (not presenting)
        float presentMs = 0;  // SDL_RenderPresent (the GPU's work and, with vsync, the wait)
        uint16_t logicFrames = 0;
    };
    void Add(const Sample& s);

    size_t count() const { return count_; }
    uint64_t total() const { return total_; }
    // Over the latest `n` display frames (all kept when n is 0 or larger than count).
    Sample Mean(size_t n = 0) const;
    // Median and 95th percentile of one field over everything kept.
    enum class Field { Period, Logic, Build, Draw, Present, LogicPerFrame, Busy };
    float Median(Field f) const { return Percentile(f, 0.5f); }
    float Percentile(Field f, float p) const;
    // One line: display frames, then median and 95th percentile of each part of a frame.
    std::string Summary() const;

    static constexpr size_t kWindow = 4096;

  private:
    float Value(const Sample& s, Field f) const;
    std::array<Sample, kWindow> ring_{};
    size_t next_ = 0, count_ = 0;
    uint64_t total_ = 0;
};

}  // namespace platform
