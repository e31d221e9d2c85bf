#include "platform/headless/InputScript.h"

#include <algorithm>
#include <fstream>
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
             {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down}};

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

json ReadJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
}

InputEvent ParseEvent(const json& j, const std::string& where) {
    auto fail = [&](const std::string& what) -> void { throw std::runtime_error(where + ": " + what); };
    if (!j.is_object()) fail("expected an object");
    InputEvent e;
    if (!j.contains("frame") || !j["frame"].is_number_unsigned()) fail("frame: expected a frame number (1 or more)");
    e.frame = j["frame"].get<uint64_t>();
    if (!j.contains("type") || !j["type"].is_string()) fail("type: expected an event type");
    std::string type = j["type"].get<std::string>();
    bool found = false;
    for (const auto& k : kTypes)
        if (type == k.name) {
            e.type = k.type;
            found = true;
        }
    if (!found) fail("type: unknown event type \"" + type + "\"");
    switch (e.type) {
        case InputEvent::Type::Key: {
            if (!j.contains("key") || !j["key"].is_string()) fail("key: expected a key name");
            if (!InputScript::ParseKey(j["key"].get<std::string>(), &e.key))
                fail("key: unknown key \"" + j["key"].get<std::string>() + "\"");
            e.held = j.value("held", true);
            break;
        }
        case InputEvent::Type::Click:
            if (!j.contains("path") || !j["path"].is_string()) fail("path: expected an object path");
            e.path = j["path"].get<std::string>();
            break;
        default:
            if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
                fail("x, y: expected numbers");
            e.x = j["x"].get<float>();
            e.y = j["y"].get<float>();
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
    json j = ReadJson(file);
    Replay r;
    try {
        r.format = j.at("format").get<int>();
        if (r.format != kFormat)
            throw std::runtime_error("format " + std::to_string(r.format) + " is not supported (this build reads " +
                                     std::to_string(kFormat) + ")");
        r.seed = j.at("seed").get<uint64_t>();
        r.dt = j.at("dt").get<float>();
        r.scene = j.at("scene").get<std::string>();
        r.screenWidth = j.at("screen").at(0).get<int>();
        r.screenHeight = j.at("screen").at(1).get<int>();
        r.frames = j.at("frames").get<uint64_t>();
        for (const auto& s : j.at("store"))
            r.store.push_back({s.at(0).get<std::string>(), {s.at(1).get<int>(), s.at(2).get<double>()}});
        const auto& ev = j.at("events");
        for (size_t i = 0; i < ev.size(); ++i)
            r.events.push_back(ParseEvent(ev[i], file + ": events[" + std::to_string(i) + "]"));
        for (const auto& h : j.at("hashes"))
            r.hashes.push_back({h.at(0).get<uint64_t>(), std::stoull(h.at(1).get<std::string>())});
    } catch (const json::exception& e) {
        throw std::runtime_error(file + ": not a replay: " + e.what());
    }
    return r;
}

}  // namespace engine
