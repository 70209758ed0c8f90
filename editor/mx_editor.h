// The plug-in's editor: the 778 × 167 face with four knobs, three pop-up
// menus, two value displays, two pairs of type arrows, two on/off buttons,
// seven momentary buttons and the frequency-response view.
//
// It draws at a content scale of 1, 1.5 or 2 (setScaleFactor): the controls
// keep their 1x layout in face units, the window has the face's size at the
// scale, and the artwork and the font are those made for it.
//
// A format's editor glue creates it once, with the effect, and deletes it
// with the effect; the host opens and closes the window any number of times
// in between, and the controls exist only while it is open. The editor keeps
// no value of its own: a control writes to the effect through its
// EffectController, and the effect's change comes back to the controls
// through setParameter.
//
// Threads: open, close, idle and valueChanged run on the host's
// user-interface thread. setParameter may come from the audio thread (MIDI):
// it only stores control values and raises dirty flags, through a gate that
// close shuts before it deletes the controls.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/c_scope.h"
#include "editor/controls_gate.h"
#include "editor/effect_controller.h"
#include "gui/content_scale.h"
#include "gui/frame_owner.h"
#include "gui/vstgui.h"

class FileChooser;
class FileDialog;
class FileDialogs;
struct ChosenFile;

class MxEditor : public CControlListener, public FrameOwner {
public:
    explicit MxEditor(EffectController& controller);
    ~MxEditor() override;
    MxEditor(const MxEditor&) = delete;
    MxEditor& operator=(const MxEditor&) = delete;

    // The window's size in pixels: the face's at the scale (778 x 167 at 1,
    // 1167 x 251 at 1.5 with halves rounded up, 1556 x 334 at 2).
    int width() const;
    int height() const;

    // Draws at factor 1, 1.5 or 2 from the next opening on; while open, the
    // window is rebuilt at the new size in the same parent, its controls
    // showing the same values. Any other factor is refused (false), as is a
    // factor whose artwork is missing or whose window cannot be made (the
    // editor then stays at its scale, open as it was); the scale is
    // unchanged then. User-interface thread.
    bool setScaleFactor(double factor);
    double scaleFactor() const { return scale.factor(); }

    // Builds the frame in systemWindow (an HWND, an X11 window id, or null
    // for a frame in memory only) and every control from the effect's
    // current values. Answers false, with the editor left closed, when no
    // window can be made in systemWindow.
    bool open(void* systemWindow);
    // Deletes the frame with every control in it.
    void close();
    bool isOpen() const { return frame != nullptr; }
    CFrame* getFrame() const { return frame; }
    // Recomputes the response curve and redraws the scope, rewrites the
    // program names and selects the current program, then lets the frame
    // redraw what is marked.
    void idle();
    // The effect stored parameter index: the bound control shows the stored
    // value (read back). Any thread.
    void setParameter(int index);
    // Turns the wheel over the view under the mouse; false when nothing took it.
    bool onWheel(float distance);

    // A control was operated (user-interface thread).
    void valueChanged(CDrawContext* context, CControl* control) override;

    // The frame's requests: a control's gesture and idle while dragging.
    void beginEdit(long tag) override;
    void endEdit(long tag) override;
    void doIdleStuff() override;

    // The preset-file commands of the four file buttons: false when the user
    // cancelled the dialog, true otherwise (also when the file could not be
    // written or read). Where the dialogs answer later (Linux), the command
    // shows its dialog and answers true; the file is written or read in the
    // idle call that finds the dialog answered. While a dialog is open, a
    // further command does nothing (and answers false). A file refused or not
    // written, or no dialog at all, is told over the response view for a few
    // seconds.
    bool saveProgramFile();
    bool saveBankFile();
    bool loadProgramFile();
    bool loadBankFile();
    // Sets the program menu's entries to the names of the 100 programs.
    void refreshProgramNames();

    // What the logo button calls with the web page address; openWebPage
    // unless replaced (tests).
    using WebPageOpener = void (*)(const char* address);
    void setWebPageOpener(WebPageOpener opener) { pageOpener = opener; }
    // The dialogs the file buttons show: the system's unless replaced by a
    // chooser that outlives its use here (tests); null restores the system's.
    void setFileChooser(FileChooser* chooser) { chooserOverride = chooser; }
    // The dialogs that answer later: the system's unless replaced (tests; a
    // replaced FileChooser comes first); null restores the system's.
    void setFileDialogs(FileDialogs* dialogs) { dialogsOverride = dialogs; }
    // Whether a file dialog is open now. Closing the editor cancels it.
    bool fileDialogIsOpen() const { return openDialog != nullptr; }
    // What the editor tells the user now ("" when nothing), and for how long
    // a message stays (tests shorten it).
    std::string currentMessage();
    void setMessageDuration(std::chrono::milliseconds duration) { messageDuration = duration; }

