/*
 * Saves and loads a recorded run as JSON: its start settings, the store's contents, the input
 * events and the frame hashes. CaptureStore and RestoreStore move values between a live store and
 * the replay's own list, while Save and Load move the replay to and from a file. Load checks the
 * fields as it goes and stops at the first bad one, so a caller gets a Replay only when the whole
 * file was accepted.
 */
#include "platform/headless/Replay.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"
#include "platform/headless/ScriptJson.h"

namespace platform {
using engine::Store;
using engine::StoreValue;
using nlohmann::json;
using script_json::EventJson;
using script_json::Fail;
using script_json::FiniteFloat;
using script_json::ParseEvent;
using script_json::ReadJson;
using script_json::WholeNumber;

// Replaces any earlier capture. An entry becomes the key with a kind, 0 for a whole number or 1
// for a float, and the value as a double, which holds any 32-bit integer and any float exactly.
void Replay::CaptureStore(const Store& from) {
    store.clear();
    for (const auto& [k, v] : from.Snapshot())
        store.push_back({k,
                         {v.type == StoreValue::Type::Int ? 0 : 1,
                          v.type == StoreValue::Type::Int ? v.i : static_cast<double>(v.f)}});
}

void Replay::RestoreStore(Store& to) const {
    // Everything is deleted first, since a key that the replay does not list would otherwise
    // survive and could change the run.
    to.DeleteAll();
    for (const auto& [k, v] : store) {
        if (v.first == 0)
            to.SetInt(k, static_cast<int32_t>(v.second));
        else
            to.SetFloat(k, static_cast<float>(v.second));
    }
}

void Replay::Save(const std::string& file) const {
    json j;
    j["format"] = format;
    j["seed"] = seed;
    j["dt"] = dt;
    j["scene"] = scene;
    j["screen"] = {screenWidth, screenHeight};
    j["frames"] = frames;
    json st = json::array();
    for (const auto& [k, v] : store) st.push_back({k, v.first, v.second});
    j["store"] = st;
    json ev = json::array();
    for (const auto& e : events) ev.push_back(EventJson(e));
    j["events"] = ev;
    json hs = json::array();
    // The hash is written as text because many JSON readers keep numbers as doubles, which are
    // exact only up to 2^53: 9007199254740993 would come back as 9007199254740992.
    for (const auto& [f, h] : hashes) hs.push_back({f, std::to_string(h)});
    j["hashes"] = hs;
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the replay " + file);
    out << j.dump(1) << "\n";
}

Replay Replay::Load(const std::string& file) {
    const json j = ReadJson(file);
    if (!j.is_object()) Fail(file, "not a replay: expected an object");
    // Checks presence and type in one place, with the type test passed as a pointer to a json
    // member function. The contains test must come first, because j is const and operator[] on a
    // const object needs an existing key.
    auto need = [&](const char* field, bool (json::*is)() const noexcept, const char* what) -> const json& {
        if (!j.contains(field) || !(j[field].*is)())
            Fail(file + ": " + field, std::string("expected ") + what);
        return j[field];
    };
    Replay r;
    r.format = static_cast<int>(WholeNumber(j, "format", 0, 1000000, file + ": replay"));
    // The format is checked before the other fields, so a file of another format is refused for
    // that reason and not for some field it lacks.
    if (r.format != kFormat)
        Fail(file + ": format", std::to_string(r.format) + " is not supported (this build reads " +
                                    std::to_string(kFormat) + ")");
    // The seed may use all 64 bits, so it is read directly as unsigned. A negative number or one
    // written with a fraction is refused.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        Fail(file + ": seed", "expected a whole number");
    r.seed = j["seed"].get<uint64_t>();
    r.dt = FiniteFloat(j, "dt", 1.0, file + ": replay");
    if (!(r.dt > 0)) Fail(file + ": dt", "expected seconds per frame above 0");
    r.scene = need("scene", &json::is_string, "a scene name").get<std::string>();
    const json& screen = need("screen", &json::is_array, "[width, height]");
    if (screen.size() != 2) Fail(file + ": screen", "expected [width, height]");
    // The number helpers look a field up by name, so the array elements are first wrapped in an
    // object: [1280, 720] becomes width 1280 and height 720. Store entries and hashes are wrapped
    // the same way below.
    const json size = {{"width", screen[0]}, {"height", screen[1]}};
    r.screenWidth = static_cast<int>(WholeNumber(size, "width", 1, 16384, file + ": screen"));
    r.screenHeight = static_cast<int>(WholeNumber(size, "height", 1, 16384, file + ": screen"));
    r.frames = static_cast<uint64_t>(
        WholeNumber(j, "frames", 0, static_cast<int64_t>(kMaxFrames), file + ": replay"));

    const json& store = need("store", &json::is_array, "a list of [key, kind, value]");
    for (size_t i = 0; i < store.size(); ++i) {
        const std::string at = file + ": store[" + std::to_string(i) + "]";
        const json& s = store[i];
        if (!s.is_array() || s.size() != 3 || !s[0].is_string())
            Fail(at, "expected [key, 0 and a whole number, or 1 and a number]");
        const json fields = {{"kind", s[1]}, {"value", s[2]}};
        const int kind = static_cast<int>(WholeNumber(fields, "kind", 0, 1, at));
        double value = 0;
        if (kind == 0) {
            // The limits match the cast to int32_t in RestoreStore: 2147483647 is accepted,
            // 2147483648 is refused.
            value = static_cast<double>(WholeNumber(fields, "value", std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max(), at));
        } else if (s[2].is_null()) {
            value = std::numeric_limits<double>::quiet_NaN();  // a NaN float is written as null
        } else {
            // The bound is the largest float, so RestoreStore can narrow the value without leaving
            // the float range.
            value = FiniteFloat(fields, "value", std::numeric_limits<float>::max(), at);
        }
        r.store.push_back({s[0].get<std::string>(), {kind, value}});
    }
    const json& ev = need("events", &json::is_array, "a list of events");
    if (ev.size() > kMaxEvents)
        Fail(file + ": events", "more than " + std::to_string(kMaxEvents) + " events");
    for (size_t i = 0; i < ev.size(); ++i)
        r.events.push_back(ParseEvent(ev[i], file + ": events[" + std::to_string(i) + "]"));
    const json& hashes = need("hashes", &json::is_array, "a list of [frame, \"hash\"]");
    for (size_t i = 0; i < hashes.size(); ++i) {
        const std::string at = file + ": hashes[" + std::to_string(i) + "]";
        const json& h = hashes[i];
        if (!h.is_array() || h.size() != 2 || !h[1].is_string()) Fail(at, "expected [frame, \"hash\"]");
        const json fields = {{"frame", h[0]}};
        const auto frame =
            static_cast<uint64_t>(WholeNumber(fields, "frame", 0, static_cast<int64_t>(kMaxFrames), at));
        const std::string text = h[1].get<std::string>();
        uint64_t hash = 0;
        // The whole text must be digits. "12x" stops at the x, short of the end; a sign or leading
        // space fails at once; 18446744073709551616 is one past the 64-bit range and sets an error
        // in ec.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hash);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            Fail(at, "expected the hash as a decimal number in a string, got \"" + text + "\"");
        r.hashes.push_back({frame, hash});
    }
    return r;
}

}  // namespace platform
