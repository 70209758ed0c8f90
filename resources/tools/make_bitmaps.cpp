// Draws the editor's five bitmaps and writes them as Windows BMP files:
//
//   make_bitmaps <font directory> <output directory> [1 | 1.5 | 2]
//
//   128_face.bmp          778 x 167, 24-bit: the whole window face
//   129_handle_small.bmp    7 x 7,   8-bit palette: handle of the small knobs
//   130_handle_large.bmp    9 x 9,   8-bit palette: handle of the Cutoff knob
//   131_type_arrows.bmp    21 x 96,  8-bit palette: three frames of 32 rows
//   132_switch.bmp         15 x 28,  8-bit palette: two frames of 14 rows
//
// At scale 1.5 or 2 the same pictures are drawn at that many pixels per face
// unit (every shape, line and text size multiplied, text rasterised at the
// scaled size), numbered 1000 or 2000 above the 1x ones: 1128_face_1.5x.bmp
// (1167 x 251) ... 2132_switch_2x.bmp. A face edge at x lies on the pixel
// edge floor(x * scale + 1/2), the toolkit's rule, so that the fields, frames
// and knob bodies the toolkit draws over the face meet its pixels exactly.
//
// Pure white (255, 255, 255) is the transparent colour, so the face never uses
// it, and the frames of the arrows and switches are white wherever they do not
// differ from the face beneath them. The pressed and lit frames are made by
// drawing the pressed or lit part onto a copy of the face and keeping only the
// pixels that changed.
//
// The positions are those of the editor's control layout; the response grid's
// frequency marks sit where the display's logarithmic axis puts them: column c
// shows bin 1.1 * 1.03^c of a 512-point transform at 48 kHz.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// ----------------------------------------------------------------- scale ----

// Pixels per face unit, in halves: 2, 3 or 4 (1, 1.5, 2).
int gHalves = 2;

float scale() {
    return static_cast<float>(gHalves) / 2.0f;
}
// A continuous face coordinate or length on the canvas (exact at scale 1).
float sc(float v) {
    return v * scale();
}
// The canvas pixel edge of face edge v: floor(v * scale + 1/2).
int px(int v) {
    const int twice = gHalves * v + 1;
    return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

// ---------------------------------------------------------------- canvas ----

struct Rgb {
    float r, g, b;
};

Rgb rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f};
}
Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

