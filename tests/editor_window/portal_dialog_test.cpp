// The editor's file dialogs through the desktop's file chooser portal,
// against a stand-in portal on a private session bus (started by the
// driving script): the request carries the dialog's title, filters and
// folder; the file of the answer is loaded or saved; a cancelled answer and
// no answer change nothing, and closing the editor with the request open
// closes the portal's request. Without a portal on the bus (and no other
// dialog) the editor says that no dialog could be shown. Exit code 0 when
// all of it worked.
//
//   vornak_portal_dialog_test <artefact directory>
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/mx_editor.h"
#include "engine/preset_codec.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/headless_window.h"
#include "tests/support/check_list.h"

namespace fs = std::filesystem;

namespace {

// What the stand-in saw of one request.
struct PortalRequest {
    std::string method;  // OpenFile or SaveFile
    std::string title;
    std::vector<std::string> filters;  // "description|pattern" each
    // Same text form as an entry of filters; stays empty when the call carried no such option.
    std::string currentFilter;
    std::string folder;
    // The caller's handle_token, which becomes the last part of handle.
    std::string token;
    std::string sender;
    // respond() emits its signal from this path, and a later Close call is matched against it.
    std::string handle;  // the request object it answered
};

// Flattens one filter structure, a description followed by an array of (kind, pattern) pairs, into
// a single string that the checks can compare. Each pair adds "|kind:pattern", so "All files(*.*)"
// with the pair (0, "*") becomes "All files(*.*)|0:*". The caller's iterator is not advanced; it
// has to step on itself.
std::string readFilter(DBusMessageIter* filter) {
    DBusMessageIter parts, patterns, pattern;
    dbus_message_iter_recurse(filter, &parts);
    const char* description = "";
    dbus_message_iter_get_basic(&parts, &description);
    dbus_message_iter_next(&parts);
    dbus_message_iter_recurse(&parts, &patterns);
    std::string text = description;
    while (dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT) {
        dbus_message_iter_recurse(&patterns, &pattern);
        // Starts at something other than the 0 the checks expect, so a kind that was never filled
        // in would show in the text.
        dbus_uint32_t kind = 9;
        const char* glob = "";
        dbus_message_iter_get_basic(&pattern, &kind);
        dbus_message_iter_next(&pattern);
        dbus_message_iter_get_basic(&pattern, &glob);
        text += '|';
        text += std::to_string(kind);
        text += ':';
        text += glob;
        dbus_message_iter_next(&patterns);
    }
    return text;
}

// The org.freedesktop.portal.Desktop name on the bus, answering the
// FileChooser calls with a request object and, when told, its Response.
class StandInPortal {
public:
    // Without a session bus the connection stays null, and when the name already has an owner
    // owned stays false. Neither case is reported here: callers must ask ready() before using
    // anything else, since the other methods use bus unchecked.
    StandInPortal() {
        DBusError error;
        dbus_error_init(&error);
        // A private connection belongs to this object alone, apart from any shared one the
        // editor's side may use in the same process. That is also why the destructor has to close
        // it before dropping the reference.
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        if (bus) {
            // libdbus by default ends the process when a bus connection obtained this way is lost;
            // the test should go on to its own exit code.
            dbus_connection_set_exit_on_disconnect(bus, FALSE);
            // Without queueing, a name that is already taken gives a different reply at once
            // instead of a place in line, so only real ownership counts as ready.
            owned = dbus_bus_request_name(bus, "org.freedesktop.portal.Desktop",
                                          DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                          &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        }
        dbus_error_free(&error);
    }
    ~StandInPortal() {
        if (!bus) return;
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    bool ready() const { return bus && owned; }

    // Gives up the name but keeps the connection, so serve() can still be called afterwards while
    // new calls to the portal's name no longer reach this object.
    void leave() {
        DBusError error;
        dbus_error_init(&error);
        dbus_bus_release_name(bus, "org.freedesktop.portal.Desktop", &error);
        dbus_error_free(&error);
    }

    // Handles what has come in, without waiting.
    void serve() {
        // A timeout of 0 moves only the bytes that are ready. Editor and portal share one thread,
        // so blocking here would stop the editor from sending what is being waited for.
        dbus_connection_read_write(bus, 0);
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser",
                                            "OpenFile") ||
                dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser",
                                            "SaveFile"))
                answerCall(message);
            else if (dbus_message_is_method_call(message, "org.freedesktop.portal.Request",
                                                 "Close"))
                closed.push_back(dbus_message_get_path(message));
            // Popping hands over the reference, so every message is released here, including those
            // that match no branch. Whatever must outlive this point has to be copied, as
            // answerCall() does into its strings.
            dbus_message_unref(message);
        }
        dbus_connection_flush(bus);
    }

    // The Response signal of the last request: response 0 with uri, or 1.
    void respond(dbus_uint32_t response, const std::string& uri) {
        // Uses the newest request, so at least one must have been recorded. It does not look at
        // closed, which lets the test send an answer to a request the editor has already given up.
        DBusMessage* signal = dbus_message_new_signal(requests.back().handle.c_str(),
                                                      "org.freedesktop.portal.Request", "Response");
        DBusMessageIter arguments, results, entry, value, uris;
        dbus_message_iter_init_append(signal, &arguments);
        dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &response);
        // The results dictionary is part of the signal's signature, so it is opened and closed
        // even when there is no uri to put in it. Containers nest as array, entry, variant, string
        // array, and must be closed in the reverse order.
        dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &results);
        if (!uri.empty()) {
            const char* key = "uris";
            const char* text = uri.c_str();
            dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
            dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &value);
            dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "s", &uris);
            dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &text);
            dbus_message_iter_close_container(&value, &uris);
            dbus_message_iter_close_container(&entry, &value);
            dbus_message_iter_close_container(&results, &entry);
        }
        dbus_message_iter_close_container(&arguments, &results);
        // Sending queues the message under a reference of its own, so ours is dropped right after;
        // the flush then pushes it out without waiting for the next serve().
        dbus_connection_send(bus, signal, nullptr);
        dbus_message_unref(signal);
        dbus_connection_flush(bus);
    }

    std::vector<PortalRequest> requests;
    std::vector<std::string> closed;  // the request objects told to close

