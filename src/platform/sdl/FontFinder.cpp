/*
 * Looks up font files through fontconfig and settles on one path. Find takes a requested file if
 * there is one, else the result of FindKorean, else that of FindAny. The two searches report
 * failure as an empty string, and Find alone turns that into an exception. Each search loads its
 * own configuration, and the unique_ptr aliases release the fontconfig objects on every return
 * path.
 */
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// The alias FontSet below is fontconfig's list of fonts. Including FontSet.h here would make the
// name ambiguous in FindKorean, since platform has a class of that name.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* Text(const char* s) {
    return reinterpret_cast<const FcChar8*>(s);
}

// FcLangSetHasLang can also answer that the language matches but the territory differs, which
// counts as covered; only FcLangDifferentLang is a no. The language set still belongs to the
// pattern and must not be destroyed here.
bool CoversKorean(FcPattern* font) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
    return FcLangSetHasLang(langs, Text("ko")) != FcLangDifferentLang;
}

// The string fontconfig hands out belongs to the pattern, so it is copied into the result, which
// may outlive the font.
std::string FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return {};
    return reinterpret_cast<const char*>(file);
}

// A pattern for Korean text, optionally of one family, with fontconfig's defaults filled in.
Pattern KoreanPattern(FcConfig* config, const char* family) {
    Pattern p(FcPatternCreate());
    // The null pattern goes back to the caller, whose `if (Pattern want = ...)` then skips that
    // search.
    if (!p) return p;
    if (family) FcPatternAddString(p.get(), FC_FAMILY, Text(family));
    FcLangSet* ko = FcLangSetCreate();
    FcLangSetAdd(ko, Text("ko"));
    FcPatternAddLangSet(p.get(), FC_LANG, ko);
    // The pattern holds its own copy of the language set, so this one has to be freed.
    FcLangSetDestroy(ko);
    FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions, the configuration's rules first and then the
    // defaults, before a pattern is matched or sorted.
    FcConfigSubstitute(config, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    return p;
}

}  // namespace

std::string FontFinder::FindKorean() {
    // A private configuration: fontconfig's process-wide default is nobody's to change.
    Config config(FcInitLoadConfigAndFonts());
    if (!config) return {};
    // Preferred: Nanum Gothic. FcFontMatch always returns something, so check what it returned.
    if (Pattern want = KoreanPattern(config.get(), "NanumGothic")) {
        FcResult result = FcResultNoMatch;
        Pattern match(FcFontMatch(config.get(), want.get(), &result));
        // Only the coverage is tested, not the family, so a substitute for NanumGothic is accepted
        // as long as it covers Korean.
        if (match && CoversKorean(match.get())) {
            std::string file = FileOf(match.get());
            if (!file.empty()) return file;
        }
    }
    // Otherwise the best font of any family that covers Korean.
    if (Pattern want = KoreanPattern(config.get(), nullptr)) {
        FcResult result = FcResultNoMatch;
        // The list runs from the closest match to the farthest, so the first font that passes is
        // the best one. FcFalse keeps fonts that add no new characters, which trimming would drop.
        FontSet sorted(FcFontSort(config.get(), want.get(), FcFalse, nullptr, &result));
        if (sorted) {
            for (int i = 0; i < sorted->nfont; ++i) {
                if (!CoversKorean(sorted->fonts[i])) continue;
                std::string file = FileOf(sorted->fonts[i]);
                if (!file.empty()) return file;
            }
        }
    }
    return {};
}

// The same steps as KoreanPattern and FcFontMatch, but with no language asked for and no coverage
// checked.
std::string FontFinder::FindAny() {
    Config config(FcInitLoadConfigAndFonts());
    if (!config) return {};
    Pattern want(FcPatternCreate());
    if (!want) return {};
    FcPatternAddString(want.get(), FC_FAMILY, Text("sans-serif"));
    FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config.get(), want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), want.get(), &result));
    return match ? FileOf(match.get()) : std::string();
}

std::string FontFinder::Find(const std::string& requested, std::string_view source, std::string* notice) {
    if (!requested.empty()) {
        // With an error_code the filesystem calls return false instead of throwing, so a failed
        // lookup still ends in one of the messages below.
        std::error_code ec;
        std::string where = source.empty() ? std::string() : " (from " + std::string(source) + ")";
        if (!std::filesystem::exists(requested, ec))
            throw std::runtime_error("font file \"" + requested + "\"" + where + " does not exist");
        // A directory passes the check above and is caught here.
        if (!std::filesystem::is_regular_file(requested, ec))
            throw std::runtime_error("font file \"" + requested + "\"" + where + " is not a file");
        // Opening the file tests the permission to read; whether it holds a usable font is not
        // checked here.
        if (!std::ifstream(requested, std::ios::binary))
            throw std::runtime_error("font file \"" + requested + "\"" + where + " cannot be read");
        return requested;
    }
    std::string found = FindKorean();
    if (!found.empty()) return found;
    // The game plays on with what there is: only the Korean labels are lost.
    found = FindAny();
    if (found.empty())
        throw std::runtime_error(
            "no font is installed; install fonts-nanum or name a font file with --font FILE");
    // Written only on this path, so the caller's string keeps its value when a Korean font or a
    // requested file is used.
    if (notice)
        *notice = "no installed font covers Korean text, so Korean labels cannot be read; using " +
                  std::filesystem::path(found).filename().string() + " (install fonts-nanum)";
    return found;
}

}  // namespace platform
