/*
 * Binds an image's designer fields after those of Widget; the value names stand in the order of
 * their enums.
 */
#include "engine/ui/Image.h"

#include "engine/data/FieldBinder.h"

namespace engine {

void Image::Fields(FieldBinder& b) {
    Widget::Fields(b);
    b.Field("sprite", &Image::sprite);
    b.Field("type", &Image::type, {"Simple", "Filled"});
    b.Field("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
    b.Field("fillAmount", &Image::fillAmount);
}

}  // namespace engine
