#pragma once
// The battle's floating score numbers. Singleton: the first ScoreTextCtrl created while `instance`
// holds no live component becomes it. Enemies call it on every kill that gives score:
//   if (auto* s = game::ScoreTextCtrl::instance.get()) s->ScoreTextPosition(score, position);
//
// ScoreTextPosition writes the number into the text label of the template itself and then spawns
// a copy, so each copy carries the number it was spawned with (several kills in one frame show
// their own numbers) and later copies carry the last number written. The template carries
// TextChild, which gives each copy its place under the canvas and its 0.8 second life; this
// component never removes the copies.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace engine {
class Text;
}

namespace game {

class ScoreTextCtrl : public engine::Component {
    ENGINE_COMPONENT(ScoreTextCtrl)
  public:
    static engine::ComponentRef<ScoreTextCtrl> instance;

    engine::TemplateRef textObj;  // the score text template; a Text sits on its root or a child

    void Awake() override;

    // Shows `score` in decimal (no prefix or sign) at the world position `pos`, unrotated. The
    // position is used as given, with no screen conversion. Not callable by name (two arguments).
    // Without a valid template nothing happens; a template without a label is spawned as it is.
    void ScoreTextPosition(int32_t score, engine::Vec3 pos);

  private:
    engine::Text* scoreText = nullptr;  // the template's label found at the last call
};

}  // namespace game
