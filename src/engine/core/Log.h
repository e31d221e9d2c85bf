#pragma once
// The debug log: debug, information, warning and error. Debug lines (what a frame does every frame)
// are dropped unless the minimum level is lowered to Debug (`--log debug`). Lines go to the installed sink
// (stderr by default; the headless runner also puts them in the trace).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Replaces the sink; returns the previous one so a caller can restore it.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default: Info, all but the debug lines).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // "debug", "info", "warning" or "error"; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel* level);
};

}  // namespace engine