struct Canvas {
    int w, h;
    std::vector<Rgb> px;
    Canvas(int width, int height, Rgb fill)
        : w(width), h(height), px((size_t)width * static_cast<size_t>(height), fill) {}
    Rgb& at(int x, int y) {
        return px[(size_t)y * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    Rgb get(int x, int y) const {
        return px[(size_t)y * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
    void blend(int x, int y, const Rgb& c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Rgb& p = at(x, y);
        p = mix(p, c, clamp01(a));
    }
};

// Paints every pixel of the box (face units) whose centre is inside the
// shape given by a signed distance in canvas pixels (negative inside), with
// one pixel of anti-aliasing. The shapes below take face units and measure
// on the canvas.
void paint(Canvas& c, float fx0, float fy0, float fx1, float fy1,
           const std::function<float(float, float)>& distance,
           const std::function<Rgb(float, float)>& color, float opacity = 1.0f) {
    const float x0 = sc(fx0), y0 = sc(fy0), x1 = sc(fx1), y1 = sc(fy1);
    for (int y = std::max(0, (int)std::floor(y0) - 1); y < std::min(c.h, (int)std::ceil(y1) + 1);
         ++y)
        for (int x = std::max(0, (int)std::floor(x0) - 1);
             x < std::min(c.w, (int)std::ceil(x1) + 1); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float a = clamp01(0.5f - distance(px, py));
            if (a > 0) c.blend(x, y, color(px, py), a * opacity);
        }
}

std::function<Rgb(float, float)> solid(Rgb c) {
    return [c](float, float) { return c; };
}
std::function<Rgb(float, float)> vertical(Rgb top, Rgb bottom, float fy0, float fy1) {
    const float y0 = sc(fy0), y1 = sc(fy1);
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

// Rounded rectangle x0..x1, y0..y1 (continuous coordinates) with radius r.
std::function<float(float, float)> roundRect(float fx0, float fy0, float fx1, float fy1, float fr) {
    const float x0 = sc(fx0), y0 = sc(fy0), x1 = sc(fx1), y1 = sc(fy1), r = sc(fr);
    return [=](float px, float py) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
        const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
std::function<float(float, float)> circle(float fcx, float fcy, float fr) {
    const float cx = sc(fcx), cy = sc(fcy), r = sc(fr);
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; };
}
std::function<float(float, float)> ring(float fcx, float fcy, float fr, float fHalfWidth) {
    const float cx = sc(fcx), cy = sc(fcy), r = sc(fr), halfWidth = sc(fHalfWidth);
    return
        [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - halfWidth; };
}
std::function<float(float, float)> segment(float fax, float fay, float fbx, float fby,
                                           float fHalfWidth) {
    const float ax = sc(fax), ay = sc(fay), bx = sc(fbx), by = sc(fby), halfWidth = sc(fHalfWidth);
    return [=](float px, float py) {
        const float dx = bx - ax, dy = by - ay;
        const float t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
        return std::hypot(px - ax - t * dx, py - ay - t * dy) - halfWidth;
    };
}
// Triangle a, b, c (signed distance, exact outside, approximate inside).
std::function<float(float, float)> triangle(float fax, float fay, float fbx, float fby, float fcx,
                                            float fcy) {
    const float ax = sc(fax), ay = sc(fay), bx = sc(fbx), by = sc(fby), cx = sc(fcx), cy = sc(fcy);
    return [=](float px, float py) {
        const float xs[3] = {ax, bx, cx}, ys[3] = {ay, by, cy};
        float d = 1e9f, s = 1;
        int inside = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            const float ex = xs[j] - xs[i], ey = ys[j] - ys[i];
            const float wx = px - xs[i], wy = py - ys[i];
            const float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            inside += (ex * wy - ey * wx) > 0 ? 1 : -1;
        }
        if (inside == 3 || inside == -3) s = -1;
        return s * d;
    };
}
// Whole face pixels: a face rectangle, row or column covers the canvas
// pixels between the edges px gives.
void fillRect(Canvas& c, int fx0, int fy0, int fx1, int fy1, Rgb color) {
    const int x0 = px(fx0), y0 = px(fy0), x1 = px(fx1), y1 = px(fy1);
    for (int y = std::max(0, y0); y < std::min(c.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.w, x1); ++x) c.at(x, y) = color;
}
void blendArea(Canvas& c, int fx0, int fy0, int fx1, int fy1, Rgb color, float a) {
    for (int y = px(fy0); y < px(fy1); ++y)
        for (int x = px(fx0); x < px(fx1); ++x) c.blend(x, y, color, a);
}
void hline(Canvas& c, int x0, int x1, int y, Rgb color, float a = 1) {
    blendArea(c, x0, y, x1, y + 1, color, a);
}
void vline(Canvas& c, int x, int y0, int y1, Rgb color, float a = 1) {
    blendArea(c, x, y0, x + 1, y1, color, a);
}

// ------------------------------------------------------------------ text ----

class Font {
public:
    Font(FT_Library library, const std::string& path) {
        if (FT_New_Face(library, path.c_str(), 0, &face)) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            std::exit(1);
        }
    }
    // Width in face units of text at size (face units).
    float width(const std::string& text, float size, float tracking = 0) {
        return widthOnCanvas(text, sc(size), sc(tracking)) / scale();
    }
    // Text with its baseline at face row baseline, at size (face units).
    // align: 0 left, 1 centre, 2 right of x.
    void draw(Canvas& c, const std::string& text, float x, int baseline, float size, Rgb color,
              int align = 0, float tracking = 0, float opacity = 1) {
        drawOnCanvas(c, text, sc(x), px(baseline), sc(size), color, align, sc(tracking), opacity);
    }

    // Text turned a quarter counter-clockwise, reading upwards, centred on
    // cx, cy (the middle of its line), in face units.
    void drawUpwards(Canvas& c, const std::string& text, float fcx, float fcy, float fsize,
                     Rgb color, float ftracking = 0) {
        const float cx = sc(fcx), cy = sc(fcy), size = sc(fsize), tracking = sc(ftracking);
        const int w = (int)std::ceil(widthOnCanvas(text, size, tracking)) + 4,
                  h = (int)std::ceil(size * 2);
        Canvas strip(w, h, rgb(0, 0, 0));
        drawOnCanvas(strip, text, 2, (int)(size * 1.25f), size, rgb(255, 255, 255), 0, tracking);
        const int x0 = (int)std::round(cx - static_cast<float>(h) / 2.0f),
                  y0 = (int)std::round(cy - static_cast<float>(w) / 2.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c.blend(x0 + y, y0 + (w - 1 - x), color, strip.get(x, y).r);
    }

private:
    // Sizes of any fraction: the em in 1/64 pixels at 72 dpi.
    void setSize(float size) {
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72);
    }
    float widthOnCanvas(const std::string& text, float size, float tracking) {
        setSize(size);
        float w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            FT_Load_Char(face, (unsigned char)text[i], FT_LOAD_TARGET_LIGHT);
            w += static_cast<float>(face->glyph->advance.x) / 64.0f +
                 (i + 1 < text.size() ? tracking : 0);
        }
        return w;
    }
    void drawOnCanvas(Canvas& c, const std::string& text, float x, int baseline, float size,
                      Rgb color, int align = 0, float tracking = 0, float opacity = 1) {
        const float w = widthOnCanvas(text, size, tracking);
        float pen = align == 1 ? x - w / 2 : (align == 2 ? x - w : x);
        pen = std::round(pen);
        setSize(size);
        for (const char ch : text) {
            FT_Load_Char(face, static_cast<unsigned char>(ch),
                         FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
            const FT_GlyphSlot g = face->glyph;
            const int gx = (int)std::round(pen) + g->bitmap_left, gy = baseline - g->bitmap_top;
            for (unsigned y = 0; y < g->bitmap.rows; ++y)
                for (unsigned xx = 0; xx < g->bitmap.width; ++xx) {
                    const float cov =
                        g->bitmap.buffer[y * static_cast<unsigned>(g->bitmap.pitch) + xx] / 255.0f;
                    // Light text on a dark ground looks thin with linear
                    // coverage; a mild curve keeps the strokes solid.
                    c.blend(gx + (int)xx, gy + (int)y, color, std::pow(cov, 0.8f) * opacity);
                }
            pen += static_cast<float>(g->advance.x) / 64.0f + tracking;
        }
    }

    FT_Face face = nullptr;
};

// ------------------------------------------------------------ bmp output ----

void put16(std::vector<uint8_t>& o, unsigned v) {
    o.push_back((uint8_t)v);
    o.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}

struct Pixel8 {
    uint8_t r, g, b;
    bool operator<(const Pixel8& o) const {
        return r != o.r ? r < o.r : (g != o.g ? g < o.g : b < o.b);
    }
    bool operator==(const Pixel8& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::vector<Pixel8> toBytes(const Canvas& c, bool keepWhite) {
    std::vector<Pixel8> out;
    for (const Rgb& p : c.px) {
        Pixel8 q{(uint8_t)std::lround(clamp01(p.r) * 255), (uint8_t)std::lround(clamp01(p.g) * 255),
                 (uint8_t)std::lround(clamp01(p.b) * 255)};
        // Pure white is transparent: a drawn pixel must never be it by accident.
        if (!keepWhite && q.r == 255 && q.g == 255 && q.b == 255) q = {254, 254, 254};
        out.push_back(q);
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void header(std::vector<uint8_t>& o, int w, int h, int bits, uint32_t paletteSize,
            uint32_t dataSize) {
    const uint32_t offset = 14 + 40 + paletteSize * 4;
    o.push_back('B');
    o.push_back('M');
    put32(o, offset + dataSize);
    put32(o, 0);
    put32(o, offset);
    put32(o, 40);
    put32(o, (uint32_t)w);
    put32(o, (uint32_t)h);  // bottom-up
    put16(o, 1);
    put16(o, (unsigned)bits);
    put32(o, 0);
    put32(o, dataSize);
    put32(o, 2835);
    put32(o, 2835);
    put32(o, paletteSize);
    put32(o, 0);
}

void write24(const std::string& path, const Canvas& c) {
    const std::vector<Pixel8> p = toBytes(c, false);
    const int stride = (c.w * 3 + 3) & ~3;
    std::vector<uint8_t> o;
    header(o, c.w, c.h, 24, 0, (uint32_t)(stride * c.h));
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x) {
            const Pixel8& q = p[(size_t)y * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
            o.push_back(q.b);
            o.push_back(q.g);
            o.push_back(q.r);
        }
        for (int pad = c.w * 3; pad < stride; ++pad) o.push_back(0);
    }
    writeFile(path, o);
}

// White pixels of the canvas are exactly white; everything else is kept off white.
void write8(const std::string& path, const Canvas& c, const std::vector<bool>& transparent) {
    std::vector<Pixel8> p = toBytes(c, false);
    for (size_t i = 0; i < p.size(); ++i)
        if (transparent[i]) p[i] = {255, 255, 255};
    // Fewer than 256 colours: drop low bits of the opaque pixels until they fit.
    for (int shift = 0;; ++shift) {
        std::map<Pixel8, int> colors{{{255, 255, 255}, 0}};
        std::vector<Pixel8> q = p;
        for (size_t i = 0; i < q.size(); ++i) {
            if (transparent[i]) continue;
            const uint8_t m = (uint8_t)(0xFF << shift);
            q[i] = {(uint8_t)(q[i].r & m), (uint8_t)(q[i].g & m), (uint8_t)(q[i].b & m)};
            if (q[i] == Pixel8{255, 255, 255}) q[i] = {254, 254, 254};
            colors.emplace(q[i], 0);
        }
        if (colors.size() > 256) continue;
        std::vector<Pixel8> palette;
        for (auto& [color, index] : colors) {
            index = (int)palette.size();
            palette.push_back(color);
        }
        const int stride = (c.w + 3) & ~3;
        std::vector<uint8_t> o;
        header(o, c.w, c.h, 8, (uint32_t)palette.size(), (uint32_t)(stride * c.h));
        for (const Pixel8& color : palette) {
            o.push_back(color.b);
            o.push_back(color.g);
            o.push_back(color.r);
            o.push_back(0);
        }
        for (int y = c.h - 1; y >= 0; --y) {
            for (int x = 0; x < c.w; ++x) {
                const Pixel8& pixel =
                    q[(size_t)y * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
                o.push_back((uint8_t)colors[pixel]);
            }
            for (int pad = c.w; pad < stride; ++pad) o.push_back(0);
        }
        writeFile(path, o);
        return;
    }
}

// A frame of a control bitmap: the pixels of the altered face that differ from
// the face, in the rectangle x, y, w, h; white elsewhere.
void cutFrame(const Canvas& face, const Canvas& altered, int x, int y, int w, int h, Canvas& out,
              std::vector<bool>& transparent, int frameTop) {
    const std::vector<Pixel8> a = toBytes(face, false), b = toBytes(altered, false);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const size_t src =
                (size_t)(y + j) * static_cast<size_t>(face.w) + static_cast<size_t>(x + i);
            const size_t dst =
                (size_t)(frameTop + j) * static_cast<size_t>(out.w) + static_cast<size_t>(i);
            if (a[src] == b[src]) continue;
            out.px[dst] = altered.get(x + i, y + j);
            transparent[dst] = false;
        }
}

// ---------------------------------------------------------------- layout ----

struct Box {
    int left, top, right, bottom;
    float cx() const { return static_cast<float>(left + right) / 2.0f; }
    float cy() const { return static_cast<float>(top + bottom) / 2.0f; }
};

const Box kCutoffKnob{157, 14, 218, 75}, kResoKnob{319, 26, 357, 64},
    kDriveKnob{156, 112, 194, 150}, kMixKnob{294, 112, 332, 150};
const Box kFilterMenu{78, 39, 144, 53}, kDistMenu{78, 117, 144, 131},
    kProgramMenu{437, 100, 515, 114};
const Box kCutoffDisplay{241, 39, 306, 53}, kResoDisplay{376, 39, 441, 53};
const Box kFilterRocker{50, 30, 71, 62}, kDistRocker{50, 108, 71, 140};
const Box kBypass{354, 117, 369, 131}, kRouting{218, 117, 233, 131};
const Box kLogo{453, 0, 533, 50};
const Box kProgramSave{489, 121, 519, 133}, kProgramLoad{456, 121, 486, 133},
    kBankSave{489, 136, 519, 148}, kBankLoad{456, 136, 486, 148};
const Box kProgramUp{426, 100, 436, 106}, kProgramDown{426, 106, 436, 112};
const Box kScope{563, 17, 743, 147};

// Panels behind the controls.
const Box kFilterPanel{8, 5, 448, 88}, kDistPanel{8, 92, 268, 162}, kMixPanel{272, 92, 402, 162},
    kPresetPanel{406, 92, 549, 162}, kScopePanel{553, 5, 771, 162};

// ---------------------------------------------------------------- colours ---

const Rgb kBackdropTop = rgb(30, 31, 34), kBackdropBottom = rgb(17, 18, 20);
const Rgb kPanelTop = rgb(60, 62, 66), kPanelBottom = rgb(43, 45, 48);
const Rgb kPanelEdge = rgb(12, 13, 14), kPanelHighlight = rgb(98, 101, 107);
const Rgb kLabel = rgb(196, 199, 204), kLabelDim = rgb(128, 132, 138);
const Rgb kAccent = rgb(255, 138, 36);
const Rgb kCapTop = rgb(212, 214, 217), kCapBottom = rgb(146, 149, 154);
const Rgb kHandle = rgb(46, 46, 46);
const Rgb kScreen = rgb(13, 16, 19), kGrid = rgb(36, 42, 48), kGridStrong = rgb(56, 64, 72);

struct Fonts {
    Font regular, bold;
};

// ---------------------------------------------------------------- drawing ---

void drawPanel(Canvas& c, const Box& b) {
    const float x0 = static_cast<float>(b.left), y0 = static_cast<float>(b.top),
                x1 = static_cast<float>(b.right), y1 = static_cast<float>(b.bottom);
    // Soft shadow below, then the edge, then the body with its top highlight.
    paint(c, x0, y0, x1 + 2, y1 + 3, roundRect(x0 + 1, y0 + 2, x1 + 1, y1 + 2, 6),
          solid(rgb(0, 0, 0)), 0.45f);
    paint(c, x0, y0, x1, y1, roundRect(x0, y0, x1, y1, 5), solid(kPanelEdge));
    paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 4),
          vertical(kPanelTop, kPanelBottom, y0, y1));
    hline(c, b.left + 4, b.right - 4, b.top + 1, kPanelHighlight, 0.55f);
}

// A sunken slot one pixel around a field the toolkit fills.
void drawFieldBezel(Canvas& c, const Box& b) {
    fillRect(c, b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, rgb(16, 17, 18));
    hline(c, b.left - 1, b.right + 1, b.bottom, rgb(96, 99, 104), 0.8f);
    vline(c, b.right, b.top, b.bottom + 1, rgb(96, 99, 104), 0.5f);
    fillRect(c, b.left, b.top, b.right, b.bottom, rgb(70, 70, 70));
}

// Scale marks around a knob: count marks from 225 degrees clockwise to -45.
void drawKnobScale(Canvas& c, const Box& b, int count, float inner, float outer) {
    const float cx = b.cx(), cy = b.cy();
    for (int i = 0; i < count; ++i) {
        const float a = (225.0f - 270.0f * static_cast<float>(i) / static_cast<float>(count - 1)) *
                        3.14159265f / 180.0f;
        const bool major = i == 0 || i == count - 1 || i == (count - 1) / 2;
        const float o = major ? outer + 1 : outer;
        paint(c, cx - outer - 3, cy - outer - 3, cx + outer + 3, cy + outer + 3,
              segment(cx + std::cos(a) * inner, cy - std::sin(a) * inner, cx + std::cos(a) * o,
                      cy - std::sin(a) * o, major ? 0.6f : 0.45f),
              solid(major ? kLabel : kLabelDim), major ? 1.0f : 0.9f);
    }
}

void drawKnob(Canvas& c, const Box& b) {
    const float cx = b.cx(), cy = b.cy(), r = static_cast<float>(b.right - b.left) / 2.0f;
    // Shadow ring, skirt, cap with a soft top light, and a fine bevel line.
    paint(c, static_cast<float>(b.left - 2), static_cast<float>(b.top - 2),
          static_cast<float>(b.right + 3), static_cast<float>(b.bottom + 4),
          circle(cx + 0.6f, cy + 1.4f, r), solid(rgb(0, 0, 0)), 0.55f);
    paint(c, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
          static_cast<float>(b.bottom), circle(cx, cy, r - 0.2f),
          vertical(rgb(26, 27, 29), rgb(14, 15, 16), static_cast<float>(b.top),
                   static_cast<float>(b.bottom)));
    const float cap = r - 1.4f;
    paint(c, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
          static_cast<float>(b.bottom), circle(cx, cy, cap), [=](float canvasX, float canvasY) {
              const float x = canvasX / scale(), y = canvasY / scale();
              const float t = clamp01((y - (cy - cap)) / (2 * cap));
              Rgb base = mix(kCapTop, kCapBottom, t);
              // A faint sheen towards the upper left.
              const float d = std::hypot(x - (cx - cap * 0.35f), y - (cy - cap * 0.45f)) / cap;
              return mix(base, rgb(236, 237, 239), clamp01(0.55f - d) * 0.6f);
          });
    paint(c, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
          static_cast<float>(b.bottom), ring(cx, cy, cap - 0.5f, 0.5f), solid(rgb(240, 241, 243)),
          0.35f);
    // Concentric inner face, slightly darker: gives the cap depth.
    const float face = cap * (r > 25 ? 0.62f : 0.52f);
    paint(c, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
          static_cast<float>(b.bottom), circle(cx, cy, face),
          vertical(rgb(172, 175, 179), rgb(196, 198, 201), cy - face, cy + face));
    paint(c, static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
          static_cast<float>(b.bottom), ring(cx, cy, face, 0.5f), solid(rgb(120, 123, 127)), 0.6f);
}

// The arrow pair of a type selector; pressed: 0 none, 1 upper, 2 lower.
void drawRocker(Canvas& c, const Box& b, int pressed) {
    const float x0 = static_cast<float>(b.left), y0 = static_cast<float>(b.top),
                x1 = static_cast<float>(b.right), y1 = static_cast<float>(b.bottom),
                mid = (y0 + y1) / 2;
    if (pressed == 0) {
        paint(c, x0, y0, x1, y1, roundRect(x0, y0, x1, y1, 4), solid(rgb(10, 11, 12)));
        paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 3),
              vertical(rgb(74, 77, 82), rgb(50, 52, 56), y0, y1));
        hline(c, b.left + 2, b.right - 2, b.top + 1, rgb(118, 122, 128), 0.6f);
        hline(c, b.left + 1, b.right - 1, (int)mid, rgb(12, 13, 14));
        hline(c, b.left + 2, b.right - 2, (int)mid + 1, rgb(96, 99, 104), 0.5f);
    }
    for (int half = 0; half < 2; ++half) {
        const bool isPressed = pressed == half + 1;
        if (pressed != 0 && !isPressed) continue;
        const float top = half == 0 ? y0 + 1 : mid + 1, bottom = half == 0 ? mid : y1 - 1;
        if (isPressed) {
            paint(c, x0, top, x1, bottom,
                  roundRect(x0 + 1, top, x1 - 1, bottom, half == 0 ? 3.0f : 3.0f),
                  vertical(rgb(36, 38, 41), rgb(46, 48, 52), top, bottom));
            hline(c, b.left + 2, b.right - 2, (int)top, rgb(8, 8, 9), 0.8f);
        }
        const float ax = (x0 + x1) / 2, ay = (top + bottom) / 2 + (isPressed ? 1.0f : 0.5f);
        const float s = 4.2f;
        const Rgb arrow = isPressed ? kAccent : rgb(200, 203, 208);
        if (half == 0)
            paint(c, ax - 6, ay - 6, ax + 6, ay + 6,
                  triangle(ax - s, ay + s * 0.55f, ax + s, ay + s * 0.55f, ax, ay - s * 0.65f),
                  solid(arrow));
        else
            paint(c, ax - 6, ay - 6, ax + 6, ay + 6,
                  triangle(ax - s, ay - s * 0.65f, ax + s, ay - s * 0.65f, ax, ay + s * 0.55f),
                  solid(arrow));
    }
}

// A square push button with an indicator; lit shows the indicator glowing.
void drawSwitch(Canvas& c, const Box& b, bool lit) {
    const float x0 = static_cast<float>(b.left), y0 = static_cast<float>(b.top),
                x1 = static_cast<float>(b.right), y1 = static_cast<float>(b.bottom);
    if (!lit) {
        paint(c, x0 - 1, y0 - 1, x1 + 2, y1 + 2,
              roundRect(x0 + 0.5f, y0 + 1.2f, x1 + 0.5f, y1 + 1.2f, 3), solid(rgb(0, 0, 0)), 0.45f);
        paint(c, x0, y0, x1, y1, roundRect(x0, y0, x1, y1, 3), solid(rgb(10, 11, 12)));
        paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2),
              vertical(rgb(84, 87, 92), rgb(56, 58, 62), y0, y1));
        hline(c, b.left + 2, b.right - 2, b.top + 1, rgb(130, 134, 140), 0.6f);
    }
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    if (lit) {
        paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2),
              vertical(rgb(78, 64, 50), rgb(58, 48, 40), y0, y1));
        paint(c, x0, y0, x1, y1, circle(cx, cy, 5.5f), solid(kAccent), 0.25f);
        paint(c, x0, y0, x1, y1, circle(cx, cy, 3.0f), solid(rgb(255, 170, 70)));
        paint(c, x0, y0, x1, y1, circle(cx - 0.6f, cy - 0.8f, 1.2f), solid(rgb(255, 236, 200)),
              0.9f);
        hline(c, b.left + 2, b.right - 2, b.top + 1, rgb(150, 128, 100), 0.6f);
    } else {
        paint(c, x0, y0, x1, y1, circle(cx, cy, 3.0f), solid(rgb(36, 30, 26)));
        paint(c, x0, y0, x1, y1, ring(cx, cy, 3.0f, 0.5f), solid(rgb(20, 20, 21)), 0.8f);
    }
}

