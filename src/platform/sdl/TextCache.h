#pragma once
// Text labels rendered once and kept as textures: SDL_ttf draws each distinct (text, pixel size,
// colour) to a texture on first use (UTF-8, blended, so Korean works with a font that has it);
// later requests reuse it. A label not asked for in the last kIdleFrames frames (EndFrame counts
// them) is dropped, so the cache holds about what the screen shows: a score that changes makes a
// label per value, and these would otherwise pile up to the budget. Least-recently-used labels
// are also dropped once the textures together pass the byte budget.
//
// Lifetime: textures belong to the cache and are destroyed by the Get that evicts them, by
// Clear, or with the cache; the cache must go before its renderer. Draw a label (SDL_RenderCopy)
// before asking for a budget's worth of other labels: SDL flushes queued draws before it destroys
// a texture, so evicting one that was already drawn this frame is safe.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/FontSet.h"

namespace platform {

class TextCache {
  public:
    struct Label {
        SDL_Texture* texture = nullptr;  // null for an empty text or a text that failed to render
        int width = 0;
        int height = 0;
    };

    // `renderer` may be null: then only Measure works and Get returns null.
    TextCache(SDL_Renderer* renderer, std::string fontFile, size_t budgetBytes = kDefaultBudget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label for this text; rendered now if it is not cached. Null without a renderer.
    const Label* Get(std::string_view text, int pixelSize, SDL_Color colour, bool bold = false);
    FontSet::Extent Measure(std::string_view text, int pixelSize, bool bold = false) {
        return fonts_.Measure(text, pixelSize, bold);
    }
    // Once per drawn frame, after the frame's labels were asked for: drops the labels that were
    // not asked for in the last kIdleFrames frames.
    void EndFrame();
    // Destroys every texture (e.g. before the renderer goes).
    void Clear();

    size_t size() const { return order_.size(); }
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    uint64_t renders() const { return renders_; }  // textures made so far (cache misses)

    static constexpr size_t kDefaultBudget = 16u << 20;
    static constexpr uint64_t kIdleFrames = 120;  // two seconds at 60 frames a second

  private:
    // `size` in the keys is the pixel size × 2, plus 1 for bold.
    struct Entry {
        std::string text;
        int size;
        uint32_t rgba;
        Label label;
        size_t bytes;
        uint64_t lastUsed;  // frame_ when last asked for
    };
    struct KeyView {
        std::string_view text;
        int size;
        uint32_t rgba;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const {
            return a.size == b.size && a.rgba == b.rgba && a.text == b.text;
        }
    };
    using Order = std::list<Entry>;  // front: most recently used

    void EvictBeyondBudget();
    void DropBack();
    static KeyView ViewOf(const Entry& e) { return {e.text, e.size, e.rgba}; }

    SDL_Renderer* renderer_;
    FontSet fonts_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t renders_ = 0;
    uint64_t frame_ = 0;
    Order order_;
    std::unordered_map<KeyView, Order::iterator, KeyHash, KeyEqual> index_;  // views point into order_
};

}  // namespace platform
