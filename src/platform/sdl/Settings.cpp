/*
 * Reads the player's settings from YAML, keeps them with a note of what was wrong, and writes them
 * back. Load fetches the text and Parse starts from the defaults, letting a SettingsReader
 * overwrite each value that passes its checks, so one bad entry costs only itself. Problems are
 * kept twice in step: a full message in problems_ and a short place in problemPlaces_, from which
 * ProblemsNotice builds the player's notice. The setters compare before they store and raise
 * changed_; Save does nothing without it and clears it after the file is replaced. A new setting
 * needs a branch in Parse, a mention in its list of known names, a setter and a line in ToText.
 */
#include "platform/sdl/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <yaml-cpp/yaml.h>

#include "platform/sdl/SdlInput.h"

namespace platform {
namespace {

// UTF-8 that decodes (no overlong forms, surrogates or values past U+10FFFF) and holds no control
// characters.
bool IsPrintableUtf8(const std::string& text) {
    // Each round takes one whole character: n stands on its first byte and moves past its last.
    for (size_t n = 0; n < text.size();) {
        const auto c = static_cast<unsigned char>(text[n]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++n;
            continue;
        }
        // The lead byte tells how many bytes follow. A byte from 0x80 to 0xbf can only continue a
        // character, so as a lead it gives -1 and is refused.
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
        // The test for -1 must come first: the cast to size_t and the shift below need a count
        // that is not negative. The length test refuses a character cut off by the end of the
        // text.
        if (extra < 0 || c > 0xf4 || n + static_cast<size_t>(extra) >= text.size()) return false;
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes. For
        // C3 A9 that is 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        uint32_t code = c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[n + static_cast<size_t>(k)]);
            if ((b & 0xc0) != 0x80) return false;
            code = (code << 6) | (b & 0x3f);
        }
        // The smallest code that needs each length, indexed by extra. C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        if (code >= 0x80 && code < 0xa0) return false;  // C1 controls
        n += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Marks count lines and columns from 0 while editors count from 1; a mark with no position has
// negative numbers and is shown as 1:1.
std::string Where(const std::string& file, const YAML::Mark& m) {
    int line = m.line >= 0 ? m.line + 1 : 1;
    int column = m.column >= 0 ? m.column + 1 : 1;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// FILE:LINE, for the player.
std::string Line(const std::string& file, const YAML::Mark& m) {
    return file + ":" + std::to_string(m.line >= 0 ? m.line + 1 : 1);
}

// Nine significant digits are enough for any float to come back as the same value when the saved
// file is read.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// For messages: the shortest form that reads well ("0.001", not the float's exact digits).
std::string Short(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Checks one YAML value at a time. Each Read method writes to `out` only on success; otherwise it
// records a problem and leaves `out` as it was, which is how a default survives a bad entry. The
// file name and both lists are held by reference and must outlive the reader.
class SettingsReader {
  public:
    SettingsReader(const std::string& file, std::vector<std::string>& problems,
                   std::vector<std::string>& places)
        : file_(file), problems_(problems), places_(places) {}

    // Adds to both lists together, since ProblemsNotice counts places to know how many problems
    // there are.
    void Problem(const YAML::Node& at, const std::string& field, const std::string& message) {
        problems_.push_back(Where(file_, at.Mark()) + field + ": " + message);
        places_.push_back(Line(file_, at.Mark()));
    }

    // Compares the exact text, so YAML's other spellings such as yes, on or True are refused.
    bool ReadBool(const YAML::Node& n, const std::string& field, bool& out) {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            if (s == "true" || s == "false") {
                out = s == "true";
                return true;
            }
        }
        Problem(n, field, "expected true or false" + Got(n));
        return false;
    }

    bool ReadFloat(const YAML::Node& n, const std::string& field, float lo, float hi, float& out) {
        double v = 0;
        // YAML has spellings for infinity and not-a-number, so a value that decodes must also be
        // finite; NaN would slip through the range test below, where both comparisons would be
        // false.
        bool ok = n.IsScalar() && YAML::convert<double>::decode(n, v) && std::isfinite(v);
        if (!ok) {
            Problem(n, field, "expected a number" + Got(n));
            return false;
        }
        if (v < lo || v > hi) {
            Problem(n, field, n.Scalar() + " is outside " + Short(lo) + ".." + Short(hi));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    bool ReadInt(const YAML::Node& n, const std::string& field, int lo, int hi, int& out) {
        // Decoded wider than int, so that a number too large for an int can still be reported as
        // out of range before the cast.
        long long v = 0;
        bool ok = n.IsScalar() && YAML::convert<long long>::decode(n, v);
        if (!ok) {
            Problem(n, field, "expected a whole number" + Got(n));
            return false;
        }
        if (v < lo || v > hi) {
            Problem(n, field, n.Scalar() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }

    bool ReadKey(const YAML::Node& n, const std::string& field, std::string& out) {
        const SDL_Scancode code =
            n.IsScalar() ? SDL_GetScancodeFromName(n.Scalar().c_str()) : SDL_SCANCODE_UNKNOWN;
        if (code == SDL_SCANCODE_UNKNOWN) {
            Problem(n, field, "expected a key name such as Q or Keypad 4" + Got(n));
            return false;
        }
        // A name SDL knows is not enough: keys that SdlInput reserves get a message of their own.
        if (!SdlInput::Bindable(code)) {
            Problem(n, field, n.Scalar() + " has a fixed meaning in the game and cannot steer");
            return false;
        }
        // Stores SDL's own spelling instead of the player's. SDL matches names without regard to
        // case, so q and Q both become Q, and Parse can find a key used twice by comparing
        // strings.
        out = SDL_GetScancodeName(code);
        return true;
    }

    bool ReadString(const YAML::Node& n, const std::string& field, std::string& out) {
        // A field with nothing after its colon is null in YAML and is taken as an empty text, not
        // as a mistake.
        if (n.IsNull()) {
            out.clear();
            return true;
        }
        if (!n.IsScalar()) {
            Problem(n, field, "expected a text");
            return false;
        }
        // Saving writes the text back; one that could not be read back would cost every setting.
        if (!IsPrintableUtf8(n.Scalar())) {
            Problem(n, field, "expected printable UTF-8 text");
            return false;
        }
        out = n.Scalar();
        return true;
    }

  private:
    // A map or a list has no single text to quote, so the message then ends without this part.
    static std::string Got(const YAML::Node& n) { return n.IsScalar() ? ", got \"" + n.Scalar() + "\"" : ""; }
    const std::string& file_;
    std::vector<std::string>& problems_;
    std::vector<std::string>& places_;
};

}  // namespace

// Does not throw for malformed YAML or a wrong top level: both give the defaults plus one recorded
// problem. The path is set first, so that even such a result knows where Save should write.
Settings Settings::Parse(const std::string& text, const std::string& fileName) {
    Settings s;
    s.path_ = fileName;
    SettingsReader reader(fileName, s.problems_, s.problemPlaces_);
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::ParserException& e) {
        s.problems_.push_back(Where(fileName, e.mark) + "bad YAML: " + e.msg +
                              "; using the default settings");
        s.problemPlaces_.push_back(Line(fileName, e.mark));
        return s;
    }
    if (root.IsNull()) return s;  // an empty file: defaults, nothing wrong
    if (!root.IsMap()) {
        s.problems_.push_back(Where(fileName, root.Mark()) +
                              "expected a map of settings; using the default settings");
        s.problemPlaces_.push_back(Line(fileName, root.Mark()));
        return s;
    }
    // A reference, so the readers below write straight into the result, over the defaults.
    Values& v = s.values_;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A key that is itself a map or list has no name; "?" matches no setting and so ends as an
        // unknown one.
        const std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
        const YAML::Node value = it->second;
        if (key == "volume")
            reader.ReadFloat(value, key, 0, 1, v.volume);
        else if (key == "muted")
            reader.ReadBool(value, key, v.muted);
        else if (key == "fullscreen")
            reader.ReadBool(value, key, v.fullscreen);
        else if (key == "fontPath")
            reader.ReadString(value, key, v.fontPath);
        else if (key == "vsync")
            reader.ReadBool(value, key, v.vsync);
        else if (key == "dt")
            reader.ReadFloat(value, key, kMinDt, kMaxDt, v.dt);
        else if (key == "screenShake")
            reader.ReadBool(value, key, v.screenShake);
        else if (key == "language") {
            // Read into a local first, because a text can be valid and still be no known language;
            // v.language must not change until the code has been checked.
            std::string code;
            if (reader.ReadString(value, key, code)) {
                if (code.empty() || code == "ko" || code == "en")
                    v.language = code;
                else
                    reader.Problem(value, key,
                                   "expected ko, en or \"\" (the system's language), got \"" + code + "\"");
            }
        } else if (key == "keyTurnLeft")
            reader.ReadKey(value, key, v.keyTurnLeft);
        else if (key == "keyTurnRight")
            reader.ReadKey(value, key, v.keyTurnRight);
        else if (key == "keyFly")
            reader.ReadKey(value, key, v.keyFly);
        else if (key == "windowX")
            reader.ReadInt(value, key, -kMaxWindow, kMaxWindow, v.windowX);
        else if (key == "windowY")
            reader.ReadInt(value, key, -kMaxWindow, kMaxWindow, v.windowY);
        else if (key == "windowWidth")
            reader.ReadInt(value, key, 0, kMaxWindow, v.windowWidth);
        else if (key == "windowHeight")
            reader.ReadInt(value, key, 0, kMaxWindow, v.windowHeight);
        else
            reader.Problem(
                it->first, key,
                "unknown setting (known: volume, muted, fullscreen, fontPath, vsync, dt, screenShake, "
                "language, keyTurnLeft, keyTurnRight, keyFly, windowX, windowY, windowWidth, windowHeight)");
    }
    // Checked after the loop, since only the final three matter: a file that sets a single key may
    // clash with the default of another. All three go back together, because resetting just one
    // could clash with a key the player chose.
    if (v.keyTurnLeft == v.keyTurnRight || v.keyTurnLeft == v.keyFly || v.keyTurnRight == v.keyFly) {
        const Values defaults;
        s.problems_.push_back(
            fileName + ": keyTurnLeft, keyTurnRight and keyFly must be three different keys (" +
            v.keyTurnLeft + ", " + v.keyTurnRight + ", " + v.keyFly + "); using " + defaults.keyTurnLeft +
            ", " + defaults.keyTurnRight + " and " + defaults.keyFly);
        // The clash belongs to no single line, so its place is the file alone.
        s.problemPlaces_.push_back(fileName);
        v.keyTurnLeft = defaults.keyTurnLeft;
        v.keyTurnRight = defaults.keyTurnRight;
        v.keyFly = defaults.keyFly;
    }
    return s;
}

// Names the first place and counts the others: with three problems, "more" is 2. With none, the
// notice is empty.
engine::NoticeText Settings::ProblemsNotice() const {
    if (problemPlaces_.empty()) return {};
    if (problemPlaces_.size() == 1) return {"notice.settingsProblem", {{"where", problemPlaces_[0]}}};
    return {"notice.settingsProblems",
            {{"where", problemPlaces_[0]}, {"more", std::to_string(problemPlaces_.size() - 1)}}};
}

Settings Settings::Load(const std::string& path) {
    std::error_code ec;
    // A missing file is the normal first start, so it yields the defaults without a problem. With
    // the error code passed in, a failed check does not throw; it returns false and is treated the
    // same way.
    if (!std::filesystem::exists(path, ec)) {
        Settings s;
        s.path_ = path;
        return s;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Settings s;
        s.path_ = path;
        s.problems_.push_back(path + ": cannot read: " + std::strerror(errno) +
                              "; using the default settings");
        s.problemPlaces_.push_back(path);
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void Settings::SetVolume(float volume) {
    // A NaN or infinite volume keeps the current one, while 1.7 becomes 1. NaN must not be stored:
    // it differs even from itself, so every later call would count as a change.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : values_.volume;
    // Or-ed in, here and in the other setters, so that setting an unchanged value does not wipe
    // out an earlier change still waiting to be saved.
    changed_ |= v != values_.volume;
    values_.volume = v;
}
void Settings::SetMuted(bool muted) {
    changed_ |= muted != values_.muted;
    values_.muted = muted;
}
void Settings::SetFullscreen(bool fullscreen) {
    changed_ |= fullscreen != values_.fullscreen;
    values_.fullscreen = fullscreen;
}
void Settings::SetFontPath(std::string path) {
    // The comparison must come before the move, which leaves `path` with unspecified contents.
    changed_ |= path != values_.fontPath;
    values_.fontPath = std::move(path);
}
void Settings::SetVsync(bool vsync) {
    changed_ |= vsync != values_.vsync;
    values_.vsync = vsync;
}
void Settings::SetScreenShake(bool on) {
    changed_ |= on != values_.screenShake;
    values_.screenShake = on;
}
void Settings::SetLanguage(std::string code) {
    // An unknown code is ignored without a message. The accepted ones are those Parse accepts, so
    // a saved language can be read back.
    if (!code.empty() && code != "ko" && code != "en") return;
    changed_ |= code != values_.language;
    values_.language = std::move(code);
}
void Settings::SetKeys(std::string turnLeft, std::string turnRight, std::string fly) {
    // All three are compared before any is moved from.
    changed_ |= turnLeft != values_.keyTurnLeft || turnRight != values_.keyTurnRight || fly != values_.keyFly;
    values_.keyTurnLeft = std::move(turnLeft);
    values_.keyTurnRight = std::move(turnRight);
    values_.keyFly = std::move(fly);
}
void Settings::SetWindow(int x, int y, int width, int height) {
    // The same limits as in Parse, so saved numbers are not refused at the next start. A negative
    // width or height becomes 0, which makes ToText leave out the window lines.
    x = std::clamp(x, -kMaxWindow, kMaxWindow);
    y = std::clamp(y, -kMaxWindow, kMaxWindow);
    width = std::clamp(width, 0, kMaxWindow);
    height = std::clamp(height, 0, kMaxWindow);
    changed_ |= x != values_.windowX || y != values_.windowY || width != values_.windowWidth ||
                height != values_.windowHeight;
    values_.windowX = x;
    values_.windowY = y;
    values_.windowWidth = width;
    values_.windowHeight = height;
}
void Settings::SetDt(float dt) {
    // Kept within the limits Parse checks; a value that is not finite leaves the current step in
    // place.
    float v = std::isfinite(dt) ? std::clamp(dt, kMinDt, kMaxDt) : values_.dt;
    changed_ |= v != values_.dt;
    values_.dt = v;
}

// Builds the whole file from values_ alone, so comments and unknown entries in the player's old
// file do not survive a save.
std::string Settings::ToText() const {
    // The emitter adds the quotes and escapes: a backslash or a quote in a path would otherwise
    // change the meaning of the line or break it.
    YAML::Emitter font;
    font << YAML::DoubleQuoted << values_.fontPath;
    std::string text = "# Sortie player settings\n";
    text += "volume: " + Number(values_.volume) + "\n";
    text += std::string("muted: ") + (values_.muted ? "true" : "false") + "\n";
    text += std::string("fullscreen: ") + (values_.fullscreen ? "true" : "false") + "\n";
    text += std::string("fontPath: ") + font.c_str() + "\n";
    text += std::string("vsync: ") + (values_.vsync ? "true" : "false") + "\n";
    text += "dt: " + Number(values_.dt) + "\n";
    text += std::string("screenShake: ") + (values_.screenShake ? "true" : "false") + "\n";
    auto keyLine = [&](const char* field, const std::string& name) {
        // A fresh emitter for each value, since one emitter builds up a single document. Quoting
        // matters for key names too: a bare [ would open a YAML list.
        YAML::Emitter e;
        e << YAML::DoubleQuoted << name;
        text += std::string(field) + ": " + e.c_str() + "\n";
    };
    keyLine("language", values_.language);
    keyLine("keyTurnLeft", values_.keyTurnLeft);
    keyLine("keyTurnRight", values_.keyTurnRight);
    keyLine("keyFly", values_.keyFly);
    // A width or height of 0 means no window size is known; the position is then left out as well,
    // so the four lines appear together or not at all.
    if (values_.windowWidth > 0 && values_.windowHeight > 0) {
        text += "windowX: " + std::to_string(values_.windowX) + "\n";
        text += "windowY: " + std::to_string(values_.windowY) + "\n";
        text += "windowWidth: " + std::to_string(values_.windowWidth) + "\n";
        text += "windowHeight: " + std::to_string(values_.windowHeight) + "\n";
    }
    return text;
}

// Writes a temporary file beside the real one and renames it over the old, so a write that fails
// halfway leaves the previous settings intact. When it returns false, changed_ stays set and a
// later call tries again.
bool Settings::Save(std::string* error) {
    if (!changed_) return true;
    namespace fs = std::filesystem;
    // `error` may be null for a caller that needs only the result.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = (path_.empty() ? std::string() : path_ + ": ") + "cannot save the settings: " + why;
        return false;
    };
    if (path_.empty()) return fail("there is no config folder to keep them in");
    std::error_code ec;
    fs::path file(path_);
    // A bare file name has no folder to create. Folders that already exist are no error.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return fail(ec.message());
    std::string temp = path_ + ".tmp";
    {
        // The enclosing block closes the stream before the rename; Windows may refuse to rename a
        // file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail(std::strerror(errno));
        out << ToText();
        // Flushed before the test, because a full disk may show only when the buffered text is
        // really written.
        out.flush();
        if (!out) return fail("write failed");
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    changed_ = false;
    // The file now holds values written by ToText, so the problems found in the old one no longer
    // apply.
    problems_.clear();
    problemPlaces_.clear();
    return true;
}

}  // namespace platform
