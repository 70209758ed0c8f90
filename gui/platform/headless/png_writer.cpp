#include "gui/platform/headless/png_writer.h"

#include "common/png_encoder.h"

bool writePng(const PixelSurface& surface, const std::string& path) {
    if (surface.isEmpty()) return false;
    // The surface's pixels are 0xAARRGGBB; the picture keeps the colour only.
    RgbImage image(surface.width(), surface.height());
    for (CCoord y = 0; y < surface.height(); ++y) {
        const uint32_t* row = surface.row(y);
        for (CCoord x = 0; x < surface.width(); ++x) image.set(x, y, row[x]);
    }
    std::string error;
    return writePngFile(path, image, PngCompression::stored, error);
}
