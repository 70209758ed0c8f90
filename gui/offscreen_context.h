// A drawing context with a surface of its own, created for one drawing and
// filled with its back colour; copyFrom puts (part of) it into another context.
#pragma once

#include "gui/draw_context.h"

class COffscreenContext : public CDrawContext {
public:
    COffscreenContext(CFrame* owner, CCoord width, CCoord height,
                      const CColor& backgroundColor = kBlackCColor);

    CCoord getWidth() const { return ownSurface.width(); }
    CCoord getHeight() const { return ownSurface.height(); }

    // Copies the area of this surface starting at sourceOffset into destRect of
    // destination (clipped to both).
    void copyFrom(CDrawContext* destination, const CRect& destRect,
                  const CPoint& sourceOffset = CPoint(0, 0));

private:
    PixelSurface ownSurface;
};
