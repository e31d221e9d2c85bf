// Every shipped screen at the window shapes players have, from 4:3 to 21:9 and a phone held upright:
// each scene is loaded headless at that size, in English and in Korean (with the house banner
// holding its strip, as in play), and what it shows is checked in output pixels:
//   - no visible label's ink overlaps another's, and none leaves the window;
//   - no button overlaps another (a button inside another is its part, not an overlap), none
//     leaves the window, and a tap at its centre reaches it.
// Labels are measured with the font the game draws with. Visible means active, with colour, inside
// the scroll views' masks; what sits wholly outside the window (a panel parked off screen) is not
// shown and not checked. The screenshots of the same sizes come from tools/layout-shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayHost.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/FontSet.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {1688, 780}, {2400, 1080}, {540, 960}};
const char* const kScenes[] = {"main", "game", "GameOver", "Rank"};

bool Intersect(const Rect& a, const Rect& b, Rect* out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return false;
    if (out) *out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// More than a pixel's sliver in both directions.
bool Overlap(const Rect& a, const Rect& b) {
    Rect i;
    return Intersect(a, b, &i) && i.width > 1 && i.height > 1;
}

bool Inside(const Rect& r, const Rect& window) {
    constexpr float kSlack = 0.5f;
    return r.x >= window.x - kSlack && r.y >= window.y - kSlack &&
           r.x + r.width <= window.x + window.width + kSlack &&
           r.y + r.height <= window.y + window.height + kSlack;
}

bool IsAncestor(const GameObject& a, const GameObject& b) {
    for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

std::string PathOf(const GameObject& o) {
    std::string p = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

struct Item {
    const GameObject* object;  // null for the ad banner
    Rect box;                  // pixels: the label's ink, or the button's rect, cut by the masks above it
    bool whole;                // not cut by a mask
    std::string what;
    std::string text;  // labels
};

class ScreenLayout {
  public:
    ScreenLayout(const std::string& scene, Size size, engine::Strings::Language language)
        : game_(Options(size)),
          host_(sortie::PlayHost::Config{}),
          fonts_(platform::FontFinder::FindKorean()) {
        host_.Setup(game_.world(), game_.store());
        game_.world().GetService<engine::Strings>()->SetLanguage(language);
        game_.LoadScene(scene);
        // The banner is asked for as the scene starts; its strip is then held, as in the window.
        for (int i = 0; i < 3; ++i) {
            host_.Tick(1.0 / 60, size.w, size.h);
            game_.world().SetScreenInsets(host_.ReservedInsets());
            game_.Step(1);
        }
        game_.world().GetService<engine::UiSystem>()->Layout();
        window_ = {0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        Collect();
        // The banner takes the presses that land on it and is drawn over everything: nothing of the
        // screen may lie under it.
        if (const game::AdOverlay::Banner& b = host_.houseAds()->overlay().banner; b.visible) {
            labels.push_back({nullptr, b.rect, true, "the ad banner", {}});
            buttons.push_back({nullptr, b.rect, true, "the ad banner", {}});
        }
    }
    ~ScreenLayout() { host_.Shutdown(game_.world()); }

    std::vector<Item> labels, buttons;
    Rect window_{};
    engine::UiSystem& ui() { return *game_.world().GetService<engine::UiSystem>(); }

  private:
    static platform::HeadlessGame::Options Options(Size s) {
        platform::HeadlessGame::Options o;
        o.dataRoots = {std::getenv("SORTIE_DATA") ? std::getenv("SORTIE_DATA") : SORTIE_TEST_DATA};
        o.registerClasses = game::RegisterGameClasses;
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        return o;
    }

    Rect ToPixels(const engine::Canvas& c, const Rect& r) const {
        const engine::Vec2 a = c.CanvasToScreen({r.x, r.y});
        const engine::Vec2 b = c.CanvasToScreen({r.x + r.width, r.y + r.height});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    // The masks above `o`, intersected; nullopt when nothing of `o` can show.
    std::optional<Rect> Clip(const GameObject& o, const engine::Canvas& c, bool* cut, const Rect& box) const {
        Rect clip = window_;
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
            const GameObject& p = t->gameObject();
            if (!p.GetComponent<engine::RectMask2D>()) continue;
            const auto* rt = p.GetComponent<engine::RectTransform>();
            if (!rt) continue;
            Rect next;
            if (!Intersect(clip, ToPixels(c, rt->rect), &next)) return std::nullopt;
            clip = next;
        }
        Rect shown;
        if (!Intersect(box, clip, &shown)) return std::nullopt;
        *cut = clip.width < window_.width || clip.height < window_.height
                   ? !(shown.width + 0.5f >= box.width && shown.height + 0.5f >= box.height)
                   : false;
        // Only masks cut; the window's edge is what the checks look for.
        if (clip.width >= window_.width && clip.height >= window_.height) return box;
        return shown;
    }

    void Collect() {
        game_.world().ForEachComponent([&](engine::Component& comp) {
            const GameObject& o = comp.gameObject();
            if (!o.activeInHierarchy()) return;
            const engine::Canvas* c = engine::Canvas::Of(o);
            if (!c || c->worldSpace) return;
            const auto* rt = o.GetComponent<engine::RectTransform>();
            if (auto* t = dynamic_cast<engine::Text*>(&comp)) {
                if (t->text.empty() || t->color.a <= 0.01f || !rt) return;
                AddLabel(o, *c, *t, rt->rect);
            } else if (auto* b = dynamic_cast<engine::Button*>(&comp)) {
                // A button with nothing bound only keeps presses from what lies beneath (a bar over
                // a scrolling list, a dialog's body): it is a surface, not something to tap.
                if (!b->interactable || b->onClick.empty() || !rt) return;
                AddButton(o, *c, rt->rect);
            } else if (auto* g = dynamic_cast<engine::Toggle*>(&comp)) {
                if (!g->interactable || !rt) return;
                AddButton(o, *c, rt->rect);
            }
        });
    }

    void AddLabel(const GameObject& o, const engine::Canvas& c, const engine::Text& t,
                  const Rect& canvasRect) {
        const Rect area = ToPixels(c, canvasRect);
        const int px = std::clamp(static_cast<int>(std::lround(t.fontSize * c.PixelsPerUnit())), 1, 512);
        const platform::FontSet::Extent e = fonts_.Measure(t.text, px, t.bold);
        const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
        const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
        float x = area.x + (area.width - w) * 0.5f;
        if (col == 0) x = area.x;
        if (col == 2) x = area.x + area.width - w;
        float y = area.y + (area.height - h) * 0.5f;  // bottom-left origin: row 0 is the top
        if (row == 0) y = area.y + area.height - h;
        if (row == 2) y = area.y;
        // Ink sits inside the line box: a line's height includes the font's spacing above and
        // below, which may touch the next label's without either showing over the other.
        const float inset = h * 0.2f;
        Rect ink{x, y + inset, w, h - 2 * inset};
        bool cut = false;
        if (auto shown = Clip(o, c, &cut, ink))
            labels.push_back({&o, *shown, !cut, "\"" + t.text + "\" at " + PathOf(o), t.text});
    }

    void AddButton(const GameObject& o, const engine::Canvas& c, const Rect& canvasRect) {
        const Rect r = ToPixels(c, canvasRect);
        // A full-screen catcher (the dim behind a dialog) is the dialog's backdrop, not a button.
        if (r.width >= window_.width * 0.9f && r.height >= window_.height * 0.9f) return;
        bool cut = false;
        if (auto shown = Clip(o, c, &cut, r)) buttons.push_back({&o, *shown, !cut, PathOf(o), {}});
    }

    platform::HeadlessGame game_;
    sortie::PlayHost host_;
    platform::FontSet fonts_;
};

std::string Describe(const Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return b;
}

// The same text a few pixels off: a drop shadow under its label.
bool Shadow(const Rect& a, const Rect& b) {
    const float dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return dx <= a.height * 0.25f && dy <= a.height * 0.25f;
}

bool OffScreen(const Rect& r, const Rect& window) {
    return !Intersect(r, window, nullptr);
}

TEST(ScreenLayout, LabelsAndButtonsStayApartInsideTheWindowAndAreTappable) {
    for (const char* scene : kScenes) {
        for (auto language : {engine::Strings::Language::English, engine::Strings::Language::Korean}) {
            for (Size size : kSizes) {
                SCOPED_TRACE(testing::Message() << scene << " in " << engine::Strings::Code(language)
                                                << " at " << size.w << "x" << size.h);
                ScreenLayout s(scene, size, language);
                ASSERT_FALSE(s.buttons.empty() && std::string(scene) != "game") << "nothing to tap";
                auto check = [&](const std::vector<Item>& items, const char* kind) {
                    for (size_t i = 0; i < items.size(); ++i) {
                        const Item& a = items[i];
                        if (OffScreen(a.box, s.window_)) continue;  // parked off screen: not shown
                        EXPECT_TRUE(Inside(a.box, s.window_))
                            << kind << " " << a.what << " " << Describe(a.box) << " leaves the window";
                        for (size_t j = i + 1; j < items.size(); ++j) {
                            const Item& b = items[j];
                            if (OffScreen(b.box, s.window_)) continue;
                            if (a.object && b.object &&
                                (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)))
                                continue;
                            if (a.text == b.text && !a.text.empty() && Shadow(a.box, b.box)) continue;
                            EXPECT_FALSE(Overlap(a.box, b.box))
                                << kind << "s overlap: " << a.what << " " << Describe(a.box) << " and "
                                << b.what << " " << Describe(b.box);
                        }
                    }
                };
                check(s.labels, "label");
                check(s.buttons, "button");
                for (const Item& b : s.buttons) {
                    if (!b.object) continue;                                // the banner
                    if (!b.whole || OffScreen(b.box, s.window_)) continue;  // scrolled partly out of its list
                    const engine::Vec2 centre{b.box.x + b.box.width * 0.5f, b.box.y + b.box.height * 0.5f};
                    const GameObject* hit = s.ui().WidgetAt(centre);
                    EXPECT_EQ(hit, b.object) << "a tap at the centre of " << b.what << " reaches "
                                             << (hit ? PathOf(*hit) : std::string("nothing"));
                }
            }
        }
    }
}

}  // namespace
