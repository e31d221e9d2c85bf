/*
 * Opens the font file on demand and caches each handle by size and boldness. At is the only place
 * that opens fonts, and Measure goes through it. The handles belong to the set: callers must not
 * close them or use them after its destruction, which closes them all before TTF_Quit.
 */
#include "platform/sdl/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace platform {

FontSet::FontSet(std::string fontFile) : file_(std::move(fontFile)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    try {
        At(16);  // fails now, with the file's name, rather than at the first label
    } catch (...) {
        // The destructor does not run when a constructor throws, so TTF_Init is balanced here.
        TTF_Quit();
        throw;
    }
}

FontSet::~FontSet() {
    for (auto& [size, font] : bySize_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontSet::At(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Size 16 gives key 32, or 33 in bold. Clamping comes first, so 600 and 512 share an entry.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = bySize_.find(key); it != bySize_.end()) return it->second;
    // SDL_ttf sizes are points at 72 DPI, which is one point per pixel.
    TTF_Font* font = TTF_OpenFont(file_.c_str(), pixelSize);
    if (font == nullptr)
        throw std::runtime_error("cannot open font file \"" + file_ + "\": " + TTF_GetError());
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    bySize_.emplace(key, font);
    return font;
}

FontSet::Extent FontSet::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = At(pixelSize, bold);
    Extent e;
    e.height = TTF_FontHeight(font);
    if (text.empty()) return e;
    // The copy supplies the terminating zero that SDL_ttf needs and a string_view may lack.
    std::string line(text);
    if (TTF_SizeUTF8(font, line.c_str(), &e.width, &e.height) != 0) return Extent{0, TTF_FontHeight(font)};
    return e;
}

}  // namespace platform
