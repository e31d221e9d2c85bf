/*
 * Checks how a font is found, how text is measured with it and how drawn labels are cached, using
 * fonts really installed on the machine. FontFinder yields a file path, FontSet opens that file
 * and measures, and TextCache takes the same path plus a renderer and keeps one texture per label.
 * The tests need a Korean font, and one of them DejaVu Sans too. That one also points
 * FONTCONFIG_FILE at a configuration of its own and must unset it before other tests search for
 * fonts.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/TextCache.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Returns the text of the runtime_error that fn throws. A call that does not throw gives "(no
// error)", so a missing error shows up as a plain mismatch in the comparison.
std::string MessageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FontFinder, FindsAnInstalledFontThatDrawsKorean) {
    std::string file = FontFinder::FindKorean();
    ASSERT_FALSE(file.empty()) << "fonts-nanum is installed by tools/setup";
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_NE(file.find("NanumGothic"), std::string::npos) << file;
    // An empty first argument means that no file was named, so Find searches and must arrive at
    // the same file as FindKorean.
    EXPECT_EQ(FontFinder::Find("", "--font"), file);

    FontSet fonts(file);
    // TTF_GlyphIsProvided32 returns 0 for a character the font lacks. The list holds syllables
    // from the labels, such as those of "베스트 점수" and "훈장", so a font with only part of Hangul
    // could fail here.
    for (char32_t c : {U'베', U'스', U'트', U'점', U'수', U'훈', U'장', U'획', U'득'})
        EXPECT_NE(TTF_GlyphIsProvided32(fonts.At(24), c), 0) << static_cast<uint32_t>(c);
}

// A machine without a Korean font (a fontconfig of its own that knows one Latin font): the game
// starts with that font and says why its Korean labels cannot be read; with no font at all it
// says what to install.
TEST(FontFinder, WithoutAKoreanFontItPlaysOnWithTheFontThereIsAndSaysSo) {
    const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(fs::exists(latin)) << "fonts-dejavu-core is installed by tools/setup";
    fs::path dir = fs::temp_directory_path() / ("sortie_nokorean_" + std::to_string(getpid()));
    fs::create_directories(dir / "fonts");
    fs::create_directories(dir / "none");
    fs::copy_file(latin, dir / "fonts" / "Only.ttf", fs::copy_options::overwrite_existing);
    // Writes a configuration that knows a single font directory and makes it the one fontconfig
    // reads. The cache directory lies inside dir too, so it goes away with the rest. The test
    // switches configuration twice in one process, so it passes only if each search reads the
    // configuration afresh.
    auto configure = [&](const char* fonts) {
        const fs::path conf = dir / (std::string(fonts) + ".conf");
        std::ofstream(conf)
            << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><dir>"
            << (dir / fonts).string() << "</dir><cachedir>" << (dir / "cache").string()
            << "</cachedir></fontconfig>";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    };
    configure("fonts");
    // DejaVu Sans has no Hangul, so the search finds nothing and says so with an empty path, not
    // with an exception.
    EXPECT_EQ(FontFinder::FindKorean(), "");
    std::string notice;
    // With no Korean font Find falls back to the one there is and fills the notice, which gives
    // the file's name without its directory.
    EXPECT_EQ(FontFinder::Find("", "", &notice), (dir / "fonts" / "Only.ttf").string());
    EXPECT_EQ(
        notice,
        "no installed font covers Korean text, so Korean labels cannot be read; using Only.ttf (install "
        "fonts-nanum)");
    // The "none" directory was created but left empty, so this configuration has no font at all,
    // and here Find throws.
    configure("none");
    EXPECT_EQ(MessageOf([] { FontFinder::Find("", ""); }),
              "no font is installed; install fonts-nanum or name a font file with --font FILE");
    // The variable belongs to the whole process: left set, it would send later font searches to a
    // directory that the next line deletes.
    unsetenv("FONTCONFIG_FILE");
    fs::remove_all(dir);
}

// The second argument of Find says where the name came from and is used in the error text, so the
// player knows whether to correct the option or the settings file.
TEST(FontFinder, AFileNamedByThePlayerWinsOrFailsClearly) {
    fs::path dir = fs::temp_directory_path() / ("sortie_fontfinder_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string korean = FontFinder::FindKorean();
    ASSERT_FALSE(korean.empty());
    // A copy under another name, outside the installed fonts, shows that Find hands back the named
    // path itself and not the result of a search.
    fs::path copy = dir / "mine.ttf";
    fs::copy_file(korean, copy, fs::copy_options::overwrite_existing);
    EXPECT_EQ(FontFinder::Find(copy.string(), "--font"), copy.string());

    EXPECT_EQ(MessageOf([] { FontFinder::Find("/no/such/font.ttf", "--font"); }),
              "font file \"/no/such/font.ttf\" (from --font) does not exist");
    // A directory does exist, so it gets a message different from the one for a missing path.
    EXPECT_EQ(MessageOf([&] { FontFinder::Find(dir.string(), "settings.yaml fontPath"); }),
              "font file \"" + dir.string() + "\" (from settings.yaml fontPath) is not a file");

    // This path exists and is a regular file, so its bad content comes to light only when FontSet
    // opens it. Only the start of the message is compared.
    fs::path notAFont = dir / "notes.ttf";
    std::ofstream(notAFont) << "not a font";
    std::string message = MessageOf([&] { FontSet f(notAFont.string()); });
    EXPECT_EQ(message.rfind("cannot open font file \"" + notAFont.string() + "\"", 0), 0u) << message;
    fs::remove_all(dir);
}

TEST(FontSet, MeasuresKoreanLabels) {
    FontSet fonts(FontFinder::FindKorean());
    FontSet::Extent best = fonts.Measure("베스트 점수 : ", 24);
    FontSet::Extent score = fonts.Measure("점수 : ", 24);
    EXPECT_GT(best.width, 0);
    EXPECT_GT(best.height, 0);
    EXPECT_GT(best.width, score.width);
    EXPECT_GT(fonts.Measure("베스트 점수 : ", 48).width, best.width);
    // Trailing spaces count ("훈장  " is wider than "훈장").
    EXPECT_GT(fonts.Measure("훈장  ", 24).width, fonts.Measure("훈장", 24).width);
    // Empty text has no width but keeps a height, so a layout can still reserve a line for it.
    FontSet::Extent empty = fonts.Measure("", 24);
    EXPECT_EQ(empty.width, 0);
    EXPECT_GT(empty.height, 0);
}

// A software renderer on a memory surface: real textures, no video device.
class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, RendersEachDistinctLabelOnce) {
    TextCache cache(renderer_, FontFinder::FindKorean());
    const SDL_Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
    const TextCache::Label* a = cache.Get("점수 : 120", 24, white);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    // The drawn label is as wide as Measure says, so a layout worked out before drawing fits the
    // texture.
    EXPECT_EQ(a->width, cache.Measure("점수 : 120", 24).width);
    SDL_Texture* texture = a->texture;
    EXPECT_EQ(cache.Get("점수 : 120", 24, white)->texture, texture);
    EXPECT_EQ(cache.renders(), 1u);

    // Colour, size and text are changed one at a time, and each change gives a texture of its own:
    // 1 render before, 3 more here, 4 in all. Nothing has been dropped yet, as size() confirms.
    EXPECT_NE(cache.Get("점수 : 120", 24, red)->texture, texture);
    EXPECT_NE(cache.Get("점수 : 120", 30, white)->texture, texture);
    EXPECT_NE(cache.Get("점수 : 121", 24, white)->texture, texture);
    EXPECT_EQ(cache.renders(), 4u);
    EXPECT_EQ(cache.size(), 4u);

    // Empty text gives a label without a texture, not a null label, and costs no render. Callers
    // must check the texture before drawing it.
    const TextCache::Label* empty = cache.Get("", 24, white);
    EXPECT_EQ(empty->texture, nullptr);
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(cache.renders(), 4u);

    cache.Clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextCacheTest, DropsTheLeastRecentlyUsedBeyondTheBudget) {
    const SDL_Color white{255, 255, 255, 255};
    std::string font = FontFinder::FindKorean();
    size_t one = 0;
    {
        TextCache probe(renderer_, font);
        const TextCache::Label* l = probe.Get("AAAA", 20, white);
        // A texture is counted as 4 bytes per pixel. If a label were 50 by 20, one would be 4000
        // and the budget below 8000 + 2000 = 10000: two labels (8000) fit, three (12000) do not.
        // The extra half leaves room for letters of different widths.
        one = static_cast<size_t>(l->width) * static_cast<size_t>(l->height) * 4;
    }
    // Room for two labels of this size, not three.
    TextCache cache(renderer_, font, one * 2 + one / 2);
    cache.Get("AAAA", 20, white);
    cache.Get("BBBB", 20, white);
    cache.Get("AAAA", 20, white);  // A is now the most recent
    cache.Get("CCCC", 20, white);  // evicts B
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.bytes(), cache.budget());
    // Three renders for four calls: the second request for "AAAA" was answered from the cache and
    // only renewed its place.
    EXPECT_EQ(cache.renders(), 3u);
    cache.Get("AAAA", 20, white);
    EXPECT_EQ(cache.renders(), 3u);  // still cached
    cache.Get("BBBB", 20, white);
    EXPECT_EQ(cache.renders(), 4u);  // had been dropped

    // A label larger than the whole budget is still returned (and kept until the next one).
    TextCache tiny(renderer_, font, 16);
    const TextCache::Label* big = tiny.Get("베스트 점수 : 1500", 40, white);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big->texture, nullptr);
    EXPECT_EQ(tiny.size(), 1u);
}

TEST_F(TextCacheTest, DropsLabelsNotAskedForInTheLastIdleFrames) {
    const SDL_Color white{255, 255, 255, 255};
    TextCache cache(renderer_, FontFinder::FindKorean());
    // A score that counts up: a new label every frame, the title drawn every frame.
    for (uint64_t frame = 0; frame < 10 * TextCache::kIdleFrames; ++frame) {
        cache.Get("SCORE", 20, white);
        cache.Get(std::to_string(frame * 10), 20, white);
        cache.EndFrame();
    }
    // A label survives kIdleFrames calls of EndFrame, that of its own frame included, and goes at
    // the next. If kIdleFrames were 3, the loop would run 30 frames: the last 3 scores and the
    // title remain (4), after 30 score renders and 1 for the title (31).
    EXPECT_EQ(cache.size(), TextCache::kIdleFrames + 1);          // the title and the latest scores
    EXPECT_EQ(cache.renders(), 10 * TextCache::kIdleFrames + 1);  // the title was never redrawn
    for (uint64_t frame = 0; frame < TextCache::kIdleFrames; ++frame) cache.EndFrame();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

// Without a renderer Get returns a null label, unlike the empty text above, while measuring needs
// only the font.
TEST(TextCacheNoRenderer, MeasuresButDoesNotDraw) {
    TextCache cache(nullptr, FontFinder::FindKorean());
    EXPECT_GT(cache.Measure("베스트 점수 : ", 24).width, 0);
    EXPECT_EQ(cache.Get("x", 24, SDL_Color{255, 255, 255, 255}), nullptr);
}

}  // namespace
}  // namespace platform
