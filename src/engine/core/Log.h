#pragma once
// The debug log: debug, information, warning and error. Debug lines (what a frame does every frame)
// are dropped unless the minimum level is lowered to Debug (`--log debug`). Lines go to the installed sink
// (stderr by default; the headless runner also puts them in the trace).
//
// A warning or an error the player should see carries a notice (a key of the strings file and its
// placeholders' values) beside its English line: the line goes to the sink as it stands, and the
// notice sink, when a window installed one, gets both. Warnings and errors written without one reach
// the notice sink with none.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Notices.h"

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
    static void Warning(std::string_view text, const NoticeText& notice) {
        Write(LogLevel::Warning, text, &notice);
    }
    static void Error(std::string_view text, const NoticeText& notice) {
        Write(LogLevel::Error, text, &notice);
    }
    static void Write(LogLevel level, std::string_view text, const NoticeText* notice = nullptr);
    // Sees every warning and error that passes the minimum level, after the sink, with its notice or
    // null. Returns the previous one.
    using NoticeSink = std::function<void(LogLevel, std::string_view text, const NoticeText* notice)>;
    static NoticeSink SetNoticeSink(NoticeSink sink);
    // Replaces the sink; returns the previous one so a caller can restore it.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default: Info, all but the debug lines).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // "debug", "info", "warning" or "error"; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel* level);
};

}  // namespace engine
