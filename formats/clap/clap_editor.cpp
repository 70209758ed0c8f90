/*
 * Connects a CLAP host's window, timer and descriptor callbacks to one ClapEditor, and carries the
 * editor's edits back to the host. The host enters through the records that editorExtensionRecord
 * answers, and callbacks that need an editor find it with glueOf. A window needs create first and
 * then setParent, which also registers the refresh timer and, off Windows, the X descriptor; both
 * lead to the view's idle. Whenever an open window is closed or rebuilt, its host registrations
 * are withdrawn first.
 */
#include "formats/clap/clap_editor.h"

#include <cstring>

#include "engine/parameter_table.h"
#include "formats/clap/clap_effect.h"
#ifndef _WIN32
#include "gui/platform/x11/x11_connection.h"
#endif

namespace clapface {

namespace {

// The refresh of the curve and of controls changed from elsewhere.
constexpr uint32_t kRefreshPeriodMs = 30;

// Null when the plugin has no effect behind it or the effect has no editor; the callbacks then
// answer false or do nothing.
ClapEditor* glueOf(const clap::Plugin* plugin) {
    ClapEffect* effect = ClapEffect::from(plugin);
    return effect ? effect->editorGlue() : nullptr;
}

bool guiIsApiSupported(const clap::Plugin* /*plugin*/, const char* api, bool isFloating) {
    return api && !isFloating && std::strcmp(api, editorWindowApi()) == 0;
}

bool guiGetPreferredApi(const clap::Plugin* /*plugin*/, const char** api, bool* isFloating) {
    if (!api || !isFloating) return false;
    *api = editorWindowApi();
    *isFloating = false;
    return true;
}

bool guiCreate(const clap::Plugin* plugin, const char* api, bool isFloating) {
    ClapEditor* glue = glueOf(plugin);
    return glue && glue->create(api, isFloating);
}

void guiDestroy(const clap::Plugin* plugin) {
    if (ClapEditor* glue = glueOf(plugin)) glue->destroy();
}

bool guiSetScale(const clap::Plugin* plugin, double scale) {
    ClapEditor* glue = glueOf(plugin);
    return glue && glue->setScale(scale);
}

bool guiGetSize(const clap::Plugin* plugin, uint32_t* width, uint32_t* height) {
    const ClapEditor* glue = glueOf(plugin);
    return glue && glue->getSize(width, height);
}

bool guiCanResize(const clap::Plugin* /*plugin*/) {
    return false;
}

bool guiGetResizeHints(const clap::Plugin* /*plugin*/, clap::GuiResizeHints* /*hints*/) {
    return false;
}

// The face has one size: any other is answered with it.
bool guiAdjustSize(const clap::Plugin* plugin, uint32_t* width, uint32_t* height) {
    // The incoming size is overwritten without being read, so a wish for 800 × 600 comes back as
    // the view's own size.
    const ClapEditor* glue = glueOf(plugin);
    return glue && glue->getSize(width, height);
}

// Succeeds only for the size the view already has, and changes nothing either way.
bool guiSetSize(const clap::Plugin* plugin, uint32_t width, uint32_t height) {
    const ClapEditor* glue = glueOf(plugin);
    uint32_t ownWidth = 0;
    uint32_t ownHeight = 0;
    return glue && glue->getSize(&ownWidth, &ownHeight) && width == ownWidth && height == ownHeight;
}

bool guiSetParent(const clap::Plugin* plugin, const clap::Window* window) {
    ClapEditor* glue = glueOf(plugin);
    return glue && glue->setParent(window);
}

bool guiSetTransient(const clap::Plugin* /*plugin*/, const clap::Window* /*window*/) {
    return false;  // embedded only
}

void guiSuggestTitle(const clap::Plugin* /*plugin*/, const char* /*title*/) {}

// The window lives inside the host's; showing and hiding it is the host's.
bool guiShow(const clap::Plugin* plugin) {
    // True from create until destroy, even before a parent is set, because no window is touched
    // here.
    const ClapEditor* glue = glueOf(plugin);
    return glue && glue->isCreated();
}

bool guiHide(const clap::Plugin* plugin) {
    const ClapEditor* glue = glueOf(plugin);
    return glue && glue->isCreated();
}

// The entries are matched by position, so their order must follow the fields of clap::PluginGui.
constexpr clap::PluginGui kGui{
    guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
    guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
    guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide,
};

void timerFired(const clap::Plugin* plugin, clap::Id timerId) {
    if (ClapEditor* glue = glueOf(plugin)) glue->onTimer(timerId);
}

constexpr clap::PluginTimerSupport kTimerSupport{timerFired};

void fdReady(const clap::Plugin* plugin, int fd, uint32_t /*flags*/) {
    if (ClapEditor* glue = glueOf(plugin)) glue->onFd(fd);
}

constexpr clap::PluginPosixFdSupport kPosixFdSupport{fdReady};

}  // namespace

const char* editorWindowApi() {
#ifdef _WIN32
    return clap::kWindowApiWin32;
#else
    return clap::kWindowApiX11;
#endif
}

// The id must not be null, since strcmp reads it at once. The records are constants of static
// lifetime, so the host may keep the pointers.
const void* editorExtensionRecord(const char* id) {
    if (std::strcmp(id, clap::kExtGui) == 0) return &kGui;
    if (std::strcmp(id, clap::kExtTimerSupport) == 0) return &kTimerSupport;
#ifndef _WIN32
    if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) return &kPosixFdSupport;
#endif
    return nullptr;
}

