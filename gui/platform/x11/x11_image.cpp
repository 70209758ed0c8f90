/*
 * Copies pixels of a PixelSurface into a client-side XImage and sends the requested part to a
 * drawable. The constructor works out from the visual whether rows can be copied as they are or
 * each pixel must be rebuilt from the colour masks, and put follows that choice. The pixel memory
 * belongs to the object, not to Xlib.
 */
#include "gui/platform/x11/x11_image.h"

#include <cstring>

namespace {

// Position of the lowest set bit: 0xFF00 gives 8; an empty mask gives 0 instead of looping
// forever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int bitsOf(unsigned long mask) {
    int bits = 0;
    for (; mask; mask >>= 1) bits += (int)(mask & 1);
    return bits;
}

// Fits an 8-bit channel into mask by dropping or adding low bits. For the mask 0x7E0 (6 bits,
// shift 5) the value 200 becomes 200 >> 2 = 50, then 50 << 5 = 0x640.
unsigned long scaleTo(unsigned value, unsigned long mask) {
    const int bits = bitsOf(mask);
    const unsigned long scaled =
        bits >= 8 ? (unsigned long)value << (bits - 8) : value >> (8 - bits);
    return (scaled << shiftOf(mask)) & mask;
}

}  // namespace

X11Image::X11Image(Display* connection, Visual* visual, int depth, CCoord width, CCoord height)
    : display(connection) {
    if (width <= 0 || height <= 0) return;
    image = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, nullptr, (unsigned)width,
                         (unsigned)height, 32, 0);
    if (!image) return;
    // Xlib worked out bytes_per_line with rows padded to 32 bits, so it can exceed the width's own
    // bytes.
    buffer.assign((size_t)image->bytes_per_line * (size_t)height, 0);
    image->data = buffer.data();
    const int littleEndianHost = 1;
    const bool hostLittle = *reinterpret_cast<const char*>(&littleEndianHost) == 1;
    direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
             image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
             (image->byte_order == LSBFirst) == hostLittle;
    // A visual with more bits than its colours (32-bit ARGB) has alpha in
    // the others; the pixels are opaque.
    const unsigned long all = depth >= 32 ? 0xFFFFFFFFul : (1ul << depth) - 1;
    // Depth 32 with 8-bit colour masks leaves 0xFF000000; depth 24 leaves 0.
    alphaBits = all & ~(image->red_mask | image->green_mask | image->blue_mask);
}

X11Image::~X11Image() {
    if (image) {
        image->data = nullptr;  // the buffer is ours
        XDestroyImage(image);
    }
}

void X11Image::put(Drawable drawable, GC gc, const PixelSurface& surface, const CRect& requested) {
    if (!image) return;
    CRect area = requested;
    // Clipping to both the image and the surface keeps the row pointers inside their buffers.
    area.bound(CRect(0, 0, image->width, image->height)).bound(surface.bounds());
    if (area.isEmpty()) return;
    for (CCoord y = area.top; y < area.bottom; ++y) {
        const uint32_t* src = surface.row(y);
        if (direct) {
            char* dst =
                image->data + (size_t)y * (size_t)image->bytes_per_line + (size_t)area.left * 4;
            std::memcpy(dst, src + area.left, (size_t)area.width() * 4);
            if (alphaBits) {
                const uint32_t opaque = (uint32_t)alphaBits;
                for (CCoord x = 0; x < area.width(); ++x) {
                    uint32_t p;
                    std::memcpy(&p, dst + (size_t)x * 4, 4);
                    p |= opaque;
                    std::memcpy(dst + (size_t)x * 4, &p, 4);
                }
            }
            continue;
        }
        for (CCoord x = area.left; x < area.right; ++x) {
            const uint32_t p = src[x];
            XPutPixel(image, x, y,
                      scaleTo((p >> 16) & 0xFF, image->red_mask) |
                          scaleTo((p >> 8) & 0xFF, image->green_mask) |
                          scaleTo(p & 0xFF, image->blue_mask) | alphaBits);
        }
    }
    XPutImage(display, drawable, gc, image, area.left, area.top, area.left, area.top,
              (unsigned)area.width(), (unsigned)area.height());
}
