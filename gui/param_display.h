// Shows a value as text in a box: filled with the back colour, framed in the
// frame colour, the text centred (or aligned as set) in the font colour, with
// an optional shadow copy one pixel right and down (kShadowText). The text
// comes from the value through a conversion routine; without one it is the
// value with two decimals.
#pragma once

#include "gui/control.h"

class CParamDisplay : public CControl {
public:
    // Writes the text for value into text (room for kTextSize bytes).
    using StringConvert = void (*)(float value, char* text);
    static constexpr int kTextSize = 256;

    CParamDisplay(const CRect& viewSize, CBitmap* background = nullptr, long displayStyle = 0);

    void draw(CDrawContext* context) override;

    void setStringConvert(StringConvert convert);
    void setFont(CFont font) {
        fontID = font;
        setDirty();
    }
    CFont getFont() const { return fontID; }
    void setFontColor(const CColor& color) {
        fontColor = color;
        setDirty();
    }
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color) {
        backColor = color;
        setDirty();
    }
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color) {
        frameColor = color;
        setDirty();
    }
    CColor getFrameColor() const { return frameColor; }
    void setShadowColor(const CColor& color) {
        shadowColor = color;
        setDirty();
    }
    CColor getShadowColor() const { return shadowColor; }
    void setHoriAlign(CHoriTxtAlign align) {
        horiAlign = align;
        setDirty();
    }
    void setStyle(long newStyle) {
        style = newStyle;
        setDirty();
    }
    long getStyle() const { return style; }

    // The text the display shows for value.
    void valueToText(float value, char* text) const;

protected:
    // The box, then text drawn as the style says.
    void drawField(CDrawContext* context, const char* text);
    void drawText(CDrawContext* context, const char* text, const CRect& area);

    StringConvert stringConvert = nullptr;
    CFont fontID = kSystemFont;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kBlackCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    long style;
};
