#include "platform/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <string>

#include "engine/data/EngineServices.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebProbe.h"

namespace platform {
namespace {

struct Running {
    std::unique_ptr<WebLoop::Session> session;
    bool shown = false;
    std::string probe;  // the last Module.sortieState() answer, alive until the next
    std::string said;   // likewise for Module.sortieSaveProblemText()
};

// clang-format off
EM_JS(void, sortie_attach, (void* running), {
    Module.sortieState = function () { return JSON.parse(UTF8ToString(_sortie_probe(running))); };
    // The page's notice of a failed save, in the language the game speaks now.
    Module.sortieSaveProblemText = function () { return UTF8ToString(_sortie_save_problem_text(running)); };
});
// clang-format on

void Stop(const std::string& why) {
    emscripten_cancel_main_loop();
    if (!why.empty()) WebPage::ShowFatal(why);
    WebPage::SyncNow();
}

void Frame(void* arg) {
    auto& r = *static_cast<Running*>(arg);
    try {
        if (!r.session->app->RunDisplayFrame()) {
            r.session->app->Finish();
            Stop("");
            return;
        }
    } catch (const std::exception& e) {
        Stop(e.what());
        return;
    }
    if (!r.shown) {
        r.shown = true;
        WebPage::FirstFrameShown();
    }
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    if (e->hidden) {
        static_cast<Running*>(arg)->session->app->EnterBackground();
        WebPage::SyncNow();
    }
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* sortie_probe(void* running) {
    auto& r = *static_cast<Running*>(running);
    r.probe = WebProbe::State(*r.session->app, *r.session->settings, WebPage::kFont);
    return r.probe.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* sortie_save_problem_text(void* running) {
    auto& r = *static_cast<Running*>(running);
    r.said.assign(r.session->app->services().strings().Get("notice.saveInBrowser"));
    return r.said.c_str();
}

void WebLoop::Start(std::unique_ptr<Session> session) {
    // Owned by the page from here on: the loop and the callbacks hold it until the page goes.
    auto* r = new Running{std::move(session), false, {}, {}};
    try {
        r->session->app->Begin();
    } catch (const std::exception& e) {
        WebPage::ShowFatal(e.what());
        return;
    }
    sortie_attach(r);
    emscripten_set_visibilitychange_callback(r, EM_FALSE, VisibilityChanged);
    // 0: the browser's animation frames; false: return to main, which returns to the page.
    emscripten_set_main_loop_arg(Frame, r, 0, EM_FALSE);
}

}  // namespace platform
