/*
 * Maps a trace event kind to a fixed word in a string literal, so the returned pointer stays valid
 * for the whole run and the caller has nothing to free.
 */
#include "engine/core/Trace.h"

namespace engine {

const char* TraceKindName(TraceKind k) {
    switch (k) {
        case TraceKind::Spawn:
            return "spawn";
        case TraceKind::Removal:
            return "removal";
        case TraceKind::Message:
            return "message";
        case TraceKind::RoutineStart:
            return "routine_start";
        case TraceKind::RoutineEnd:
            return "routine_end";
        case TraceKind::SoundCue:
            return "sound";
        case TraceKind::SceneLoad:
            return "scene_load";
        case TraceKind::StoreWrite:
            return "store_write";
        case TraceKind::Log:
            return "log";
        case TraceKind::Input:
            return "input";
    }
    // Catches a value that matches no case above, so the result is never null.
    return "event";
}

}  // namespace engine
