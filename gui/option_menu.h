// A field showing the current entry of a list, drawn like a value display; a
// click opens the system's pop-up menu below it. The value is the index of the
// current entry. With kCheckStyle the current entry carries a check mark in
// the pop-up menu; with setNbItemsPerColumn the entries are laid out in
// columns of that many.
//
// Threads: the current entry and the value are atomics, so setCurrent and
// setValue may come from any thread. The entry texts are changed and read on
// the user-interface thread only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "gui/param_display.h"

struct PopupMenuRequest;

class COptionMenu : public CParamDisplay {
public:
    static constexpr long kMaxEntries = 1024;
    static constexpr size_t kMaxEntryLength = 255;

    COptionMenu(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                CBitmap* background = nullptr, CBitmap* pressedBackground = nullptr,
                long menuStyle = 0);
    ~COptionMenu() override;

    // Inserts text at index (appends for -1 or an index past the end); longer
    // texts are cut to kMaxEntryLength characters. False when full.
    bool addEntry(const char* text, long index = -1);
    bool setEntry(long index, const char* text);
    // Copies entry index into text (room for kMaxEntryLength + 1 bytes).
    bool getEntry(long index, char* text) const;
    bool removeEntry(long index);
    bool removeAllEntry();
    long getNbEntries() const { return entryCount.load(std::memory_order_relaxed); }

    // Makes entry index current and sets the value to it; an index outside the
    // list is refused (false) and the current entry stays.
    bool setCurrent(long index);
    // The current entry's index (-1 when the list is empty), its text copied
    // into text when given.
    long getCurrent(char* text = nullptr) const;
    // The same as setCurrent of the value truncated to an index.
    void setValue(float value) override;

    void setNbItemsPerColumn(long items) { itemsPerColumn = items; }
    long getNbItemsPerColumn() const { return itemsPerColumn; }
    // Check marks of individual entries (kMultipleCheckStyle).
    bool checkEntry(long index, bool checked);
    bool isCheckEntry(long index) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;

    // The pop-up menu this field opens, in window coordinates.
    PopupMenuRequest makeMenuRequest() const;
    // The pop-up menu closed on entry choice (-1: nothing chosen).
    void takeMenuChoice(int choice);

private:
    std::vector<std::string> entries;
    std::vector<bool> checks;
    std::atomic<long> entryCount{0};
    std::atomic<long> current{-1};
    long itemsPerColumn = -1;
    CBitmap* bgWhenClick;
};
