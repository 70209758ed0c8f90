/*
 * Selects a font table by scale and maps character codes to its glyphs.
 */
#include "gui/font_data.h"

namespace guifont {

const FontTable& fontForScale(int scaleIndex) {
    if (scaleIndex == 1) return kFont1_5x;
    if (scaleIndex == 2) return kFont2x;
    return kFont1x;
}

const FontGlyph& glyphFor(const FontTable& font, unsigned char code) {
    if (code >= 32 && code <= 126) return font.glyphs[code - 32];
    // Code 160 gets index 95, right after ASCII; 255 gets 190, the last.
    if (code >= 160) return font.glyphs[95 + (code - 160)];
    return font.glyphs['?' - 32];
}

}  // namespace guifont
