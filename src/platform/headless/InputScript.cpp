#include "platform/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/store/Store.h"
#include "platform/headless/InputSink.h"

namespace engine {
namespace {
using nlohmann::json;

const struct {
    const char* name;
    Key key;
} kKeys[] = {{"D", Key::D},        {"Escape", Key::Escape}, {"P", Key::P},         {"M", Key::M},
             {"F3", Key::F3},      {"F11", Key::F11},       {"Space", Key::Space}, {"Left", Key::Left},
             {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down},
             {"Enter", Key::Enter}};

const struct {
    const char* name;
    InputEvent::Type type;
} kTypes[] = {{"down", InputEvent::Type::Down},           {"move", InputEvent::Type::Move},
              {"up", InputEvent::Type::Up},               {"downWorld", InputEvent::Type::DownWorld},
              {"upWorld", InputEvent::Type::UpWorld},     {"key", InputEvent::Type::Key},
              {"click", InputEvent::Type::Click}};

const char* TypeName(InputEvent::Type t) {
    for (const auto& k : kTypes)
        if (k.type == t) return k.name;
    return "?";
}

// "FILE:LINE:COLUMN" for a byte offset into `text`.
std::string Position(const std::string& file, const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t n = 0; n < std::min(offset, text.size()); ++n) {
        if (text[n] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// nlohmann's message without its "[json.exception...] ... column N: " preamble.
std::string Reason(const std::string& what) {
    size_t from = what.find("] ");
    from = from == std::string::npos ? 0 : from + 2;
    const size_t column = what.find("column", from);
    if (column != std::string::npos) {
        const size_t colon = what.find(": ", column);
        if (colon != std::string::npos) from = colon + 2;
    }
    return what.substr(from);
}

// Reads and parses a whole file; a syntax error names the file, line and column.
json ReadJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and points just past the character that was read last.
        throw std::runtime_error(Position(file, text, e.byte > 0 ? e.byte - 1 : 0) +
                                 ": not valid JSON: " + Reason(e.what()));
    } catch (const json::exception& e) {
        // A number too large for a double ("1e999"): the message quotes it, which finds its place.
        const std::string what = e.what();
        const size_t open = what.find('\'');
        const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
        const size_t at = close == std::string::npos ? std::string::npos
                                                     : text.find(what.substr(open + 1, close - open - 1));
        throw std::runtime_error((at == std::string::npos ? file : Position(file, text, at)) +
                                 ": not valid JSON: " + Reason(what));
    }
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// `j[field]` as a whole number in [min, max]; integers written with an exponent (1e3) count too.
// Checked before any conversion, so no value converts out of range.
int64_t WholeNumber(const json& j, const char* field, int64_t min, int64_t max, const std::string& where) {
    const std::string at = where + (where.empty() ? "" : ".") + field;
    const std::string range =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!j.is_object() || !j.contains(field)) Fail(at, range);
    const json& v = j[field];
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(max) || static_cast<int64_t>(u) < min)
            Fail(at, range + ", got " + v.dump());
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < min || i > max) Fail(at, range + ", got " + v.dump());
        return i;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || std::floor(d) != d)
            Fail(at, range + ", got " + v.dump());
        return static_cast<int64_t>(d);
    }
    Fail(at, range);
}

// `j[field]` as a finite float of magnitude at most `limit`.
float FiniteFloat(const json& j, const char* field, double limit, const std::string& where) {
    const std::string at = where + (where.empty() ? "" : ".") + field;
    if (!j.contains(field) || !j[field].is_number()) Fail(at, "expected a number");
    const double d = j[field].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit)
        Fail(at, "expected a number from -" + json(limit).dump() + " to " + json(limit).dump() + ", got " +
                     j[field].dump());
    return static_cast<float>(d);
}