void drawSmallButton(Canvas& c, Fonts& f, const Box& b, const std::string& text) {
    const float x0 = static_cast<float>(b.left), y0 = static_cast<float>(b.top),
                x1 = static_cast<float>(b.right), y1 = static_cast<float>(b.bottom);
    paint(c, x0 - 1, y0 - 1, x1 + 2, y1 + 2,
          roundRect(x0 + 0.5f, y0 + 1.2f, x1 + 0.5f, y1 + 1.2f, 3), solid(rgb(0, 0, 0)), 0.4f);
    paint(c, x0, y0, x1, y1, roundRect(x0, y0, x1, y1, 3), solid(rgb(10, 11, 12)));
    paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 2),
          vertical(rgb(80, 83, 88), rgb(56, 58, 62), y0, y1));
    hline(c, b.left + 2, b.right - 2, b.top + 1, rgb(126, 130, 136), 0.55f);
    f.regular.draw(c, text, b.cx(), b.bottom - 3, 9, rgb(214, 216, 220), 1);
}

void drawProgramArrows(Canvas& c, const Box& up, const Box& down) {
    const float x0 = static_cast<float>(up.left), y0 = static_cast<float>(up.top),
                x1 = static_cast<float>(up.right), y1 = static_cast<float>(down.bottom),
                mid = static_cast<float>(up.bottom);
    paint(c, x0, y0, x1, y1, roundRect(x0, y0, x1, y1, 2), solid(rgb(10, 11, 12)));
    paint(c, x0, y0, x1, y1, roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1.5f),
          vertical(rgb(76, 79, 84), rgb(52, 54, 58), y0, y1));
    hline(c, up.left + 1, up.right - 1, (int)mid, rgb(14, 15, 16), 0.9f);
    const float ax = (x0 + x1) / 2;
    paint(c, x0, y0, x1, mid, triangle(ax - 2.6f, mid - 1.2f, ax + 2.6f, mid - 1.2f, ax, y0 + 1.6f),
          solid(rgb(200, 203, 208)));
    paint(c, x0, mid, x1, y1, triangle(ax - 2.6f, mid + 1.2f, ax + 2.6f, mid + 1.2f, ax, y1 - 1.6f),
          solid(rgb(200, 203, 208)));
}

