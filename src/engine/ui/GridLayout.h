#pragma once
// Lays its object's active children out in rows of cells, left to right and top to bottom, as many
// to a row as the object's rect is wide, and sizes the object's height to the rows (a scroll
// view's content then grows with a narrower window and shrinks with a wider one).
//
// Each child is placed by its top-left corner: anchors and pivot at the top-left, anchoredPosition
// = padding + column × (cell + spacing) across and minus that down; its sizeDelta is the cell.
// The object's RectTransform keeps its anchors, pivot and width; its sizeDelta.y becomes the rows'
// height plus twice the padding's y. The layout runs as the canvas is laid out, before the
// children's rects are computed, so one frame shows the arrangement of its own rect.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayout : public Component {
    ENGINE_COMPONENT(GridLayout)
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec2 padding{0, 0};  // left and top (also kept at the right and bottom)

    // Places the children for a rect `width` canvas units wide. Returns the columns used (≥ 1).
    int Arrange(float width);
};

}  // namespace engine
