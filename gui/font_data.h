// The toolkit's one text face: Liberation Sans at 11 pixels, rasterised once
// into 8-bit coverage tables (gui/font_table.cpp, generated), and the same
// face rasterised at 16.5 and 22 pixels for scales 1.5 and 2
// (gui/font_table_1.5x.cpp, gui/font_table_2x.cpp).
#pragma once

namespace guifont {

struct FontMetrics {
    int pixelSize;  // character (em) height, rounded to whole pixels
    int ascent;     // pixels above the baseline of the tallest glyphs
    int descent;    // pixels below the baseline
    int capHeight;  // height of a capital letter above the baseline
};

// One glyph: the pen moves right by advance; the coverage map of width x height
// bytes starts at offset and its top-left pixel lies left pixels right of the
// pen and top pixels above the baseline.
struct FontGlyph {
    int code;
    int advance;
    int left;
    int top;
    int width;
    int height;
    int offset;
};

// Printable ASCII (32..126) then Latin-1 (160..255).
constexpr int kFontGlyphCount = 191;

// One rasterisation: kFontGlyphCount glyphs and their coverage bytes.
struct FontTable {
    FontMetrics metrics;
    const FontGlyph* glyphs;
    const unsigned char* coverage;
    int coverageSize;
};

extern const FontTable kFont1x, kFont1_5x, kFont2x;

// The table of a scale's index (0: 1x, 1: 1.5x, 2: 2x; others give 1x).
const FontTable& fontForScale(int scaleIndex);

// The glyph of a character code (a byte of Latin-1 text); characters the table
// lacks are shown as '?'.
const FontGlyph& glyphFor(const FontTable& font, unsigned char code);

}  // namespace guifont
