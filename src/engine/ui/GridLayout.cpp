/*
 * Arrange makes one pass over the children, giving each eligible one the next cell, and then sets
 * the object's own height from the number of rows.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayout::Arrange(float width) {
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    int columns = 1;
    if (stepX > 0)
        columns = std::max(1, static_cast<int>(std::floor((width - 2 * padding.x + spacing.x) / stepX)));
    int placed = 0;
    for (Transform* c : transform().children()) {
        GameObject& child = c->gameObject();
        // Skipped children do not advance `placed`, so they leave no hole.
        if (!child.activeSelf() || child.removed()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        const int col = placed % columns, row = placed / columns;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {padding.x + static_cast<float>(col) * stepX,
                                -(padding.y + static_cast<float>(row) * stepY)};
        ++placed;
    }
    // Rounds up: 5 children in 4 columns make 2 rows. With the sizes above the height is 10 + 220
    // - 10 = 220.
    const int rows = (placed + columns - 1) / columns;
    if (auto* own = gameObject().GetComponent<RectTransform>())
        own->sizeDelta.y = 2 * padding.y + (rows > 0 ? static_cast<float>(rows) * stepY - spacing.y : 0);
    return columns;
}

const ClassInfo& GridLayout::Describe() {
    static const ClassInfo info = ClassBuilder<GridLayout>("GridLayout")
                                      .Field<&GridLayout::cellSize>("cellSize")
                                      .Field<&GridLayout::spacing>("spacing")
                                      .Field<&GridLayout::padding>("padding")
                                      .Build();
    return info;
}

}  // namespace engine
