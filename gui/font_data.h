// The toolkit's one text face: Liberation Sans at 11 pixels, rasterised once
// into an 8-bit coverage table (gui/font_table.cpp, generated).
#pragma once

namespace guifont {

struct FontMetrics {
    int pixelSize;  // character (em) height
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

extern const FontMetrics kFontMetrics;
extern const FontGlyph kFontGlyphs[kFontGlyphCount];
extern const unsigned char kFontCoverage[];
extern const int kFontCoverageSize;

// The glyph of a character code (a byte of Latin-1 text); characters the table
// lacks are shown as '?'.
const FontGlyph& glyphFor(unsigned char code);

}  // namespace guifont
