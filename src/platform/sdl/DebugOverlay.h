#pragma once
// The F3 overlay: timing and counts at the top of the window, centred (the battle keeps its score
// in the top-left corner and its medals and pause button in the top-right), and every collider's
// outline in the world (green when enabled, grey when not), drawn from the contact world's shapes
// as they stood after the last logic frame. The captions come from the strings file ("debug.*").
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Strings.h"

namespace engine {
class ContactWorld;
}  // namespace engine

namespace platform {

class DebugOverlay {
  public:
    struct Figures {
        float fps = 0;
        float frameMs = 0;  // display period
        float logicMs = 0;  // per logic frame
        float buildMs = 0;  // building the draw list, per display frame
        float drawMs = 0;   // draw list and submission per display frame
        float presentMs = 0;
        size_t objects = 0;
        size_t colliders = 0;
        uint32_t geometryCalls = 0;
        uint32_t triangles = 0;
        uint32_t labels = 0;
        int outputWidth = 0, outputHeight = 0;
        std::string renderer;
        bool vsync = false;
    };
    // Clears `list` and fills it (sorted). `contacts` may be null (no outlines); outlines are
    // `lineWidthWorld` world units wide (about one pixel). `canvasSize`: the screen canvas's size in
    // units (Viewport::CanvasSize).
    void Build(engine::DrawList& list, const Figures& figures, const engine::Strings& strings,
               const engine::ContactWorld* contacts, float lineWidthWorld, engine::Vec2 canvasSize);

    // The lines of text shown, in the strings' language.
    static std::vector<std::string> Lines(const Figures& f, const engine::Strings& strings);

  private:
    std::vector<engine::DrawVertex> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace platform
