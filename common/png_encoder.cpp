/*
 * Builds a complete PNG in memory and optionally writes it to disk. The pixel rows are first laid
 * out with their filter bytes, then packed into a zlib stream, and each chunk is framed with its
 * length and checksum. The file is opened only once the whole picture has been encoded.
 */
#include "common/png_encoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/zlib_stream.h"

namespace {

// PNG integers are big-endian: 13 becomes 00 00 00 0D.
void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back((uint8_t)(value >> (8 * i)));
}

// Length, type, body, and the CRC of type and body.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    // The length counts the body alone, while the CRC also covers the four type bytes. An empty
    // body, as in IEND, is therefore valid: length 0 and a CRC over the type.
    putBig32(png, (uint32_t)body.size());
    // An index, not a pointer, because the inserts below may reallocate the vector.
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, crc32Of(&png[typeAt], 4 + body.size()));
}

}  // namespace

// Table-driven CRC-32, one byte per step. The inversion on entry undoes the one on exit, so
// passing an earlier result as crc continues that checksum over further data; empty data returns
// crc unchanged.
uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<uint8_t> encodePng(const RgbImage& image, PngCompression compression) {
    // Each row starts with its filter type, 0 (none).
    const size_t stride = (size_t)image.width * 3 + 1;
    std::vector<uint8_t> rows;
    rows.reserve(stride * (size_t)image.height);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        auto begin = image.pixels.begin() + (std::ptrdiff_t)((size_t)y * (size_t)image.width * 3);
        rows.insert(rows.end(), begin, begin + (std::ptrdiff_t)(image.width * 3));
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, (uint32_t)image.width);
    putBig32(header, (uint32_t)image.height);
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    appendChunk(png, "IHDR", header);
    // The stride includes the filter byte, so a match that far back lands on the same column of
    // the row above; for width 2 it is 7.
    appendChunk(
        png, "IDAT",
        compression == PngCompression::stored ? zlibStore(rows) : zlibCompress(rows, {3, stride}));
    appendChunk(png, "IEND", {});
    return png;
}

bool writePngFile(const std::string& path, const RgbImage& image, PngCompression compression,
                  std::string& error) {
    const std::vector<uint8_t> png = encodePng(image, compression);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create '" + path + "': " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered data, so a full disk may only show here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(errno);
    return ok;
}
