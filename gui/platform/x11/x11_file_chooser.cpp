/*
 * Shows a file chooser as a small X11 window of its own, drawn with the toolkit's drawing context,
 * for opening a file or naming one to save. The constructor makes the window on the shared
 * connection and registers the dialog as that window's event target. From then on the caller's
 * polling drives it: poll pumps the connection, the events come back through handleEvent, and
 * clicks and keys change the folder, the selection or the typed name and redraw. Setting answer
 * ends the dialog; later events are ignored and poll keeps returning that answer. The window
 * itself stays until the dialog is destroyed.
 */
#include "gui/platform/x11/x11_file_chooser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gui/draw_context.h"
#include "gui/pixel_surface.h"
#include "gui/platform/x11/x11_connection.h"
#include "gui/platform/x11/x11_image.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 460, kHeight = 330;
constexpr int kRowHeight = 16;
constexpr int kListTop = 30, kListBottom = kHeight - 62;
// Whole rows only: the list runs from 30 to 268, and 238 / 16 gives 14 rows. kList ends after the
// last whole row, at 254, which leaves space below it for the status line.
constexpr int kVisibleRows = (kListBottom - kListTop) / kRowHeight;
constexpr size_t kMaxEntries = 5000;   // a folder shows at most this many
constexpr size_t kMaxTypedName = 255;  // a file name's limit on Linux
constexpr unsigned long kDoubleClickMs = 500;

const CRect kUpButton(6, 6, 56, 24);
const CRect kHomeButton(60, 6, 120, 24);
const CRect kFolderText(126, 6, kWidth - 6, 24);
const CRect kList(6, kListTop, kWidth - 6, kListTop + kVisibleRows * kRowHeight);
const CRect kNameField(56, kHeight - 56, kWidth - 6, kHeight - 38);
const CRect kFilterText(6, kHeight - 28, kWidth - 160, kHeight - 8);
const CRect kCancelButton(kWidth - 154, kHeight - 28, kWidth - 82, kHeight - 8);
const CRect kChooseButton(kWidth - 76, kHeight - 28, kWidth - 6, kHeight - 8);

const CColor kBack{44, 45, 48, 255};
const CColor kField{28, 29, 31, 255};
const CColor kText{230, 231, 233, 255};
const CColor kDim{150, 152, 156, 255};
const CColor kButton{70, 72, 77, 255};
const CColor kSelected{255, 138, 36, 255};
const CColor kSelectedText{20, 20, 20, 255};

struct Entry {
    std::string name;
    bool folder = false;
};

// A text shorter than end cannot match. The casts matter because tolower is undefined for a
// negative char, which bytes above 0x7F are where char is signed.
bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (end.size() > text.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i], b = end[i];
        if (std::tolower((unsigned char)a) != std::tolower((unsigned char)b)) return false;
    }
    return true;
}

// Whether name passes pattern: "*.*" and "*" pass everything, "*.ext"
// names ending in ".ext".
bool matches(const std::string& name, const char* pattern) {
    if (!pattern || !std::strcmp(pattern, "*") || !std::strcmp(pattern, "*.*")) return true;
    // The star is skipped and the rest compared as an ending: "*.wav" tests for ".wav", so
    // "Kick.WAV" passes. A pattern without a leading star must equal the name exactly, case
    // included.
    if (pattern[0] == '*') return endsWithIgnoringCase(name, pattern + 1);
    return name == pattern;
}

// A HOME that is unset or not absolute gives "/", so the result is an absolute path in each case.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "/";
}

