/*
 * Turns the control's value into text and draws it in a box. draw converts the value and passes
 * the text to drawField, which paints background, then bevel, then text, so that each lies over
 * the one before. COptionMenu calls drawField with its own text and so shares the look.
 */
#include "gui/param_display.h"

#include <cstdio>

#include "gui/bitmap.h"
#include "gui/draw_context.h"

CParamDisplay::CParamDisplay(const CRect& viewSize, CBitmap* background, long displayStyle)
    : CControl(viewSize, nullptr, 0, background), style(displayStyle) {
    // A plain display takes no mouse input; COptionMenu switches it on again in its constructor.
    setMouseEnabled(false);
}

void CParamDisplay::setStringConvert(StringConvert convert) {
    stringConvert = convert;
    setDirty();
}

void CParamDisplay::valueToText(float v, char* text) const {
    // A converter that writes nothing leaves an empty text, not stray bytes from the caller's
    // buffer.
    text[0] = 0;
    if (stringConvert)
        stringConvert(v, text);
    else
        std::snprintf(text, kTextSize, "%2.2f", v);
    text[kTextSize - 1] = 0;  // a converter that ran off the end still ends here
}

void CParamDisplay::draw(CDrawContext* context) {
    char text[kTextSize];
    valueToText(getValue(), text);
    drawField(context, text);
}

void CParamDisplay::drawField(CDrawContext* context, const char* text) {
    if (style & kNoDrawStyle) return;
    // A bitmap replaces both fill and plain frame; the bevel below is drawn in either case.
    if (pBackground) {
        if (getTransparency())
            pBackground->drawTransparent(context, size, backOffset);
        else
            pBackground->draw(context, size, backOffset);
    } else if (!getTransparency()) {
        context->setFillColor(backColor);
        context->fillRect(size);
        // The plain frame is left out when a bevel will take its place.
        if (!(style & (k3DIn | k3DOut | kNoFrame))) {
            context->setFrameColor(frameColor);
            context->drawRect(size);
        }
    }
    if (!(style & kNoFrame) && (style & (k3DIn | k3DOut))) {
        // A bevel: light and dark edges swap between raised and sunken.
        const CColor light{200, 200, 200, 255}, dark{30, 30, 30, 255};
        // With both 3D flags set, k3DIn wins.
        const bool sunken = (style & k3DIn) != 0;
        context->setFrameColor(sunken ? dark : light);
        context->moveTo(CPoint(size.left, size.bottom - 1));
        context->lineTo(CPoint(size.left, size.top));
        context->lineTo(CPoint(size.right, size.top));
        context->setFrameColor(sunken ? light : dark);
        context->moveTo(CPoint(size.right - 1, size.top + 1));
        context->lineTo(CPoint(size.right - 1, size.bottom - 1));
        context->lineTo(CPoint(size.left, size.bottom - 1));
    }
    if (!(style & kNoTextStyle) && text) drawText(context, text, size);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, const CRect& area) {
    context->setFont(fontID);
    if (style & kShadowText) {
        // The shadow is the text moved one pixel right and down, kept inside
        // the field.
        CRect saved;
        context->getClipRect(saved);
        // bound changes its rectangle in place, so it works on a copy and saved stays intact for
        // the restore below.
        CRect clip = saved;
        context->setClipRect(clip.bound(area));
        CRect moved = area;
        context->setFontColor(shadowColor);
        context->drawString(text, moved.offset(1, 1), false, horiAlign);
        context->setClipRect(saved);
    }
    // Drawn after the shadow so that it lies on top.
    context->setFontColor(fontColor);
    context->drawString(text, area, false, horiAlign);
}