InputEvent ParseEvent(const json& j, const std::string& where) {
    auto fail = [&](const char* field, const std::string& what) { Fail(where + "." + field, what); };
    if (!j.is_object()) Fail(where, "expected an object");
    InputEvent e;
    e.frame = static_cast<uint64_t>(WholeNumber(j, "frame", 0, static_cast<int64_t>(kMaxFrames), where));
    if (!j.contains("type") || !j["type"].is_string()) fail("type", "expected an event type");
    std::string type = j["type"].get<std::string>();
    bool found = false;
    for (const auto& k : kTypes)
        if (type == k.name) {
            e.type = k.type;
            found = true;
        }
    if (!found) fail("type", "unknown event type \"" + type + "\"");
    switch (e.type) {
        case InputEvent::Type::Key: {
            if (!j.contains("key") || !j["key"].is_string()) fail("key", "expected a key name");
            if (!InputScript::ParseKey(j["key"].get<std::string>(), &e.key))
                fail("key", "unknown key \"" + j["key"].get<std::string>() + "\"");
            if (j.contains("held") && !j["held"].is_boolean()) fail("held", "expected true or false");
            e.held = j.value("held", true);
            break;
        }
        case InputEvent::Type::Click:
            if (!j.contains("path") || !j["path"].is_string()) fail("path", "expected an object path");
            e.path = j["path"].get<std::string>();
            break;
        default:
            e.x = FiniteFloat(j, "x", kMaxCoordinate, where);
            e.y = FiniteFloat(j, "y", kMaxCoordinate, where);
    }
    return e;
}

json EventJson(const InputEvent& e) {
    json j = {{"frame", e.frame}, {"type", TypeName(e.type)}};
    if (e.type == InputEvent::Type::Key) {
        j["key"] = InputScript::KeyName(e.key);
        j["held"] = e.held;
    } else if (e.type == InputEvent::Type::Click) {
        j["path"] = e.path;
    } else {
        j["x"] = e.x;
        j["y"] = e.y;
    }
    return j;
}
}  // namespace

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
    for (size_t i = 0; i < doc["events"].size(); ++i)
        s.events.push_back(ParseEvent(doc["events"][i], file + ": events[" + std::to_string(i) + "]"));
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return s;
}

void InputScript::Apply(uint64_t frame, InputSink& sink) const {
    auto it = std::lower_bound(events.begin(), events.end(), frame,
                               [](const InputEvent& e, uint64_t f) { return e.frame < f; });
    for (; it != events.end() && it->frame == frame; ++it) ApplyInputEvent(*it, sink);
}

void Replay::CaptureStore(const Store& from) {
    store.clear();
    for (const auto& [k, v] : from.Snapshot())
        store.push_back({k, {v.type == StoreValue::Type::Int ? 0 : 1,
                             v.type == StoreValue::Type::Int ? v.i : static_cast<double>(v.f)}});
}

void Replay::RestoreStore(Store& to) const {
    to.DeleteAll();
    for (const auto& [k, v] : store) {
        if (v.first == 0) to.SetInt(k, static_cast<int32_t>(v.second));
        else to.SetFloat(k, static_cast<float>(v.second));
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
    for (const auto& [f, h] : hashes) hs.push_back({f, std::to_string(h)});
    j["hashes"] = hs;
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the replay " + file);
    out << j.dump(1) << "\n";
}

Replay Replay::Load(const std::string& file) {
    const json j = ReadJson(file);
    if (!j.is_object()) Fail(file, "not a replay: expected an object");
    auto need = [&](const char* field, bool (json::*is)() const noexcept, const char* what) -> const json& {
        if (!j.contains(field) || !(j[field].*is)())
            Fail(file + ": " + field, std::string("expected ") + what);
        return j[field];
    };
    Replay r;
    r.format = static_cast<int>(WholeNumber(j, "format", 0, 1000000, file + ": replay"));
    if (r.format != kFormat)
        Fail(file + ": format", std::to_string(r.format) + " is not supported (this build reads " +
                                    std::to_string(kFormat) + ")");
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        Fail(file + ": seed", "expected a whole number");
    r.seed = j["seed"].get<uint64_t>();
    r.dt = FiniteFloat(j, "dt", 1.0, file + ": replay");
    if (!(r.dt > 0)) Fail(file + ": dt", "expected seconds per frame above 0");
    r.scene = need("scene", &json::is_string, "a scene name").get<std::string>();
    const json& screen = need("screen", &json::is_array, "[width, height]");
    if (screen.size() != 2) Fail(file + ": screen", "expected [width, height]");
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
            value = static_cast<double>(WholeNumber(fields, "value", std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max(), at));
        } else if (s[2].is_null()) {
            value = std::numeric_limits<double>::quiet_NaN();  // a NaN float is written as null
        } else {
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
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hash);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            Fail(at, "expected the hash as a decimal number in a string, got \"" + text + "\"");
        r.hashes.push_back({frame, hash});
    }
    return r;
}

}  // namespace engine
