/*
 * Passes calls from the game to functions the page may have put on Module. Each hook is tested
 * before use, so a page without it simply misses the call. Log lines go to the console or to a
 * short list on Module, depending on their level.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace platform {

using engine::Log;
using engine::LogLevel;
namespace {

// clang-format off
EM_JS(void, sortie_sync_now, (), { if (Module.sortieSync) Module.sortieSync(true); });
EM_JS(void, sortie_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, sortie_fatal, (const char* text), {
    if (Module.onFatal) Module.onFatal(UTF8ToString(text));
});
EM_JS(void, sortie_log, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level == 0) {
        var log = Module.sortieLog || (Module.sortieLog = []);
        log.push(line);
        // Dropping the oldest line after each push keeps the list at 200 at most.
        if (log.length > 200) log.shift();
    } else if (level == 1) {
        console.warn(line);
    } else {
        console.error(line);
    }
});
// clang-format on

}  // namespace

void WebPage::SyncNow() {
    sortie_sync_now();
}

void WebPage::FirstFrameShown() {
    sortie_first_frame();
}

void WebPage::ShowFatal(const std::string& message) {
    sortie_fatal(message.c_str());
}

void WebPage::InstallLog() {
    Log::SetSink([](LogLevel level, std::string_view text) {
        const int l = level == LogLevel::Info ? 0 : level == LogLevel::Warning ? 1 : 2;
        // A string_view need not end in a NUL, so the length travels with the pointer.
        sortie_log(l, text.data(), static_cast<int>(text.size()));
    });
}

}  // namespace platform
