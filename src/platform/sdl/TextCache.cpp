/*
 * Keeps rendered labels in a list ordered by use, with a hash index into its nodes. Get moves a
 * hit to the front, or renders a miss, puts it there and trims the back to the byte budget.
 * EndFrame trims the back by age, using the frame number Get stamps on entries. The index keys
 * view strings owned by the list, so an index entry must go before its node.
 */
#include "platform/sdl/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

namespace platform {
using engine::Log;

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    h ^= (static_cast<size_t>(k.rgba) << 1) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.size) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile, size_t budgetBytes)
    : renderer_(renderer), fonts_(std::move(fontFile)), budget_(budgetBytes) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    index_.clear();
    for (Entry& e : order_)
        if (e.label.texture) SDL_DestroyTexture(e.label.texture);
    order_.clear();
    bytes_ = 0;
}

const TextCache::Label* TextCache::Get(std::string_view text, int pixelSize, SDL_Color colour, bool bold) {
    if (renderer_ == nullptr) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, FontSet::kMaxPixelSize);
    // Size 16 gives 32 in regular and 33 in bold, so the two never share a label.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    const uint32_t rgba =
        (uint32_t{colour.r} << 24) | (uint32_t{colour.g} << 16) | (uint32_t{colour.b} << 8) | colour.a;
    if (auto it = index_.find(KeyView{text, key, rgba}); it != index_.end()) {
        // Splicing relinks the node without moving its string, so the iterators and views in
        // index_ stay valid.
        order_.splice(order_.begin(), order_, it->second);
        it->second->lastUsed = frame_;
        return &it->second->label;
    }

    Entry entry{std::string(text), key, rgba, {}, 0, frame_};
    TTF_Font* font = fonts_.At(pixelSize, bold);
    // An empty or undrawable text keeps this line height, with width 0, no texture and 0 bytes.
    entry.label.height = TTF_FontHeight(font);
    if (!text.empty()) {
        ++renders_;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, entry.text.c_str(), colour);
        SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (texture) {
            entry.label = {texture, surface->w, surface->h};
            entry.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
        } else {
            // Kept as an empty label so that a text that cannot be drawn is reported once.
            Log::Warning("text \"" + entry.text + "\" cannot be drawn: " + SDL_GetError(),
                         {"notice.textNotDrawn"});
        }
        if (surface) SDL_FreeSurface(surface);
    }
    bytes_ += entry.bytes;
    order_.push_front(std::move(entry));
    // The view is taken from the node, not from the local entry: moving a short string can change
    // where its characters lie.
    index_.emplace(ViewOf(order_.front()), order_.begin());
    EvictBeyondBudget();
    return &order_.front().label;
}

void TextCache::DropBack() {
    Entry& victim = order_.back();
    index_.erase(ViewOf(victim));
    if (victim.label.texture) SDL_DestroyTexture(victim.label.texture);
    bytes_ -= victim.bytes;
    order_.pop_back();
}

// The front label stays even if it alone exceeds the budget, because Get is about to return a
// pointer to it.
void TextCache::EvictBeyondBudget() {
    while (bytes_ > budget_ && order_.size() > 1) DropBack();
}

// A label last used in frame 0 goes in the call where frame_ is 120.
void TextCache::EndFrame() {
    // The list runs from the most to the least recently used: the idle ones are at its back.
    while (!order_.empty() && frame_ - order_.back().lastUsed >= kIdleFrames) DropBack();
    ++frame_;
}

}  // namespace platform
