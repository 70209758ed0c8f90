/*
 * Keeps a list of texts with parallel check marks, and an index to the current one that is
 * mirrored in the control's value. A click turns the list into a PopupMenuRequest for the frame;
 * the answer comes back through takeMenuChoice, which wraps the change in an edit. The entry count
 * is held in an atomic beside the vectors, so index checks from other threads need not touch them;
 * each change to the list's length must update both.
 */
#include "gui/option_menu.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "gui/bitmap.h"
#include "gui/frame.h"

COptionMenu::COptionMenu(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                         CBitmap* background, CBitmap* pressedBackground, long menuStyle)
    : CParamDisplay(viewSize, background, menuStyle), bgWhenClick(pressedBackground) {
    setListener(controlListener);
    setTag(controlTag);
    setMouseEnabled(true);
    // Paired with the forget in the destructor; both skip a null bitmap.
    if (pressedBackground) pressedBackground->remember();
}

COptionMenu::~COptionMenu() {
    if (bgWhenClick) bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* text, long index) {
    if (!text || getNbEntries() >= kMaxEntries) return false;
    // strnlen stops at the limit, so an overlong text is cut, not refused.
    std::string entry(text, strnlen(text, kMaxEntryLength));
    if (index < 0 || index >= getNbEntries()) {
        entries.push_back(std::move(entry));
        checks.push_back(false);
    } else {
        entries.insert(entries.begin() + index, std::move(entry));
        checks.insert(checks.begin() + index, false);
    }
    entryCount.store((long)entries.size(), std::memory_order_relaxed);
    setDirty();
    return true;
}

bool COptionMenu::setEntry(long index, const char* text) {
    if (!text || index < 0 || index >= getNbEntries()) return false;
    entries[(size_t)index].assign(text, strnlen(text, kMaxEntryLength));
    if (index == getCurrent()) setDirty();
    return true;
}

bool COptionMenu::getEntry(long index, char* text) const {
    if (!text || index < 0 || index >= getNbEntries()) return false;
    // The size + 1 takes the terminating zero along; with texts held to 255 characters, at most
    // 256 bytes are written.
    std::memcpy(text, entries[(size_t)index].c_str(), entries[(size_t)index].size() + 1);
    return true;
}

bool COptionMenu::removeEntry(long index) {
    if (index < 0 || index >= getNbEntries()) return false;
    entries.erase(entries.begin() + index);
    checks.erase(checks.begin() + index);
    entryCount.store((long)entries.size(), std::memory_order_relaxed);
    // Keeps the index inside the shorter list: with entry 2 of three current, a removal leaves two
    // entries and makes 1 current. Removing the only entry gives -1.
    if (getCurrent() >= getNbEntries()) current.store(getNbEntries() - 1);
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry() {
    entries.clear();
    checks.clear();
    entryCount.store(0, std::memory_order_relaxed);
    current.store(-1, std::memory_order_relaxed);
    setDirty();
    return true;
}

bool COptionMenu::setCurrent(long index) {
    if (index < 0 || index >= getNbEntries()) return false;
    current.store(index, std::memory_order_relaxed);
    // Must name the base class: this class's own setValue calls setCurrent and would recurse
    // without end.
    CControl::setValue((float)index);
    return true;
}

long COptionMenu::getCurrent(char* text) const {
    const long index = current.load(std::memory_order_relaxed);
    if (text) {
        text[0] = 0;
        if (index >= 0) getEntry(index, text);
    }
    return index;
}

void COptionMenu::setValue(float v) {
    // Anything that is not an index of the list (NaN, negative, too large) is refused.
    if (!(v >= 0.0f) || v >= (float)getNbEntries()) return;
    // The cast drops the fraction, so 2.7 selects entry 2.
    setCurrent((long)v);
}

bool COptionMenu::checkEntry(long index, bool checked) {
    if (index < 0 || index >= (long)checks.size()) return false;
    checks[(size_t)index] = checked;
    return true;
}

bool COptionMenu::isCheckEntry(long index) const {
    return index >= 0 && index < (long)checks.size() && checks[(size_t)index];
}

void COptionMenu::draw(CDrawContext* context) {
    const long index = getCurrent();
    // Checked against the vector itself, since current is atomic and may be set from another
    // thread; -1 draws an empty text.
    const char* text =
        index >= 0 && index < (long)entries.size() ? entries[(size_t)index].c_str() : "";
    drawField(context, text);
}

PopupMenuRequest COptionMenu::makeMenuRequest() const {
    PopupMenuRequest request;
    request.field = size;
    const long chosen = getCurrent();
    for (size_t i = 0; i < entries.size(); ++i) {
        PopupMenuEntry entry;
        entry.text = entries[i];
        entry.checked = ((style & kCheckStyle) && (long)i == chosen) ||
                        ((style & kMultipleCheckStyle) && checks[i]);
        // With 10 items per column, entries 10, 20 and so on start one. Entry 0 never does, and
        // the default of -1 gives a single column.
        entry.startsColumn = itemsPerColumn > 0 && i > 0 && i % (size_t)itemsPerColumn == 0;
        request.entries.push_back(std::move(entry));
    }
    return request;
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const long& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    if (modifierClickTaken(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // An empty list opens nothing, yet the click still counts as handled.
    if (pParentFrame && getNbEntries() > 0) pParentFrame->openPopupMenu(this, makeMenuRequest());
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::takeMenuChoice(int choice) {
    // A dismissed menu (-1) ends here, without an edit or a notification.
    if (choice < 0 || choice >= getNbEntries()) return;
    beginEdit();
    setCurrent(choice);
    notifyValueChanged();
    endEdit();
}
