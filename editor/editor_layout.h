// Where the editor's controls sit on the 778 × 167 face, their tags and the
// colours of the menu and display fields. Rectangles are left, top, right,
// bottom in window pixels (right and bottom exclusive).
#pragma once

#include "gui/geometry.h"

// Tags 1 to 7 are the parameter indices the knobs and on/off buttons write;
// the others name controls not bound one-to-one to a parameter.
enum EditorTag : long {
    kTagCutoffKnob = 1,
    kTagResoKnob = 2,
    kTagDriveKnob = 4,
    kTagRoutingButton = 5,
    kTagMixKnob = 6,
    kTagBypassButton = 7,
    kTagFilterTypeMenu = 110,
    kTagDistTypeMenu = 111,
    kTagFilterTypeRocker = 112,
    kTagDistTypeRocker = 113,
    kTagLogoButton = 114,
    kTagProgramSaveButton = 115,
    kTagProgramLoadButton = 116,
    kTagBankSaveButton = 117,
    kTagBankLoadButton = 118,
    kTagProgramMenu = 119,
    kTagProgramUpButton = 120,
    kTagProgramDownButton = 121,
};

// Bitmap resources.
constexpr long kFaceBitmap = 128;
constexpr long kSmallHandleBitmap = 129;
constexpr long kLargeHandleBitmap = 130;
constexpr long kRockerBitmap = 131;
constexpr long kSwitchBitmap = 132;

namespace layout {

constexpr CRect cutoffKnob{157, 14, 218, 75};
constexpr CRect resoKnob{319, 26, 357, 64};
constexpr CRect driveKnob{156, 112, 194, 150};
constexpr CRect mixKnob{294, 112, 332, 150};
constexpr CCoord knobInset = 6;

constexpr CRect filterTypeMenu{78, 39, 144, 53};
constexpr CRect distTypeMenu{78, 117, 144, 131};
constexpr CRect programMenu{437, 100, 515, 114};
constexpr CRect cutoffDisplay{241, 39, 306, 53};
constexpr CRect resoDisplay{376, 39, 441, 53};

// The arrows and on/off buttons take their size from their bitmaps.
constexpr CPoint filterTypeRocker{50, 30};
constexpr CPoint distTypeRocker{50, 108};
constexpr CCoord rockerFrameHeight = 32;
constexpr CPoint bypassButton{354, 117};
constexpr CPoint routingButton{218, 117};

constexpr CRect logoButton{453, 0, 533, 50};
constexpr CRect programSaveButton{489, 121, 519, 133};
constexpr CRect programLoadButton{456, 121, 486, 133};
constexpr CRect bankSaveButton{489, 136, 519, 148};
constexpr CRect bankLoadButton{456, 136, 486, 148};
constexpr CRect programUpButton{426, 100, 436, 106};
constexpr CRect programDownButton{426, 106, 436, 112};

constexpr CRect scope{563, 17, 743, 147};
constexpr int scopeColumns = 180;  // the scope's width: one response height per column

// Back and frame colour of each field (the same, so no border shows).
constexpr CColor filterTypeMenuColor{75, 75, 75, 255};
constexpr CColor distTypeMenuColor{59, 59, 59, 255};
constexpr CColor programMenuColor{42, 42, 42, 255};
constexpr CColor cutoffDisplayColor{73, 73, 73, 255};
constexpr CColor resoDisplayColor{57, 57, 57, 255};
constexpr CColor textColor{255, 255, 255, 255};
constexpr CColor shadowColor{40, 40, 40, 255};
constexpr CColor transparentWhite{255, 255, 255, 255};

constexpr long typeMenuItemsPerColumn = 15;
constexpr long programMenuItemsPerColumn = 20;

}  // namespace layout
