/*
 * Filters each line by level, hands it to the installed sink or to stderr, and then offers
 * warnings and errors to the notice sink. All calls share one LogState, built at first use, so a
 * sink or level set anywhere applies everywhere.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// The log's sink is part of the engine's one context of process-wide services.
struct LogState {
    Log::Sink sink;
    Log::NoticeSink noticeSink;
    LogLevel minimum = LogLevel::Info;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text, const NoticeText* notice) {
    auto& s = State();
    // The enum's numeric order is the severity order: with a minimum of Warning (2), an Info line
    // (1) stops here and reaches neither sink.
    if (static_cast<int>(level) < static_cast<int>(s.minimum)) return;
    if (s.sink)
        s.sink(level, text);
    else
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    if (s.noticeSink && (level == LogLevel::Warning || level == LogLevel::Error))
        s.noticeSink(level, text, notice);
}

Log::NoticeSink Log::SetNoticeSink(NoticeSink sink) {
    auto old = std::move(State().noticeSink);
    State().noticeSink = std::move(sink);
    return old;
}

Log::Sink Log::SetSink(Sink sink) {
    // Moved out before the new sink goes in, so the caller gets it intact; setting an empty sink
    // brings stderr back.
    auto old = std::move(State().sink);
    State().sink = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}
LogLevel Log::MinimumLevel() {
    return State().minimum;
}

// Matches the LogLevelName spellings exactly, so "Info" fails; on failure *level keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel* level) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LogLevelName(l)) {
            *level = l;
            return true;
        }
    return false;
}

}  // namespace engine
