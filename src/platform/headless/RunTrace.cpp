/*
 * Routes log messages and store writes through the world's TraceEventNow, so that they join the
 * world's own events in one trace. The constructor installs the three hooks and the destructor
 * removes them, so the world and the store must outlive this object.
 */
#include "platform/headless/RunTrace.h"

#include <cstdio>

#include "engine/store/Store.h"

namespace platform {
using engine::Log;
using engine::LogLevel;
using engine::LogLevelName;
using engine::Store;
using engine::StoreValue;
using engine::TraceKind;
using engine::World;

RunTrace::RunTrace(const std::string& path, World& world, Store& store)
    : trace_(path, world), world_(world), store_(store) {
    world.SetTrace(&trace_);
    World* w = &world;
    previousSink_ = Log::SetSink([w](LogLevel level, std::string_view text) {
        w->TraceEventNow(TraceKind::Log, LogLevelName(level), text);
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    });
    // A null value is recorded as "clear" and an empty key as "*".
    store.SetObserver([w](std::string_view key, const StoreValue* v) {
        char buf[48] = "";
        if (v && v->type == StoreValue::Type::Int)
            std::snprintf(buf, sizeof buf, "%d", v->i);
        else if (v)
            std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v->f));
        w->TraceEventNow(TraceKind::StoreWrite, key.empty() ? "*" : key, v ? "" : "clear", buf);
    });
}

// This body runs before the members are destroyed, so trace_ still exists while its users are
// detached.
RunTrace::~RunTrace() {
    store_.SetObserver(nullptr);
    world_.SetTrace(nullptr);
    Log::SetSink(std::move(previousSink_));
}

}  // namespace platform