// The view receives *this before created, timerId and watchedFd are initialised, as they are
// declared after it; its constructor must not call anything that uses them.
ClapEditor::ClapEditor(ClapEffect& owner)
    : EngineController(owner.engine()), effect(owner), view(std::make_unique<MxEditor>(*this)) {}

// Covers a host that never called destroy. The effect must still be able to answer hostExtension
// and host at this point.
ClapEditor::~ClapEditor() {
    destroy();
}

// Opens no window, only permits setParent. A second call is refused until destroy has run.
bool ClapEditor::create(const char* api, bool isFloating) {
    if (created || !guiIsApiSupported(nullptr, api, isFloating)) return false;
    created = true;
    return true;
}

void ClapEditor::destroy() {
    if (!created) return;
    stopHostLoop();
    view->close();
    created = false;
}

// The host's content scale: 1, 1.5 and 2 are drawn with artwork made for
// them; any other is refused and the editor keeps its scale. An open window
// is rebuilt at the new size (its X connection may be a new one, so the
// host's loop watches it afresh) and the host is asked to resize its own.
bool ClapEditor::setScale(double scale) {
    const bool open = view->isOpen();
    if (open) stopHostLoop();
    const bool accepted = view->setScaleFactor(scale);
    // Restarted after a refusal too, because the loop was stopped before the answer was known:
    // with scale 1.25 an open window keeps its size, gets its timer back, and the host sees false.
    if (open) startHostLoop();
    if (!accepted) return false;
    const auto* gui = static_cast<const clap::HostGui*>(effect.hostExtension(clap::kExtGui));
    // Without an open window there is nothing to resize; the host reads the new size through
    // getSize. Its answer to the request does not alter the result.
    if (open && gui && gui->requestResize)
        gui->requestResize(effect.host(), (uint32_t)view->width(), (uint32_t)view->height());
    return true;
}

bool ClapEditor::getSize(uint32_t* width, uint32_t* height) const {
    if (!width || !height) return false;
    *width = (uint32_t)view->width();
    *height = (uint32_t)view->height();
    return true;
}

bool ClapEditor::setParent(const clap::Window* window) {
    // The api name must match before the window's handle is read, as it tells which kind of handle
    // the host filled in.
    if (!created || !window || !window->api || std::strcmp(window->api, editorWindowApi()) != 0)
        return false;
    // A second parent replaces the first window.
    if (view->isOpen()) {
        stopHostLoop();
        view->close();
    }
#ifdef _WIN32
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>((uintptr_t)window->x11);
#endif
    // If opening fails, a previous window is already closed and the host loop stays stopped.
    if (!parent || !view->open(parent)) return false;
    startHostLoop();
    return true;
}