private:
    // Walks the arguments in their fixed order (parent window, title, options), records what the
    // checks need, then replies with the request's object path. The reply only says that the
    // request exists; the user's choice comes later through respond(). Options with other names
    // are skipped.
    void answerCall(DBusMessage* call) {
        PortalRequest seen;
        seen.method = dbus_message_get_member(call);
        seen.sender = dbus_message_get_sender(call);
        DBusMessageIter arguments, options, entry, value;
        dbus_message_iter_init(call, &arguments);
        dbus_message_iter_next(&arguments);  // the parent window
        const char* title = "";
        dbus_message_iter_get_basic(&arguments, &title);
        seen.title = title;
        dbus_message_iter_next(&arguments);
        dbus_message_iter_recurse(&arguments, &options);
        while (dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY) {
            dbus_message_iter_recurse(&options, &entry);
            const char* key = "";
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            dbus_message_iter_recurse(&entry, &value);
            const std::string name = key;
            if (name == "handle_token") {
                const char* token = "";
                dbus_message_iter_get_basic(&value, &token);
                seen.token = token;
            } else if (name == "filters") {
                DBusMessageIter list;
                dbus_message_iter_recurse(&value, &list);
                while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRUCT) {
                    seen.filters.push_back(readFilter(&list));
                    dbus_message_iter_next(&list);
                }
            } else if (name == "current_filter") {
                seen.currentFilter = readFilter(&value);
            } else if (name == "current_folder") {
                DBusMessageIter bytes;
                dbus_message_iter_recurse(&value, &bytes);
                const char* data = nullptr;
                int length = 0;
                dbus_message_iter_get_fixed_array(&bytes, &data, &length);
                // The folder arrives as a byte array ending in a zero byte, which is left out:
                // "/tmp" comes as 5 bytes and 4 are kept.
                if (data && length > 0) seen.folder.assign(data, (size_t)length - 1);
            }
            dbus_message_iter_next(&options);
        }
        // The unique name without its ':', dots made underscores.
        std::string sender;
        // Starts at 1 to skip the colon: ":1.42" becomes "1_42", since an object path allows
        // neither colons nor dots.
        for (size_t i = 1; i < seen.sender.size(); ++i)
            sender.push_back(seen.sender[i] == '.' ? '_' : seen.sender[i]);
        // The path follows from the caller's bus name and token alone, so a client can work it out
        // and listen for the Response before its call is answered.
        seen.handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + seen.token;
        DBusMessage* reply = dbus_message_new_method_return(call);
        const char* handle = seen.handle.c_str();
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
        dbus_connection_send(bus, reply, nullptr);
        dbus_message_unref(reply);
        // Recorded last, so once waitForRequests() sees the new count the entry is complete and
        // its reply has been sent.
        requests.push_back(seen);
    }

    DBusConnection* bus = nullptr;
    bool owned = false;
};

