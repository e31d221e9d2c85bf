/*
 * Makes the UI component classes known to a world by registering the description each class gives
 * of itself. Text and Toggle keep theirs in a function-local static, so registering with a second
 * world hands over the same ClassInfo object.
 */
#include "engine/ui/UiClasses.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiClasses(World& world) {
    world.RegisterClass(Canvas::Describe());
    world.RegisterClass(RectTransform::Describe());
    world.RegisterClass(Text::Describe());
    world.RegisterClass(Image::Describe());
    world.RegisterClass(Button::Describe());
    world.RegisterClass(Toggle::Describe());
    world.RegisterClass(Slider::Describe());
    world.RegisterClass(Scrollbar::Describe());
    world.RegisterClass(Animator::Describe());
    world.RegisterClass(RectMask2D::Describe());
    world.RegisterClass(GridLayout::Describe());
}

}  // namespace engine
