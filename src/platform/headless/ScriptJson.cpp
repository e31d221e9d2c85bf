/*
 * Turns JSON text into range-checked values and input events, and events back into JSON. ReadJson
 * parses a file and rewrites the library's exceptions as messages with a position; ParseEvent then
 * takes one object apart through WholeNumber and FiniteFloat, and EventJson writes the same field
 * names back. The caller passes `where`, the path of the object being read, and Fail puts it in
 * front of the message. Nothing is kept between calls.
 */
#include "platform/headless/ScriptJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/headless/InputScript.h"

namespace platform::script_json {
namespace {
using nlohmann::json;

// Serves both directions: ParseEvent searches it by name, TypeName by type. A type without a row
// here would be written as "?", which ParseEvent rejects.
const struct {
    const char* name;
    InputEvent::Type type;
} kTypes[] = {{"down", InputEvent::Type::Down},       {"move", InputEvent::Type::Move},
              {"up", InputEvent::Type::Up},           {"downWorld", InputEvent::Type::DownWorld},
              {"upWorld", InputEvent::Type::UpWorld}, {"key", InputEvent::Type::Key},
              {"click", InputEvent::Type::Click}};

const char* TypeName(InputEvent::Type t) {
    for (const auto& k : kTypes)
        if (k.type == t) return k.name;
    return "?";
}

// "FILE:LINE:COLUMN" for a byte offset into `text`.
std::string Position(const std::string& file, const std::string& text, size_t offset) {
    // Both count from 1, and columns count bytes, so a multi-byte UTF-8 character advances the
    // column by more than one. Offset 4 in "{\n  x" passes one newline and two spaces and gives
    // 2:3.
    size_t line = 1, column = 1;
    // An offset past the end stops at the end of the text.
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

}  // namespace

json ReadJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    // The whole text is held in memory because the handlers below need it to turn a byte offset
    // into a line and column.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        // parse_error derives from json::exception, so its handler has to stand before the general
        // one.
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
        // Without a quoted part, or when the text does not contain it, the message names the file
        // alone.
        const size_t at = close == std::string::npos ? std::string::npos
                                                     : text.find(what.substr(open + 1, close - open - 1));
        throw std::runtime_error((at == std::string::npos ? file : Position(file, text, at)) +
                                 ": not valid JSON: " + Reason(what));
    }
}

// Declared [[noreturn]], which is why WholeNumber can end in a call to it without returning a
// value.
void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

int64_t WholeNumber(const json& j, const char* field, int64_t min, int64_t max, const std::string& where) {
    // `where` "events[3]" with field "frame" gives "events[3].frame"; an empty `where` gives just
    // "frame".
    const std::string at = where + (where.empty() ? "" : ".") + field;
    const std::string range =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!j.is_object() || !j.contains(field)) Fail(at, range);
    const json& v = j[field];
    // The unsigned case is tested first because is_number_integer is true for unsigned values as
    // well, and one above the int64_t maximum would change its value when read as signed.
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
        // The range test is written as a negation so that NaN fails it too. 1e3 is parsed as the
        // float 1000.0 and passes; 1.5 differs from its floor and fails.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || std::floor(d) != d)
            Fail(at, range + ", got " + v.dump());
        return static_cast<int64_t>(d);
    }
    Fail(at, range);
}

float FiniteFloat(const json& j, const char* field, double limit, const std::string& where) {
    const std::string at = where + (where.empty() ? "" : ".") + field;
    if (!j.contains(field) || !j[field].is_number()) Fail(at, "expected a number");
    const double d = j[field].get<double>();
    // Tested as a double, before the narrowing to float on return.
    if (!std::isfinite(d) || std::fabs(d) > limit)
        Fail(at, "expected a number from -" + json(limit).dump() + " to " + json(limit).dump() + ", got " +
                     j[field].dump());
    return static_cast<float>(d);
}

// Checks the frame, then the type, then the fields that type needs; other fields in the object are
// ignored. The first problem throws, so a partly filled event is never returned.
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
            // "held" may be left out and then means true, while EventJson writes it for each key
            // event.
            e.held = j.value("held", true);
            break;
        }
        case InputEvent::Type::Click:
            if (!j.contains("path") || !j["path"].is_string()) fail("path", "expected an object path");
            e.path = j["path"].get<std::string>();
            break;
        // The pointer types, on screen or in the world, all carry a position and nothing else.
        default:
            e.x = FiniteFloat(j, "x", kMaxCoordinate, where);
            e.y = FiniteFloat(j, "y", kMaxCoordinate, where);
    }
    return e;
}

// The choice of fields per type mirrors the switch in ParseEvent; a field added to one has to be
// added to the other, or a saved event will not read back the same.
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
}  // namespace platform::script_json
