#pragma once
// Events the headless runner writes as JSON lines (with frame and game time). The world calls the
// sink only when one is installed; with none, tracing costs one pointer test.
#include <string_view>

namespace engine {

enum class TraceKind {
    Spawn,
    Removal,
    Message,
    RoutineStart,
    RoutineEnd,
    SoundCue,
    SceneLoad,
    StoreWrite,
    Log,
    Input
};

const char* TraceKindName(TraceKind k);

struct TraceEvent {
    TraceKind kind;
    std::string_view object;  // object name (or scene/clip/key name)
    std::string_view detail;  // message / routine / component name, log text
    std::string_view value;   // argument or value, already formatted
};

class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void Record(const TraceEvent& e) = 0;
};

}  // namespace engine