// Holds one use of the shared connection from construction to destruction. The event table keeps a
// plain pointer to this object, so it must stay at one address while its window is registered.
class ToolkitFileDialog : public FileDialog, public X11EventTarget {
public:
    // Each early return leaves shown false, which openToolkitFileDialog turns into a null result.
    // The destructor therefore has to cope with a dialog that is built only in part.
    explicit ToolkitFileDialog(const FileDialogRequest& asked) : request(asked) {
        display = x11::acquireConnection();
        if (!display) return;
        // An open connection may already have lost its server. display stays set here, so that the
        // destructor still gives back the use just acquired.
        if (!x11::connectionIsAlive()) return;
        x11::ErrorTrap trap;
        const int screen = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask;
        attributes.background_pixel = BlackPixel(display, screen);
        window = XCreateWindow(display, RootWindow(display, screen), 80, 80, kWidth, kHeight, 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWEventMask | CWBackPixel, &attributes);
        // XCreateWindow returns an id without waiting for the server. The round trip brings in an
        // error, if there was one, before the id is used; a failed id is zeroed so that it is
        // never destroyed.
        XSync(display, False);
        if (trap.errorSeen()) {
            window = 0;
            return;
        }
        XStoreName(display, window, request.title.c_str());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(request.title.data()),
                        (int)request.title.size());
        XClassHint hint{const_cast<char*>("vornak-file-chooser"), const_cast<char*>("Vornak")};
        XSetClassHint(display, window, &hint);
        deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        // A window manager may close a window without this protocol by cutting off its client, and
        // the client here is the connection all the editor windows share.
        XSetWMProtocols(display, window, &deleteWindow, 1);
        XSizeHints size{};
        // Equal minimum and maximum fix the size, since the layout and the pixel buffer do not
        // adapt to another one.
        size.flags = PMinSize | PMaxSize;
        size.min_width = size.max_width = kWidth;
        size.min_height = size.max_height = kHeight;
        XSetWMNormalHints(display, window, &size);
        gc = XCreateGC(display, window, 0, nullptr);
        image = std::make_unique<X11Image>(display, DefaultVisual(display, screen),
                                           DefaultDepth(display, screen), kWidth, kHeight);
        pixels = PixelSurface(kWidth, kHeight);
        x11::addEventTarget(window, this);
        XMapRaised(display, window);
        // The second round trip collects errors from all requests since the first, so shown is
        // decided on a complete result.
        XSync(display, False);
        shown = !trap.errorSeen() && image->isValid();
        std::error_code error;
        const std::string start = request.folder.empty() ? homeFolder() : request.folder;
        // Must come after shown is set, because enter ends in draw, which does nothing before
        // that. A requested folder that is missing or not a folder is replaced by the home folder.
        enter(fs::is_directory(start, error) ? start : homeFolder());
    }

    ~ToolkitFileDialog() override {
        if (!display) return;
        {
            x11::ErrorTrap trap;
            image.reset();
            if (gc) XFreeGC(display, gc);
            if (window) XDestroyWindow(display, window);
            // Waits for the errors of the requests above while the trap still records them. The
            // connection is released last, since the image, the context and the window all need
            // it.
            XSync(display, False);
        }
        if (window) x11::removeEventTarget(window);
        x11::releaseConnection();
    }

    bool isShown() const { return shown; }

    // Empty while the user is still choosing. Pumping hands out the events of all windows on the
    // connection, not just this one's, and may set answer through handleEvent. A lost server
    // counts as a cancel, as no more input can come.
    std::optional<ChosenFile> poll() override {
        if (answer) return answer;
        x11::pumpEvents();
        if (!answer && !x11::connectionIsAlive()) answer = ChosenFile{ChosenFile::cancelled, {}};
        return answer;
    }

    void handleEvent(const XEvent& event) override {
        if (answer || event.xany.window != window) return;
        switch (event.type) {
            case Expose:
                // count tells how many Expose events still follow. Since draw repaints the whole
                // window, waiting for the last one saves needless repaints.
                if (event.xexpose.count == 0) draw();
                break;
            case ButtonPress:
                onClick(event.xbutton);
                break;
            case KeyPress:
                onKey(event.xkey);
                break;
            case ClientMessage:
                if ((Atom)event.xclient.data.l[0] == deleteWindow) cancel();
                break;
            case DestroyNotify:
                window = 0;
                cancel();
                break;
            default:
                break;
        }
    }

