#pragma once
// A run's JSON trace wired into everything that reports: the world's events, the debug log (also
// echoed to stderr) and the store's writes. Undone when it goes.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/headless/JsonTrace.h"

namespace engine {
class Store;
}  // namespace engine

namespace platform {

class RunTrace {
  public:
    // Throws std::runtime_error naming the path when the file cannot be written.
    RunTrace(const std::string& path, engine::World& world, engine::Store& store);
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;
    void Flush() { trace_.Flush(); }

  private:
    JsonTrace trace_;
    engine::World& world_;
    engine::Store& store_;
    engine::Log::Sink previousSink_;
};

}  // namespace platform