    // Set by the first buildControls and never cleared.
    std::atomic<int32_t> controlsBuilt{0};
    // The controls, owned by the frame: valid from buildControls to close,
    // null while the window is closed.
    CKnob* cutoffKnob = nullptr;
    CKnob* resoKnob = nullptr;
    CKnob* driveKnob = nullptr;
    CKnob* mixKnob = nullptr;
    COptionMenu* filterTypeMenu = nullptr;
    COptionMenu* distTypeMenu = nullptr;
    COptionMenu* programMenu = nullptr;
    CParamDisplay* cutoffDisplay = nullptr;
    CParamDisplay* resoDisplay = nullptr;
    CRockerSwitch* filterTypeRocker = nullptr;
    CRockerSwitch* distTypeRocker = nullptr;
    COnOffButton* bypassButton = nullptr;
    COnOffButton* routingButton = nullptr;
    CKickButton* logoButton = nullptr;
    CKickButton* programLoadButton = nullptr;
    CKickButton* programSaveButton = nullptr;
    CKickButton* bankLoadButton = nullptr;
    CKickButton* bankSaveButton = nullptr;
    CKickButton* programUpButton = nullptr;
    CKickButton* programDownButton = nullptr;
    CScope* scope = nullptr;
    // The face, resource 128: owned from the constructor to the destructor.
    CBitmap* background = nullptr;
    // Resources 129 … 132, loaded for each opening; the controls that use
    // them hold the references once buildControls is done.
    CBitmap* smallHandle = nullptr;
    CBitmap* largeHandle = nullptr;
    CBitmap* rockerBitmap = nullptr;
    CBitmap* switchBitmap = nullptr;

private:
    bool controlsUsable() const { return controlsBuilt.load(std::memory_order_relaxed) && frame; }
    void buildControls();
    // What idle shows of the effect: the response curve and the programs.
    void refreshControls();
    void addKnob(CKnob*& knob, const CRect& size, long tag, CBitmap* handle);
    COptionMenu* addMenu(const CRect& size, long tag, const CColor& color, long itemsPerColumn);
    CParamDisplay* addDisplay(const CRect& size, const CColor& color, float value,
                              CParamDisplay::StringConvert convert);
    CRockerSwitch* addRocker(const CPoint& at, long tag);
    COnOffButton* addOnOff(const CPoint& at, long tag);
    CKickButton* addKick(const CRect& size, long tag);
    void forgetControls();
    // The arrows of a type menu: steps parameter index through menu's entries.
    void typeStep(int index, const COptionMenu* menu, float arrow);
    void stepProgram(int offset);
    FileChooser& fileChooser();
    FileDialogs* fileDialogs();
    // Runs a file command at once (a FileChooser) or shows its dialog (FileDialogs).
    bool runFileCommand(PresetFileCommand command);
    // What the idle call does while a dialog is open: when it has answered,
    // the command runs with the chosen file.
    void pollFileDialog();
    void finishFileCommand(PresetFileCommand command, const ChosenFile& file,
                           PresetFileResult result);
    void showMessage(std::string text);
    // Takes the window down (the dialog stays: a rescale reopens at once).
    void closeWindow();

    EffectController& effect;
    CFrame* frame = nullptr;   // the window's content, while it is open
    void* openedIn = nullptr;  // the host's window of the last open
    ContentScale scale;        // of the face, the bitmaps and the frame
    ControlsGate gate;         // open while the controls may be used from any thread
    WebPageOpener pageOpener;
    FileChooser* chooserOverride = nullptr;
    std::unique_ptr<FileChooser> systemChooser;
    FileDialogs* dialogsOverride = nullptr;
    std::unique_ptr<FileDialogs> systemDialogs;
    bool systemDialogsMade = false;
    std::unique_ptr<FileDialog> openDialog;  // the file dialog on the screen
    PresetFileCommand dialogCommand = PresetFileCommand::loadProgram;  // what it is for
    std::string messageText;
    std::chrono::steady_clock::time_point messageEnd;
    std::chrono::milliseconds messageDuration{4000};
};