// Column of the response display that shows frequency hz.
float scopeColumn(float hz) {
    return std::log(hz / (48000.0f / 512.0f * 1.1f)) / std::log(1.03f);
}
// Row of the display (from its top) at gain db: 65 pixels is unity gain and
// each decibel is 24 / (20 / ln 10) pixels.
float scopeRow(float db) {
    return 130.0f - (65.0f + db * 24.0f / 8.685889f);
}

void drawScope(Canvas& c, Fonts& f) {
    const Box& s = kScope;
    // Bezel: a dark recess with a light lower lip around the screen.
    paint(c, static_cast<float>(s.left - 4), static_cast<float>(s.top - 4),
          static_cast<float>(s.right + 4), static_cast<float>(s.bottom + 4),
          roundRect(static_cast<float>(s.left - 3), static_cast<float>(s.top - 3),
                    static_cast<float>(s.right + 3), static_cast<float>(s.bottom + 3), 4),
          solid(rgb(8, 9, 10)));
    paint(c, static_cast<float>(s.left - 4), static_cast<float>(s.top - 4),
          static_cast<float>(s.right + 4), static_cast<float>(s.bottom + 4),
          roundRect(static_cast<float>(s.left - 2), static_cast<float>(s.top - 2),
                    static_cast<float>(s.right + 2), static_cast<float>(s.bottom + 2), 3),
          solid(rgb(22, 24, 27)));
    hline(c, s.left - 1, s.right + 1, s.bottom + 3, rgb(100, 104, 110), 0.5f);
    fillRect(c, s.left, s.top, s.right, s.bottom, kScreen);
    // A faint glow in the middle of the glass; a canvas pixel stands for the
    // face position of its centre (at scale 1, the pixel's own).
    for (int y = px(s.top); y < px(s.bottom); ++y)
        for (int x = px(s.left); x < px(s.right); ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / scale() - 0.5f,
                        fy = (static_cast<float>(y) + 0.5f) / scale() - 0.5f;
            const float u = (fx - s.cx()) / 120.0f, v = (fy - s.cy()) / 90.0f;
            c.blend(x, y, rgb(30, 38, 44), clamp01(1 - (u * u + v * v)) * 0.5f);
        }
    // Level lines every 6 dB, unity gain stronger.
    for (int db = -18; db <= 18; db += 6) {
        const int y = s.top + (int)std::floor(scopeRow((float)db));
        hline(c, s.left, s.right, y, db == 0 ? kGridStrong : kGrid);
    }
    // Octave lines at the printed marks, fainter lines between them.
    const float marks[] = {125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const char* names[] = {"125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
    for (int i = 0; i < 8; ++i) {
        const float between = scopeColumn(marks[i] * 1.41421356f);
        if (between < 180) {
            const int x = s.left + (int)std::lround(between);
            for (int y = s.top; y < s.bottom; y += 2) blendArea(c, x, y, x + 1, y + 1, kGrid, 0.8f);
        }
        const int x = s.left + (int)std::lround(scopeColumn(marks[i]));
        vline(c, x, s.top, s.bottom, marks[i] == 1000 ? kGridStrong : kGrid);
        if (i < 7) f.regular.draw(c, names[i], (float)x + 0.5f, s.bottom + 12, 9, kLabelDim, 1);
    }
    f.regular.draw(c, "Hz", (float)s.right + 14, s.bottom + 12, 9, kLabelDim, 1);
    for (int db = -18; db <= 18; db += 6) {
        const int y = s.top + (int)std::floor(scopeRow((float)db));
        // Formatted in place: gcc 12 at -O3 warns falsely (-Wrestrict) on
        // "+" + std::to_string(db).
        char text[8];
        std::snprintf(text, sizeof text, "%s%d", db > 0 ? "+" : "", db);
        f.regular.draw(c, text, (float)s.right + 24, y + 3, 8, kLabelDim, 2);
    }
    f.regular.draw(c, "dB", (float)s.right + 14, s.top - 3, 8, kLabelDim, 1);
    // Glass edge: a thin inner shadow on the top and left.
    hline(c, s.left, s.right, s.top, rgb(0, 0, 0), 0.6f);
    vline(c, s.left, s.top, s.bottom, rgb(0, 0, 0), 0.4f);
}

void drawLogo(Canvas& c, Fonts& f) {
    const Box& b = kLogo;
    f.bold.draw(c, "VORNAK", b.cx(), 30, 17, rgb(232, 234, 237), 1, 1.2f);
    // An accent rule under the name.
    const float w = f.bold.width("VORNAK", 17, 1.2f);
    paint(c, b.cx() - w / 2, 35, b.cx() + w / 2, 38,
          roundRect(b.cx() - w / 2 + 0.5f, 35.5f, b.cx() - w / 2 + 16, 37.0f, 0.7f),
          solid(kAccent));
    paint(c, b.cx() - w / 2, 35, b.cx() + w / 2, 38,
          roundRect(b.cx() - w / 2 + 19, 35.8f, b.cx() + w / 2, 36.8f, 0.5f), solid(kLabelDim),
          0.7f);
    f.regular.draw(c, "filter  \xb7  distortion", b.cx(), 47, 8, kLabelDim, 1, 0.6f);
}

void drawFace(Canvas& c, Fonts& f) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            c.at(x, y) = mix(kBackdropTop, kBackdropBottom, static_cast<float>(y) / (float)c.h);
    for (const Box& p : {kFilterPanel, kDistPanel, kMixPanel, kPresetPanel, kScopePanel})
        drawPanel(c, p);

    // Filter row.
    f.bold.drawUpwards(c, "FILTER", 22, kFilterPanel.cy(), 9, kAccent, 1.4f);
    drawRocker(c, kFilterRocker, 0);
    f.regular.draw(c, "Filter type", kFilterMenu.cx(), 33, 10, kLabel, 1);
    drawFieldBezel(c, kFilterMenu);
    drawKnobScale(c, kCutoffKnob, 11, 33.0f, 36.0f);
    drawKnob(c, kCutoffKnob);
    f.regular.draw(c, "Cutoff", kCutoffDisplay.cx(), 33, 10, kLabel, 1);
    drawFieldBezel(c, kCutoffDisplay);
    f.regular.draw(c, "50", static_cast<float>(kCutoffKnob.left - 4), 80, 8, kLabelDim, 1);
    f.regular.draw(c, "20k", static_cast<float>(kCutoffKnob.right + 5), 80, 8, kLabelDim, 1);
    drawKnobScale(c, kResoKnob, 11, 21.0f, 23.5f);
    drawKnob(c, kResoKnob);
    f.regular.draw(c, "Reso", kResoDisplay.cx(), 33, 10, kLabel, 1);
    drawFieldBezel(c, kResoDisplay);

    // Distortion row.
    f.bold.drawUpwards(c, "DISTORTION", 22, kDistPanel.cy(), 8, kAccent, 0.6f);
    drawRocker(c, kDistRocker, 0);
    f.regular.draw(c, "Distortion type", kDistMenu.cx(), 112, 10, kLabel, 1);
    drawFieldBezel(c, kDistMenu);
    drawKnobScale(c, kDriveKnob, 11, 21.0f, 23.5f);
    drawKnob(c, kDriveKnob);
    f.regular.draw(c, "Drive", kDriveKnob.cx(), 160, 10, kLabel, 1);
    drawSwitch(c, kRouting, false);
    f.regular.draw(c, "pre/post", static_cast<float>(kRouting.left) + 7.5f, 112, 10, kLabel, 1);

    // Mix.
    drawKnobScale(c, kMixKnob, 11, 21.0f, 23.5f);
    drawKnob(c, kMixKnob);
    f.regular.draw(c, "Mix", kMixKnob.cx(), 160, 10, kLabel, 1);
    f.regular.draw(c, "dry", static_cast<float>(kMixKnob.left - 6), 153, 8, kLabelDim, 1);
    f.regular.draw(c, "wet", static_cast<float>(kMixKnob.right + 7), 153, 8, kLabelDim, 1);
    drawSwitch(c, kBypass, false);
    f.regular.draw(c, "bypass", static_cast<float>(kBypass.left) + 7.5f, 112, 10, kLabel, 1);

    // Programs.
    drawProgramArrows(c, kProgramUp, kProgramDown);
    drawFieldBezel(c, kProgramMenu);
    f.regular.draw(c, "program", 452, 131, 9, kLabel, 2);
    f.regular.draw(c, "bank", 452, 146, 9, kLabel, 2);
    drawSmallButton(c, f, kProgramLoad, "load");
    drawSmallButton(c, f, kProgramSave, "save");
    drawSmallButton(c, f, kBankLoad, "load");
    drawSmallButton(c, f, kBankSave, "save");

    drawLogo(c, f);
    drawScope(c, f);
}

// A knob handle: a dark grey dot, its rim blended towards the cap beneath;
// faceSize and faceRadius in face units.
void writeHandle(const std::string& path, int faceSize, float faceRadius) {
    const int size = px(faceSize);
    const float radius = sc(faceRadius);
    Canvas c(size, size, rgb(255, 255, 255));
    std::vector<bool> transparent((size_t)size * static_cast<size_t>(size), true);
    const Rgb capMid = rgb(184, 184, 184);
    const float centre = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                       static_cast<float>(y) + 0.5f - centre);
            const float a = clamp01(radius + 0.5f - d);
            if (a < 0.2f) continue;
            c.at(x, y) = mix(capMid, kHandle, a);
            transparent[(size_t)y * static_cast<size_t>(size) + static_cast<size_t>(x)] = false;
        }
    write8(path, c, transparent);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scaleArgument = argc == 4 ? argv[3] : "1";
    if (argc < 3 || argc > 4 ||
        (scaleArgument != "1" && scaleArgument != "1.5" && scaleArgument != "2")) {
        std::fprintf(stderr, "usage: %s <font directory> <output directory> [1 | 1.5 | 2]\n",
                     argv[0]);
        return 2;
    }
    gHalves = scaleArgument == "1" ? 2 : (scaleArgument == "1.5" ? 3 : 4);
    // 128_face.bmp at 1x, 1128_face_1.5x.bmp, 2128_face_2x.bmp.
    const std::string out = argv[2];
    auto file = [&](int id, const char* name) {
        if (gHalves == 2) return out + "/" + std::to_string(id) + "_" + name + ".bmp";
        return out + "/" + std::to_string(id + (gHalves - 2) * 1000) + "_" + name + "_" +
               scaleArgument + "x.bmp";
    };
    const std::string fonts = argv[1];
    FT_Library library;
    if (FT_Init_FreeType(&library)) return 1;
    Fonts f{Font(library, fonts + "/LiberationSans-Regular.ttf"),
            Font(library, fonts + "/LiberationSans-Bold.ttf")};

    Canvas face(px(778), px(167), rgb(0, 0, 0));
    drawFace(face, f);
    write24(file(128, "face"), face);

    writeHandle(file(129, "handle_small"), 7, 2.9f);
    writeHandle(file(130, "handle_large"), 9, 3.7f);

    // Type arrows: frame 0 upper arrow pressed, frame 1 at rest (all white),
    // frame 2 lower arrow pressed. A frame is the arrows' pixels on the face
    // (21 x 32 face units); both arrow pairs lie on whole pixels at every
    // scale, so the upper pair's frames serve the lower pair too.
    {
        const Box& r = kFilterRocker;
        const int w = px(r.right) - px(r.left), h = px(r.bottom) - px(r.top);
        Canvas arrows(w, 3 * h, rgb(255, 255, 255));
        std::vector<bool> transparent((size_t)(w * 3 * h), true);
        for (int frame : {0, 2}) {
            Canvas pressed = face;
            drawRocker(pressed, r, frame == 0 ? 1 : 2);
            cutFrame(face, pressed, px(r.left), px(r.top), w, h, arrows, transparent, frame * h);
        }
        write8(file(131, "type_arrows"), arrows, transparent);
    }
    // On/off switch: frame 0 off (all white), frame 1 lit (15 x 14 face
    // units each).
    {
        const Box& b = kBypass;
        const int w = px(b.right) - px(b.left), h = px(b.bottom) - px(b.top);
        Canvas sw(w, 2 * h, rgb(255, 255, 255));
        std::vector<bool> transparent((size_t)(w * 2 * h), true);
        Canvas lit = face;
        drawSwitch(lit, b, true);
        cutFrame(face, lit, px(b.left), px(b.top), w, h, sw, transparent, h);
        write8(file(132, "switch"), sw, transparent);
    }
    FT_Done_FreeType(library);
    return 0;
}
