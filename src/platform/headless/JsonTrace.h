#pragma once
// Writes trace events as JSON lines: {"frame":12,"time":0.2,"kind":"message","object":"Enemy",
// "detail":"DamageShield","value":"4"}. Same seed and input: byte-identical output.
#include <cstdio>
#include <string>

#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace platform {

class JsonTrace : public engine::TraceSink {
  public:
    // Opens `path` for writing; throws std::runtime_error naming the path when it cannot.
    JsonTrace(const std::string& path, const engine::World& world);
    ~JsonTrace() override;
    JsonTrace(const JsonTrace&) = delete;
    JsonTrace& operator=(const JsonTrace&) = delete;
    void Record(const engine::TraceEvent& e) override;
    // Hands what was recorded so far to the file, for a reader that follows the trace while the
    // run goes on (a windowed run flushes once per display frame).
    void Flush();

  private:
    std::FILE* file_;
    const engine::World& world_;
    std::string line_;
};

}  // namespace platform
