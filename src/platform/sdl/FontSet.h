#pragma once
// One font file opened at each pixel size asked for, kept open for the set's life. Owns a share
// of SDL_ttf's initialisation (TTF_Init is counted), so it works without any video device.
#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontSet {
  public:
    // Throws std::runtime_error when SDL_ttf cannot start or the file cannot be opened as a font.
    explicit FontSet(std::string fontFile);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font at `pixelSize` (clamped to 1..kMaxPixelSize), in its bold style when asked (SDL_ttf
    // emboldens the outlines); opened on first use. Throws std::runtime_error if SDL_ttf cannot
    // open it.
    TTF_Font* At(int pixelSize, bool bold = false);

    struct Extent {
        int width = 0;
        int height = 0;
    };
    // The size of one line of UTF-8 text in pixels; an empty text has width 0 and the line height.
    Extent Measure(std::string_view text, int pixelSize, bool bold = false);

    const std::string& file() const { return file_; }
    static constexpr int kMaxPixelSize = 512;

  private:
    std::string file_;
    std::map<int, TTF_Font*> bySize_;  // key: pixel size × 2, plus 1 for bold
};

}  // namespace platform
