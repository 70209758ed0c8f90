#include "gui/font_data.h"

namespace guifont {

const FontGlyph& glyphFor(unsigned char code) {
    if (code >= 32 && code <= 126) return kFontGlyphs[code - 32];
    if (code >= 160) return kFontGlyphs[95 + (code - 160)];
    return kFontGlyphs['?' - 32];
}

}  // namespace guifont
