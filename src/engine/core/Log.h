#pragma once
// The debug log: information, warning and error. Lines go to the installed sink (stderr by
// default; the headless runner also puts them in the trace).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Replaces the sink; returns the previous one so a caller can restore it.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default: Info, everything).
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
