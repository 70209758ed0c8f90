// The bitmap files embedded in the library for systems without Windows
// resources; the table is generated at build time from resources/bmp.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    long id;
    const uint8_t* data;
    size_t size;
};

// The entry with the given number, or nullptr.
const EmbeddedResource* findEmbeddedResource(long id);