void ClapEditor::startHostLoop() {
    const auto* timers =
        static_cast<const clap::HostTimerSupport*>(effect.hostExtension(clap::kExtTimerSupport));
    // The check on timerId keeps a repeated start from registering a second timer whose id would
    // overwrite the first.
    if (timers && timers->registerTimer && timerId == clap::kInvalidId) {
        clap::Id id = clap::kInvalidId;
        if (timers->registerTimer(effect.host(), kRefreshPeriodMs, &id)) timerId = id;
    }
#ifndef _WIN32
    const auto* fds = static_cast<const clap::HostPosixFdSupport*>(
        effect.hostExtension(clap::kExtPosixFdSupport));
    const int fd = x11::connectionFileDescriptor();
    // Registration comes last in the condition, so watchedFd changes only when the host accepted.
    // Descriptor 0 is valid, hence −1 for none.
    if (fds && fds->registerFd && fd >= 0 && watchedFd < 0 &&
        fds->registerFd(effect.host(), fd, clap::kPosixFdRead | clap::kPosixFdError))
        watchedFd = fd;
#endif
}

void ClapEditor::stopHostLoop() {
    const auto* timers =
        static_cast<const clap::HostTimerSupport*>(effect.hostExtension(clap::kExtTimerSupport));
    if (timerId != clap::kInvalidId && timers && timers->unregisterTimer)
        timers->unregisterTimer(effect.host(), timerId);
    // Forgotten even where the host could not unregister, so the next start registers afresh and a
    // late callback with the old id fails the comparison in onTimer.
    timerId = clap::kInvalidId;
    const auto* fds = static_cast<const clap::HostPosixFdSupport*>(
        effect.hostExtension(clap::kExtPosixFdSupport));
    if (watchedFd >= 0 && fds && fds->unregisterFd) fds->unregisterFd(effect.host(), watchedFd);
    watchedFd = -1;
}

void ClapEditor::onTimer(clap::Id id) {
    if (id == timerId && view->isOpen()) view->idle();
}

void ClapEditor::onFd(int fd) {
    if (fd == watchedFd && view->isOpen()) view->idle();
}

// Can run on any thread, so only the index is handed on and no host call belongs here.
void ClapEditor::parameterStored(int index) {
    view->setParameter(index);
}

// The engine takes the value before the effect is marked dirty, so state read because of that mark
// already holds the edit.
void ClapEditor::setParameterFromEditor(int index, float value) {
    EngineController::setParameterFromEditor(index, value);
    effect.markDirty();
}

void ClapEditor::beginGesture(int index) {
    effect.queueGesture(clap::kEventParamGestureBegin, index);
}

void ClapEditor::endGesture(int index) {
    effect.queueGesture(clap::kEventParamGestureEnd, index);
}

// Accepts 0 to 99; anything else returns before the engine or the dirty mark is touched.
void ClapEditor::selectProgram(int program) {
    if (program < 0 || program >= kProgramCount) return;
    EngineController::selectProgram(program);
    effect.markDirty();
}

void ClapEditor::programsChanged() {
    effect.rescanValues();
    effect.markDirty();
}

PresetFileResult ClapEditor::runPresetFileCommand(PresetFileCommand command, FileChooser& chooser) {
    // Saving, or a load that did not end in done, leaves the effect unmarked.
    const PresetFileResult result = EngineController::runPresetFileCommand(command, chooser);
    const bool loaded =
        command == PresetFileCommand::loadProgram || command == PresetFileCommand::loadBank;
    // The loaded values reached the host one by one through the engine's
    // listener; names and texts are read again.
    if (loaded && result == PresetFileResult::done) programsChanged();
    return result;
}

}  // namespace clapface
