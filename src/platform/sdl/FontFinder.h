#pragma once
// Which font file draws the game's text. The interface is Korean, so the font must cover it:
// by default fontconfig's best match for family "NanumGothic" with language "ko" (fonts-nanum),
// else any installed font that covers "ko", else (so that the game still plays, its Korean labels
// unreadable) the best scalable font there is, with a notice that says so. A file the player names (`--font
// FILE` or the settings' fontPath) wins over both, and a named file that does not exist is an error, never
// silently replaced.
#include <string>
#include <string_view>

namespace platform {

class FontFinder {
  public:
    // `requested`: a file named by the player ("" for none); `source` says where it was named
    // ("--font", "settings.yaml fontPath") for the message. Returns the file to open; `notice`
    // gets the player's message when it is not one for Korean. Throws std::runtime_error when the
    // requested file is missing or unreadable, or when no font is installed at all.
    static std::string Find(const std::string& requested, std::string_view source,
                            std::string* notice = nullptr);
    // The installed font fontconfig picks for Korean text, or "" when none covers it.
    static std::string FindKorean();
    // fontconfig's best scalable sans-serif font, whatever it covers, or "" when there is none.
    static std::string FindAny();
};

}  // namespace platform
