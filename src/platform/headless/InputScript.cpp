/*
 * Loads a JSON list of input events, orders it by frame and feeds it to a sink one frame at a
 * time. Apply finds a frame's events by binary search, so code that changes the public list must
 * keep it sorted. One key table serves both name lookups.
 */
#include "platform/headless/InputScript.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/headless/InputSink.h"
#include "platform/headless/ScriptJson.h"

namespace platform {
using engine::Key;
namespace {
using nlohmann::json;
using script_json::Fail;
using script_json::ParseEvent;
using script_json::ReadJson;

const struct {
    const char* name;
    Key key;
} kKeys[] = {{"D", Key::D},         {"Escape", Key::Escape}, {"P", Key::P},         {"M", Key::M},
             {"F3", Key::F3},       {"F11", Key::F11},       {"Space", Key::Space}, {"Left", Key::Left},
             {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down},   {"Enter", Key::Enter}};
}  // namespace

// The match is exact, so "space" is not "Space". On failure *out is left untouched.
bool InputScript::ParseKey(const std::string& name, Key* out) {
    for (const auto& k : kKeys)
        if (name == k.name) {
            *out = k.key;
            return true;
        }
    return false;
}

const char* InputScript::KeyName(Key key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.name;
    return "?";
}

InputScript InputScript::Load(const std::string& file) {
    json doc = ReadJson(file);
    InputScript s;
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(file + ": expected {\"events\": [...]}");
    if (doc["events"].size() > kMaxEvents)
        Fail(file + ": events", "more than " + std::to_string(kMaxEvents) + " events");
    // Parsing comes before sorting, so the index in an error message is the event's position in
    // the file.
    for (size_t i = 0; i < doc["events"].size(); ++i)
        s.events.push_back(ParseEvent(doc["events"][i], file + ": events[" + std::to_string(i) + "]"));
    // The stable sort keeps file order within a frame: a down and an up both at frame 10 stay in
    // that order.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return s;
}

void InputScript::Apply(uint64_t frame, InputSink& sink) const {
    // With events at frames 10, 12 and 12, a call for 11 stops at the first 12 and applies
    // nothing.
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const InputEvent& e, uint64_t f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) ApplyInputEvent(*it, sink);
}

}  // namespace platform
