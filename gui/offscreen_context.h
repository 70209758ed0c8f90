// A drawing context with a surface of its own, created for one drawing and
// filled with its back colour; copyFrom puts (part of) it into another context.
// It draws at its owner frame's scale; faceOrigin says where in the frame the
// picture will go, so that at 1.5 its pixels keep the frame's pixel grid
// (its size in pixels is that of the frame's rectangle of width x height
// there).
#pragma once

#include "gui/draw_context.h"

class COffscreenContext : public CDrawContext {
public:
    COffscreenContext(CFrame* owner, CCoord width, CCoord height,
                      const CColor& backgroundColor = kBlackCColor,
                      const CPoint& faceOrigin = CPoint(0, 0));

    // Size in face units, as asked for.
    CCoord getWidth() const { return ownSurface.isEmpty() ? 0 : faceWidth; }
    CCoord getHeight() const { return ownSurface.isEmpty() ? 0 : faceHeight; }

    // Copies the area of this surface starting at sourceOffset into destRect of
    // destination (clipped to both).
    void copyFrom(CDrawContext* destination, const CRect& destRect,
                  const CPoint& sourceOffset = CPoint(0, 0));

private:
    CCoord faceWidth, faceHeight;
    PixelSurface ownSurface;
};
