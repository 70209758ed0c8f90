// Bitmap resources on systems without Windows resources: the .bmp files are
// compiled into the library (resources/CMakeLists.txt) and found by number.
#include "gui/bmp_decoder.h"
#include "gui/embedded_resources.h"
#include "gui/platform/bitmap_resources.h"

bool loadBitmapResource(long resourceID, PixelSurface& out) {
    const EmbeddedResource* resource = findEmbeddedResource(resourceID);
    return resource && decodeBmpFile(resource->data, resource->size, out);
}
