#pragma once
#include <string>

#include "engine/input/InputState.h"
#include "engine/render/Viewport.h"
#include "platform/headless/InputSink.h"
#include "platform/headless/Replay.h"

namespace engine {
class World;
}

namespace sortie {

// A replay (or the pilot) played in the window: its events set the input the next logic frame sees.
// Pixels were recorded on a screen of the given size; the same canvas point on this one is the same
// place in the view whatever the window's size.
class ReplaySink final : public platform::InputSink {
  public:
    ReplaySink(engine::World& world, int recordedWidth, int recordedHeight, engine::InputState& input);

    void PointerDown(float x, float y) override {
        const engine::Vec2 at = Recorded(x, y);
        input_.pointer.Press(at.x, at.y);
    }
    void PointerMove(float x, float y) override {
        const engine::Vec2 at = Recorded(x, y);
        input_.pointer.MoveTo(at.x, at.y);
    }
    void PointerUp(float x, float y) override {
        const engine::Vec2 at = Recorded(x, y);
        input_.pointer.Release(at.x, at.y);
    }
    void PointerDownWorld(float x, float y) override;
    void PointerUpWorld(float x, float y) override;
    void SetKey(engine::Key k, bool held) override { input_.SetKey(k, held); }
    bool ClickPath(const std::string& path) override;

  private:
    engine::Vec2 Recorded(float x, float y) const {
        return now_.CanvasToScreenPoint(recorded_.ScreenToCanvasPoint({x, y}));
    }

    engine::World& world_;
    engine::InputState& input_;
    engine::Viewport recorded_, now_;
};

}  // namespace sortie
