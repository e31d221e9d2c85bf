/*
 * Builds one JSON text from the app, its world, its store and the settings. Active texts are
 * walked once, both to list them and to count the characters the font lacks. Label positions come
 * from what the app recorded earlier, and each call leaves that recording switched on for the
 * next.
 */
#include "platform/web/WebProbe.h"

#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/Settings.h"

namespace platform {

using engine::Component;
using engine::GameObject;
using engine::StoreValue;
using engine::Text;
using engine::World;

namespace {

// The code points of UTF-8 text; a broken sequence counts as U+FFFD.
template <class Fn>
void ForEachCodePoint(const std::string& s, Fn&& fn) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end uses up one byte, so the loop always
        // advances and never reads past the string.
        if (n == 0 || i + n > s.size()) {
            fn(0xFFFDu);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For EA B0 80, n is 3 and the mask 0x0F:
        // 0xA, then 0x2B0, then 0xAC00.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        fn(cp);
        i += n;
    }
}

}  // namespace

std::string WebProbe::State(SdlApp& app, const Settings& settings, const std::string& fontFile) {
    World& world = app.world();
    nlohmann::json state = {{"scene", world.sceneName()},
                            {"frame", app.logicFrames()},
                            {"paused", app.paused()},
                            {"pausedByPlayer", app.pausedByPlayer()},
                            {"objects", world.objectCount()}};
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : app.store().Snapshot())
        if (value.type == StoreValue::Type::Int)
            store[key] = value.i;
        else
            store[key] = value.f;
    state["store"] = store;
    // Without such an object the "player" key is left out, so readers must allow for its absence.
    if (GameObject* player = world.FindWithTag("Player"))
        state["player"] = {{"active", player->activeInHierarchy()},
                           {"heading", player->transform().eulerAngles().z}};
    GameObject* target = world.FindWithTag("Target");
    // False both when no such object is found and when it is inactive.
    state["target"] = target != nullptr && target->activeInHierarchy();
    nlohmann::json texts = nlohmann::json::array();
    int missing = 0;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 16);
    world.ForEachComponent([&](Component& c) {
        auto* t = dynamic_cast<Text*>(&c);
        if (!t || !t->gameObject().activeInHierarchy() || t->text.empty()) return;
        texts.push_back(t->text);
        ForEachCodePoint(t->text, [&](uint32_t cp) {
            // Spaces and control characters such as line breaks are skipped. A missing character
            // counts once for each time it occurs.
            if (cp > ' ' && font && !TTF_GlyphIsProvided32(font, cp)) ++missing;
        });
    });
    if (font) TTF_CloseFont(font);
    state["texts"] = texts;
    // -1 means the font could not be opened, so it cannot be mistaken for full coverage.
    state["missingGlyphs"] = font ? missing : -1;
    nlohmann::json labels = nlohmann::json::array();
    for (const auto& t : app.placedTexts())
        labels.push_back(
            {{"text", t.text}, {"x", t.area.x}, {"y", t.area.y}, {"w", t.area.w}, {"h", t.area.h}});
    app.SetRecordTexts(true);
    state["labels"] = labels;
    state["output"] = {app.outputWidth(), app.outputHeight()};
    state["muted"] = settings.values().muted;
    return state.dump();
}

}  // namespace platform
