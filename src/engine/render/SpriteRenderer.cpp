/*
 * Builds the component's field table on the first call to Describe and returns that same object
 * from then on, so references to it stay good until the program ends.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

const ClassInfo& SpriteRenderer::Describe() {
    static const ClassInfo info = ClassBuilder<SpriteRenderer>("SpriteRenderer")
                                      .Field<&SpriteRenderer::shape>("shape")
                                      .Field<&SpriteRenderer::color>("color")
                                      .Field<&SpriteRenderer::sortingOrder>("sortingOrder")
                                      .Field<&SpriteRenderer::visible>("visible")
                                      .Build();
    return info;
}

}  // namespace engine
