/*
 * Lists the fields of an Image by name in a ClassInfo.
 */
#include "engine/ui/Image.h"

namespace engine {

const ClassInfo& Image::Describe() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const ClassInfo info = ClassBuilder<Image>("Image")
                                      .Field<&Image::shape>("shape")
                                      .Field<&Image::color>("color")
                                      .Field<&Image::preserveAspect>("preserveAspect")
                                      .Field<&Image::cornerRadius>("cornerRadius")
                                      .Field<&Image::raycastTarget>("raycastTarget")
                                      .Build();
    return info;
}

}  // namespace engine
