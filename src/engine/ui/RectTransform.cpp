/*
 * Lists the layout inputs of a RectTransform by name in a ClassInfo. The `rect` member is left out
 * because it is computed anew each frame, so a value given in data would not last.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

const ClassInfo& RectTransform::Describe() {
    static const ClassInfo info = ClassBuilder<RectTransform>("RectTransform")
                                      .Field<&RectTransform::anchorMin>("anchorMin")
                                      .Field<&RectTransform::anchorMax>("anchorMax")
                                      .Field<&RectTransform::pivot>("pivot")
                                      .Field<&RectTransform::sizeDelta>("sizeDelta")
                                      .Field<&RectTransform::anchoredPosition>("anchoredPosition")
                                      .Build();
    return info;
}

}  // namespace engine