MxEditor& editorOf(MxAudio& audio) {
    return static_cast<AEffGUIEditor*>(audio.getEditor())->editor();
}

// The host's loop for a number of 5 ms steps, the portal answering meanwhile.
void idleSteps(MxEditor& editor, StandInPortal& portal, int steps) {
    // The editor runs first, so a call it sends can be answered in the same step. With both on one
    // thread, an idle() that waited for the portal's reply would hold up the very code that gives
    // it.
    for (int i = 0; i < steps; ++i) {
        editor.idle();
        portal.serve();
        usleep(5000);
    }
}

// Until the portal has count requests (at most a few seconds).
bool waitForRequests(MxEditor& editor, StandInPortal& portal, size_t count) {
    // count is the total since the start, not the number of new requests, so each dialog in main
    // waits for one more than the last. 600 steps of 5 ms give up after about 3 seconds.
    for (int i = 0; i < 600 && portal.requests.size() < count; ++i) idleSteps(editor, portal, 1);
    return portal.requests.size() >= count;
}

// Clicks the middle of the button as a user would. The button's rectangle is in face units and the
// click in window pixels; they agree because this test leaves the editor at scale 1.
void press(MxEditor& editor, CKickButton* button) {
    HeadlessWindow* window = headlessWindowOf(editor.getFrame());
    const CRect r = button->getViewSize();
    window->click(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    StandInPortal portal;
    if (!portal.ready()) {
        std::printf("skipped: no private session bus\n");
        // A code of its own, so the driving script can tell a skipped run from one that passed or
        // failed.
        return 77;
    }
    CheckList check;
    // Made absolute because the path is used both as HOME and inside file URIs, where a relative
    // one would not name the same place.
    const fs::path home = fs::absolute(fs::path(dir) / "portal-home");
    fs::remove_all(home);
    fs::create_directories(home);
    // Set before any dialog is opened, since the request's folder is later compared with it. It
    // also keeps the test out of the real home folder.
    setenv("HOME", home.c_str(), 1);
    {
        // A second instance writes the file to be loaded. Its Reso of 0.75 differs from the 0.3
        // set below, so a changed parameter shows that the file was read, and an unchanged one
        // that it was not.
        auto other = std::make_unique<MxAudio>(nullptr);
        other->setProgramName(const_cast<char*>("Through the portal"));
        other->setParameter(kParamReso, 0.75f);
        std::vector<uint8_t> image(kProgramFileSize);
        encodeProgram(other->engine(), image);
        std::ofstream(home / "a chosen file.fxp", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), (std::streamsize)image.size());
    }

    auto audio = std::make_unique<MxAudio>(nullptr);
    MxEditor& editor = editorOf(*audio);
    check(editor.open(nullptr), "open in memory");
    audio->setParameter(kParamReso, 0.3f);

    // Load program: the request, then the answer's file (a URI with an
    // escaped space) is loaded.
    press(editor, editor.programLoadButton);
    check(waitForRequests(editor, portal, 1), "the portal got the request");
    if (portal.requests.size() >= 1) {
        const PortalRequest& asked = portal.requests[0];
        check(asked.method == "OpenFile", "an open request: " + asked.method);
        check(asked.title == "Load program", "titled: " + asked.title);
        check(asked.filters == std::vector<std::string>{"Vornak single preset (*.fxp)|0:*.fxp",
                                                        "All files(*.*)|0:*"},
              "with the program filters");
        check(asked.currentFilter == "Vornak single preset (*.fxp)|0:*.fxp",
              "the program filter preselected");
        check(asked.folder == home.string(), "starting in the home folder: " + asked.folder);
        check(!asked.token.empty(), "with a handle token");
        // About 100 ms of host idling with the request unanswered, time enough for a premature
        // load to show.
        idleSteps(editor, portal, 20);
        check(editor.fileDialogIsOpen() && audio->getParameter(kParamReso) == 0.3f,
              "open and nothing loaded before the answer");
        // The file on disk has plain spaces in its name, so the load succeeds only if the editor
        // decodes %20 before opening it.
        portal.respond(0, "file://" + home.string() + "/a%20chosen%20file.fxp");
        // The answer is taken up during idle(), so the loop keeps idling until the dialog is gone,
        // for at most about 2 seconds.
        for (int i = 0; i < 400 && editor.fileDialogIsOpen(); ++i) idleSteps(editor, portal, 1);
        check(!editor.fileDialogIsOpen(), "the answer closed the dialog");
        check(audio->getParameter(kParamReso) == 0.75f, "the answer's file was loaded");
    }

    // A cancelled answer changes nothing and says nothing.
    audio->setParameter(kParamReso, 0.3f);
    press(editor, editor.bankLoadButton);
    check(waitForRequests(editor, portal, 2), "a second request");
    if (portal.requests.size() >= 2) {
        check(portal.requests[1].title == "Load bank", "titled Load bank");
        check(portal.requests[1].filters.size() == 2 &&
                  portal.requests[1].filters[0] == "Vornak preset bank (*.fxb)|0:*.fxb",
              "with the bank filters");
        // Response 1 with an empty results dictionary: no file is named at all.
        portal.respond(1, "");
        for (int i = 0; i < 400 && editor.fileDialogIsOpen(); ++i) idleSteps(editor, portal, 1);
        check(!editor.fileDialogIsOpen(), "the cancel closed the dialog");
        check(audio->getParameter(kParamReso) == 0.3f && editor.currentMessage().empty(),
              "a cancel changes nothing and says nothing");
    }

    // Save program: the answer's path is written.
    press(editor, editor.programSaveButton);
    check(waitForRequests(editor, portal, 3), "a save request");
    if (portal.requests.size() >= 3) {
        check(portal.requests[2].method == "SaveFile" && portal.requests[2].title == "Save program",
              "a save request titled Save program");
        portal.respond(0, "file://" + home.string() + "/saved.fxp");
        for (int i = 0; i < 400 && editor.fileDialogIsOpen(); ++i) idleSteps(editor, portal, 1);
        // Checked as soon as the dialog is gone, so the file has to be complete by then; the size
        // is that of one encoded program.
        check(
            fs::exists(home / "saved.fxp") && fs::file_size(home / "saved.fxp") == kProgramFileSize,
            "the answer's file was written");
    }

    // No answer: nothing changes while the host idles; closing the editor
    // closes the portal's request, and an answer after that is not heard.
    press(editor, editor.programLoadButton);
    check(waitForRequests(editor, portal, 4), "a fourth request");
    if (portal.requests.size() >= 4) {
        idleSteps(editor, portal, 40);
        check(editor.fileDialogIsOpen() && audio->getParameter(kParamReso) == 0.3f,
              "no answer changes nothing");
        editor.close();
        // Only the portal is served here: the editor is closed, so the Close call must have been
        // sent by close() itself and not by a later idle().
        for (int i = 0; i < 200 && portal.closed.empty(); ++i) {
            portal.serve();
            usleep(5000);
        }
        // Exactly one entry also shows that the three requests answered earlier were not closed a
        // second time.
        check(portal.closed.size() == 1 && portal.closed[0] == portal.requests[3].handle,
              "closing the editor closed the portal's request");
        // The late answer names the 0.75 file while Reso is still 0.3. The editor is then opened
        // again and idled, so an answer still being listened for would have its chance to load.
        portal.respond(0, "file://" + home.string() + "/a%20chosen%20file.fxp");
        check(editor.open(nullptr), "open again");
        idleSteps(editor, portal, 20);
        check(audio->getParameter(kParamReso) == 0.3f, "nothing loaded after the close");
    }

    // No portal on the bus, no display, no dialog program: told so.
    portal.leave();
    // Lets the release of the name settle before the next button press looks for a portal.
    idleSteps(editor, portal, 5);
    press(editor, editor.programLoadButton);
    for (int i = 0; i < 400 && editor.fileDialogIsOpen(); ++i) idleSteps(editor, portal, 1);
    check(!editor.fileDialogIsOpen() && editor.currentMessage() == "No file dialog could be shown",
          "without a portal the editor says no dialog could be shown: " + editor.currentMessage());

    // The editor is reached through audio, so it is closed first and the reference is not used
    // after the reset.
    editor.close();
    audio.reset();
    fs::remove_all(home);
    return check.exitCode();
}
