/*
 * Binds a label's designer fields after those of Widget; the alignment names go row by row from
 * the top, left to right, in the order of TextAnchor.
 */
#include "engine/ui/Text.h"

#include "engine/data/FieldBinder.h"

namespace engine {

void Text::Fields(FieldBinder& b) {
    Widget::Fields(b);
    b.Field("text", &Text::text);
    b.Field("fontSize", &Text::fontSize);
    b.Field("wrap", &Text::wrap);
    b.Field("fitOneLine", &Text::fitOneLine);
    b.Field("shadowColor", &Text::shadowColor);
    b.Field("alignment", &Text::alignment,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
             "LowerLeft", "LowerCenter", "LowerRight"});
}

}  // namespace engine