private:
    bool saving() const { return request.kind == FileDialogKind::save; }
    // Without filters everything passes. The index is kept in range by the modulo in onClick and
    // once more here.
    const char* pattern() const {
        if (request.filters.empty()) return "*";
        return request.filters[std::min(filter, request.filters.size() - 1)].pattern;
    }

    // The new list is built aside and swapped in only once the folder has been opened; on an error
    // the old folder and entries stay, with a status line. The typed name is left alone, so it
    // survives a change of folder.
    void enter(const std::string& path) {
        std::error_code error;
        // Resolves symbolic links and "..", so going up from a linked folder leads to the parent
        // of the real one, not of the link.
        fs::path target = fs::weakly_canonical(fs::path(path), error);
        if (error) target = fs::path(path);
        std::vector<Entry> found;
        fs::directory_iterator it(target, fs::directory_options::skip_permission_denied, error);
        if (error) {
            status = "This folder cannot be read";
            draw();
            return;
        }
        // The limit counts accepted entries in the order the file system gives them; sorting comes
        // afterwards. A read error midway ends the loop and keeps what was found.
        for (; it != fs::directory_iterator() && found.size() < kMaxEntries; it.increment(error)) {
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.') continue;
            std::error_code typeError;
            // Follows links, so a link to a folder is listed as a folder. An entry whose type
            // cannot be read counts as a file instead of throwing. Folders are listed whatever the
            // pattern.
            const bool isFolder = it->is_directory(typeError);
            if (isFolder || matches(name, pattern())) found.push_back({name, isFolder});
        }
        // Folders first, then by byte value, so "Zebra" comes before "apple".
        std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
            if (a.folder != b.folder) return a.folder;
            return a.name < b.name;
        });
        // path may refer to folder itself, as when the filter is clicked, so it must not be read
        // after this assignment.
        folder = target.string();
        entries = std::move(found);
        selected = entries.empty() ? -1 : 0;
        top = 0;
        status.clear();
        replacing.clear();
        draw();
    }

    // The parent of "/" is "/" again, so going up at the root just lists it anew.
    void goUp() { enter(fs::path(folder).parent_path().string()); }

    std::string pathOf(const std::string& name) const {
        return folder == "/" ? "/" + name : folder + "/" + name;
    }

    void cancel() { answer = ChosenFile{ChosenFile::cancelled, {}}; }

    // Enter, the choose button, or a double click.
    void activate() {
        const Entry* entry =
            selected >= 0 && selected < (int)entries.size() ? &entries[(size_t)selected] : nullptr;
        // When saving, a typed name wins over a selected folder: with "mix" typed, Enter saves in
        // the folder shown and does not enter the selected one. The Right key still enters it.
        if (entry && entry->folder && (!saving() || typed.empty())) {
            enter(pathOf(entry->name));
            return;
        }
        if (!saving()) {
            if (entry) answer = ChosenFile{ChosenFile::chosen, pathOf(entry->name)};
            return;
        }
        // A slash would lead out of the folder shown, and "." and ".." name folders.
        if (typed.empty() || typed.find('/') != std::string::npos || typed == "." ||
            typed == "..") {
            status = "Type a file name";
            draw();
            return;
        }
        const std::string path = pathOf(typed);
        std::error_code error;
        // Replacing takes two steps: the first call remembers the path and asks, the second finds
        // the same path in replacing and answers. Selecting, typing or changing folder clears
        // replacing, so the consent holds for that one path.
        if (fs::exists(path, error) && replacing != path) {
            replacing = path;
            status = typed + " exists: save again to replace it";
            draw();
            return;
        }
        answer = ChosenFile{ChosenFile::chosen, path};
    }

    // Any index may be passed; it is clamped to the list. Then top moves just enough to show the
    // row: with 14 rows and top 0, selecting 20 sets top to 7, making it the last row shown.
    void select(int index) {
        if (entries.empty()) return;
        selected = std::clamp(index, 0, (int)entries.size() - 1);
        if (selected < top) top = selected;
        if (selected >= top + kVisibleRows) top = selected - kVisibleRows + 1;
        // Selecting a file, by key or click, overwrites the typed name with the file's; selecting
        // a folder keeps it.
        if (saving() && !entries[(size_t)selected].folder) typed = entries[(size_t)selected].name;
        replacing.clear();
        draw();
    }

    void onKey(const XKeyEvent& key) {
        char text[16] = {};
        KeySym symbol = 0;
        const int length =
            XLookupString(const_cast<XKeyEvent*>(&key), text, sizeof text - 1, &symbol, nullptr);
        switch (symbol) {
            case XK_Escape:
                cancel();
                return;
            case XK_Return:
            case XK_KP_Enter:
                activate();
                return;
            case XK_Up:
                select(selected - 1);
                return;
            case XK_Down:
                select(selected + 1);
                return;
            case XK_Page_Up:
                select(selected - kVisibleRows);
                return;
            case XK_Page_Down:
                select(selected + kVisibleRows);
                return;
            case XK_Left:
                goUp();
                return;
            case XK_Right:
                // selected is -1 exactly when entries is empty, so no upper check is needed.
                // pathOf makes a new string, which stays valid while enter replaces entries.
                if (selected >= 0 && entries[(size_t)selected].folder)
                    enter(pathOf(entries[(size_t)selected].name));
                return;
            case XK_BackSpace:
                if (saving() && !typed.empty()) {
                    typed.pop_back();
                    replacing.clear();
                    draw();
                } else {
                    goUp();
                }
                return;
            default:
                break;
        }
        // Printable characters type the name when saving.
        if (!saving() || length <= 0) return;
        for (int i = 0; i < length; ++i) {
            const unsigned char c = (unsigned char)text[i];
            // Control characters such as Tab and delete are dropped, as is input beyond the length
            // limit. The unsigned type keeps bytes above 0x7F from looking negative and being
            // dropped too.
            if (c >= 0x20 && c != 0x7F && typed.size() < kMaxTypedName) typed += (char)c;
        }
        replacing.clear();
        draw();
    }

    void onClick(const XButtonEvent& click) {
        const CPoint at(click.x, click.y);
        // X reports the wheel as buttons 4 and 5. With 20 entries and 14 rows, top stops at 6; a
        // shorter list stays at 0. The selection does not move and may scroll out of sight until
        // the next key selects.
        if (click.button == Button4 || click.button == Button5) {
            const int step = click.button == Button4 ? -3 : 3;
            top = std::clamp(top + step, 0, std::max(0, (int)entries.size() - kVisibleRows));
            draw();
            return;
        }
        if (click.button != Button1) return;
        if (kUpButton.pointInside(at)) {
            goUp();
        } else if (kHomeButton.pointInside(at)) {
            enter(homeFolder());
        } else if (kCancelButton.pointInside(at)) {
            cancel();
        } else if (kChooseButton.pointInside(at)) {
            activate();
        } else if (kFilterText.pointInside(at) && request.filters.size() > 1) {
            // A click on the filter shows the next one (all files).
            filter = (filter + 1) % request.filters.size();
            enter(folder);
        } else if (kList.pointInside(at)) {
            // The offset into the list divided by the row height, cut to a whole number: a click
            // at 65 gives 35 / 16, row 2 below top. Space under the last entry is ignored.
            const int index = top + (int)((at.v - kList.top) / kRowHeight);
            if (index >= (int)entries.size()) return;
            // Has to be worked out before select changes selected. Times are the server's, in
            // milliseconds.
            const bool again = index == selected && click.time - lastClick < kDoubleClickMs;
            lastClick = click.time;
            select(index);
            // select has just cleared replacing, so double-clicking an existing file when saving
            // brings up the question but cannot confirm it; Enter or the Save button does.
            if (again) activate();
        }
    }

    static void drawButton(CDrawContext& context, const CRect& area, const char* label) {
        context.setFillColor(kButton);
        context.fillRect(area);
        context.setFontColor(kText);
        context.drawString(label, area, false, kCenterText);
    }

    // Repaints everything into pixels and then copies it to the window in one go, so each change
    // of state can simply call it.
    void draw() {
        if (!shown) return;
        CDrawContext context(&pixels);
        context.setFont(kNormalFontSmall);
        context.setFillColor(kBack);
        context.fillRect(CRect(0, 0, kWidth, kHeight));
        drawButton(context, kUpButton, "Up");
        drawButton(context, kHomeButton, "Home");
        // The end of a long folder path is the part that tells.
        std::string shownFolder = folder;
        // Each pass drops four characters and puts three dots in front, so the text gets one
        // shorter: "/home/ann" becomes "...e/ann", then ".../ann". The size check ends the loop
        // even if nothing fits.
        while (shownFolder.size() > 4 &&
               CDrawContext::getStringWidth(shownFolder.c_str()) > kFolderText.width() - 8)
            shownFolder = "..." + shownFolder.substr(4);
        context.setFontColor(kText);
        context.drawString(shownFolder.c_str(), CRect(kFolderText).inset(4, 0), false, kLeftText);

        context.setFillColor(kField);
        context.fillRect(kList);
        for (int row = 0; row < kVisibleRows && top + row < (int)entries.size(); ++row) {
            const Entry& entry = entries[(size_t)(top + row)];
            const CCoord y = kList.top + row * kRowHeight;
            const CRect line(kList.left, y, kList.right, y + kRowHeight);
            const bool hot = top + row == selected;
            if (hot) {
                context.setFillColor(kSelected);
                context.fillRect(line);
            }
            context.setFontColor(hot ? kSelectedText : kText);
            const std::string label = entry.folder ? entry.name + "/" : entry.name;
            context.drawString(label.c_str(), CRect(line).inset(6, 0), false, kLeftText);
        }
        if (entries.empty()) {
            context.setFontColor(kDim);
            context.drawString("(no folders or matching files)", kList, false, kCenterText);
        }

        if (saving()) {
            context.setFontColor(kText);
            context.drawString(
                "Name:", CRect(6, kNameField.top, kNameField.left, kNameField.bottom), false,
                kLeftText);
            context.setFillColor(kField);
            context.fillRect(kNameField);
            const std::string withCursor = typed + "_";
            context.drawString(withCursor.c_str(), CRect(kNameField).inset(4, 0), false, kLeftText);
        }
        if (!status.empty()) {
            // When saving, the line sits just above the name field, from 256 to 272; otherwise it
            // takes the unused place of that field, from 276 to 292.
            const CCoord bottom = saving() ? kNameField.top - 2 : kHeight - 38;
            context.setFontColor(kSelected);
            context.drawString(status.c_str(), CRect(6, bottom - 16, kWidth - 6, bottom), false,
                               kLeftText);
        }
        const std::string filterText =
            request.filters.empty()
                ? std::string("All files")
                : std::string(
                      request.filters[std::min(filter, request.filters.size() - 1)].description);
        context.setFontColor(kDim);
        context.drawString(filterText.c_str(), kFilterText, false, kLeftText);
        drawButton(context, kCancelButton, "Cancel");
        drawButton(context, kChooseButton, saving() ? "Save" : "Open");

        // Nests inside the trap of the constructor or of pumpEvents. XFlush does not wait for
        // replies, so an error of this copy may arrive later, during a pump, which has its own
        // trap.
        x11::ErrorTrap trap;
        if (window && image) image->put(window, gc, pixels, pixels.bounds());
        XFlush(display);
    }

    FileDialogRequest request;
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
    GC gc = nullptr;
    std::unique_ptr<X11Image> image;
    PixelSurface pixels;
    bool shown = false;

    std::string folder;
    std::vector<Entry> entries;
    // Index into entries, or -1 when the list is empty.
    int selected = -1;
    int top = 0;  // the first entry shown
    size_t filter = 0;
    std::string typed;      // the file name typed for saving
    std::string status;     // a line telling what went wrong
    std::string replacing;  // the existing file a second save replaces
    Time lastClick = 0;
    std::optional<ChosenFile> answer;
};

}  // namespace

std::unique_ptr<FileDialog> openToolkitFileDialog(const FileDialogRequest& request) {
    auto dialog = std::make_unique<ToolkitFileDialog>(request);
    // Returning null destroys the dialog, and its destructor gives back the connection and
    // whatever was created.
    if (!dialog->isShown()) return nullptr;
    return dialog;
}
