/*
 * Shows a file dialog through the desktop's portal, speaking D-Bus over a connection of its own.
 * openPortalDialog connects and gives the connection to a PortalDialog, whose constructor queues
 * Hello, a signal match rule and the call built by chooserCall. From then on progress is made only
 * inside poll: it moves bytes, pops what arrived and passes it to handleMessage, which takes the
 * request object's path from the replies and the user's answer from the Response signal. Whether
 * that path is known yet decides how a lost bus is reported: unavailable before, so that the next
 * kind of dialog is tried, cancelled after.
 */
#include "gui/platform/posix/portal_file_dialog.h"

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// The portal answers the call itself at once (the user's answer comes
// later, as a signal); a service that does not is taken as no portal.
constexpr std::chrono::seconds kCallTimeout{20};
// In bytes, after decoding. A longer path counts as none, which handleMessage reports as
// cancelled.
constexpr size_t kMaxPath = 4096;

// The pattern of every file on Windows, "*.*", is "*" to the portal.
const char* portalPattern(const char* pattern) {
    return std::strcmp(pattern, "*.*") == 0 ? "*" : pattern;
}

// One filter: (description, [(0, pattern)]), 0 being a glob pattern.
void appendFilter(DBusMessageIter* into, const FileFilter& filter) {
    // Containers close innermost first, and a parent is not appended to while its child is open. A
    // filter "Banks" with pattern "*.*" goes out as ("Banks", [(0, "*")]).
    DBusMessageIter entry, patterns, pattern;
    dbus_message_iter_open_container(into, DBUS_TYPE_STRUCT, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &filter.description);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, "(us)", &patterns);
    dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
    const dbus_uint32_t glob = 0;
    const char* text = portalPattern(filter.pattern);
    dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &glob);
    dbus_message_iter_append_basic(&pattern, DBUS_TYPE_STRING, &text);
    dbus_message_iter_close_container(&patterns, &pattern);
    dbus_message_iter_close_container(&entry, &patterns);
    dbus_message_iter_close_container(into, &entry);
}

// Opens a{sv} entry key with a variant of signature, into value.
void openOption(DBusMessageIter* options, DBusMessageIter* entry, DBusMessageIter* value,
                const char* key, const char* signature) {
    // Leaves entry and value open: the caller appends exactly one value of the given signature,
    // then calls closeOption with the same iterators.
    dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, entry);
    dbus_message_iter_append_basic(entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(entry, DBUS_TYPE_VARIANT, signature, value);
}

void closeOption(DBusMessageIter* options, DBusMessageIter* entry, DBusMessageIter* value) {
    dbus_message_iter_close_container(entry, value);
    dbus_message_iter_close_container(options, entry);
}

// Builds the whole call, body signature ssa{sv}. The caller owns the message and must unref it;
// null when none could be made.
DBusMessage* chooserCall(const FileDialogRequest& request, const std::string& token) {
    DBusMessage* call = dbus_message_new_method_call(
        kPortalService, kPortalPath, kChooserInterface,
        request.kind == FileDialogKind::save ? "SaveFile" : "OpenFile");
    if (!call) return nullptr;
    DBusMessageIter arguments, options, entry, value;
    dbus_message_iter_init_append(call, &arguments);
    const char* parent = "";  // no window of the host to attach to
    const char* title = request.title.c_str();
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parent);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &title);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options);

    const char* tokenText = token.c_str();
    // The portal ends the request object's path with this token, which is what lets requestPath
    // work the path out in advance.
    openOption(&options, &entry, &value, "handle_token", "s");
    dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &tokenText);
    closeOption(&options, &entry, &value);

    if (!request.filters.empty()) {
        DBusMessageIter list;
        openOption(&options, &entry, &value, "filters", "a(sa(us))");
        dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "(sa(us))", &list);
        for (const FileFilter& filter : request.filters) appendFilter(&list, filter);
        dbus_message_iter_close_container(&value, &list);
        closeOption(&options, &entry, &value);

        // Has to equal an entry of the list above, so the same appendFilter writes both.
        openOption(&options, &entry, &value, "current_filter", "(sa(us))");
        appendFilter(&value, request.filters.front());
        closeOption(&options, &entry, &value);
    }
    if (!request.folder.empty()) {
        // A byte string with its terminating zero.
        DBusMessageIter bytes;
        openOption(&options, &entry, &value, "current_folder", "ay");
        dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "y", &bytes);
        const char* folder = request.folder.c_str();
        // The size is one more than the text: "/tmp" goes out as 5 bytes. Bytes rather than a
        // D-Bus string, because a string must be valid UTF-8 and a folder name need not be.
        dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &folder,
                                             (int)request.folder.size() + 1);
        dbus_message_iter_close_container(&value, &bytes);
        closeOption(&options, &entry, &value);
    }
    dbus_message_iter_close_container(&arguments, &options);
    return call;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path a file URI names, or empty for any other URI.
std::string pathOfUri(const char* uri) {
    std::string text = uri ? uri : "";
    if (text.rfind("file://", 0) != 0) return {};
    text.erase(0, 7);
    if (text.rfind("localhost/", 0) == 0) text.erase(0, 9);
    if (text.empty() || text[0] != '/') return {};
    std::string path;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs both its digits inside the text. "/a%20b" becomes "/a b", while a
        // cut-off "%2" at the end or a "%zz" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            path += (char)(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            path += text[i];
        }
    }
    // Tested after decoding, since a zero byte can only come from "%00"; it would cut the path
    // short in C file functions.
    if (path.size() > kMaxPath || path.find('\0') != std::string::npos) return {};
    return path;
}

// The first of the "uris" in a Response's results (a{sv}), as a path.
std::string chosenPath(DBusMessageIter* results) {
    // Each type is checked before recursing or reading, because libdbus does not allow entering a
    // value that is no container. Past the last element the type is invalid, so missing results
    // and an empty list both end in an empty path.
    if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return {};
    DBusMessageIter entries;
    dbus_message_iter_recurse(results, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, value, uris;
        dbus_message_iter_recurse(&entries, &entry);
        const char* key = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
        }
        if (key && std::strcmp(key, "uris") == 0 &&
            dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&entry, &value);
            if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY) return {};
            dbus_message_iter_recurse(&value, &uris);
            if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) return {};
            const char* uri = nullptr;
            dbus_message_iter_get_basic(&uris, &uri);
            // The URI's text belongs to the message; pathOfUri copies it before poll releases the
            // message.
            return pathOfUri(uri);
        }
        dbus_message_iter_next(&entries);
    }
    return {};
}

// The request object's path the portal makes from the caller's unique
// name and the token, known before the call's reply.
std::string requestPath(const char* uniqueName, const std::string& token) {
    // For the name ":1.42" and token "vornak1" the path ends in "/request/1_42/vornak1". Without a
    // usable name the sender stays empty, and the resulting "//" occurs in no valid object path,
    // so nothing matches it.
    std::string sender = uniqueName && uniqueName[0] == ':' ? uniqueName + 1 : "";
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// Owns the connection from construction on, even when sending failed. It has to be polled to get
// anywhere, since no thread or callback serves the bus.
class PortalDialog : public FileDialog {
public:
    PortalDialog(DBusConnection* connection, const FileDialogRequest& request)
        : bus(connection), started(std::chrono::steady_clock::now()) {
        // Shared by all dialogs in the process, so that each gets a token of its own; fetch_add
        // returns the old value, hence the first is "vornak1".
        static std::atomic<unsigned> requests{0};
        token = "vornak" + std::to_string(requests.fetch_add(1) + 1);
        // The bus wants Hello first; its reply names this connection. The
        // match rule is in place before the call, so the signal cannot be
        // missed.
        DBusMessage* hello = dbus_message_new_method_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
        DBusMessage* match = dbus_message_new_method_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "AddMatch");
        const char* rule =
            "type='signal',interface='org.freedesktop.portal.Request',member='Response'";
        DBusMessage* call = chooserCall(request, token);
        if (hello && match && call &&
            dbus_message_append_args(match, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID)) {
            // Sending only queues, in this order, and fails when memory runs out. No serial is
            // kept for the match rule, as its reply is not looked at.
            sent = dbus_connection_send(bus, hello, &helloSerial) &&
                   dbus_connection_send(bus, match, nullptr) &&
                   dbus_connection_send(bus, call, &callSerial);
        }
        // The connection holds its own references to queued messages, so these are released
        // whether or not they were sent.
        for (DBusMessage* message : {hello, match, call})
            if (message) dbus_message_unref(message);
    }

    ~PortalDialog() override {
        if (!answer && !handle.empty() && dbus_connection_get_is_connected(bus)) {
            // The portal takes its dialog down.
            DBusMessage* close = dbus_message_new_method_call(kPortalService, handle.c_str(),
                                                              kRequestInterface, "Close");
            if (close) {
                dbus_message_set_no_reply(close, TRUE);
                dbus_connection_send(bus, close, nullptr);
                dbus_message_unref(close);
                // Closing does not write out what is still queued, so without the flush the Close
                // call could be lost and the dialog stay on the screen.
                dbus_connection_flush(bus);
            }
        }
        // A private connection must be closed before its last reference is dropped.
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }

    bool wasSent() const { return sent; }

    std::optional<ChosenFile> poll() override {
        if (answer) return answer;
        // Reads and writes what can go without waiting.
        if (!dbus_connection_read_write(bus, 0)) {
            // Once the request object is known a dialog may have been on the screen, and cancelled
            // keeps a second one from opening after it.
            answer =
                ChosenFile{handle.empty() ? ChosenFile::unavailable : ChosenFile::cancelled, {}};
            return answer;
        }
        // Stops at the first answer; whatever is queued behind it stays unread.
        while (!answer) {
            DBusMessage* message = dbus_connection_pop_message(bus);
            if (!message) break;
            handleMessage(message);
            dbus_message_unref(message);
        }
        // The limit covers only the wait for the request object. Once handle is set the user may
        // take any time. Checking after the queue is emptied lets a reply that has just come in
        // win.
        if (!answer && handle.empty() && std::chrono::steady_clock::now() - started > kCallTimeout)
            answer = ChosenFile{ChosenFile::unavailable, {}};
        // Comes after the messages, so a Response read together with the loss of the bus still
        // counts.
        if (!answer && !dbus_connection_get_is_connected(bus))
            answer =
                ChosenFile{handle.empty() ? ChosenFile::unavailable : ChosenFile::cancelled, {}};
        return answer;
    }

private:
    // Copes with the Response coming before or after the call's reply. Messages that fit no
    // branch, such as the match rule's reply, are ignored.
    void handleMessage(DBusMessage* message) {
        const int type = dbus_message_get_type(message);
        const dbus_uint32_t replyTo = dbus_message_get_reply_serial(message);
        if (type == DBUS_MESSAGE_TYPE_ERROR && (replyTo == callSerial || replyTo == helloSerial)) {
            // No portal on this bus (or no bus to speak of): the next dialog.
            answer = ChosenFile{ChosenFile::unavailable, {}};
        } else if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && replyTo == helloSerial) {
            const char* name = nullptr;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
                expectedHandle = requestPath(name, token);
        } else if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN && replyTo == callSerial) {
            const char* path = nullptr;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_OBJECT_PATH, &path,
                                      DBUS_TYPE_INVALID))
                handle = path;
            else
                answer = ChosenFile{ChosenFile::unavailable, {}};
        } else if (type == DBUS_MESSAGE_TYPE_SIGNAL &&
                   dbus_message_is_signal(message, kRequestInterface, "Response")) {
            const char* path = dbus_message_get_path(message);
            // The match rule names no path, so Responses are sorted out here. Either path will do:
            // expectedHandle covers a signal that overtakes the reply, handle a portal that chose
            // another path.
            if (!path || (path != handle && path != expectedHandle)) return;
            if (handle.empty()) handle = path;
            DBusMessageIter arguments;
            // Stays 2 when the signal carries no number, so a malformed Response ends as
            // cancelled.
            dbus_uint32_t response = 2;
            if (dbus_message_iter_init(message, &arguments) &&
                dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_UINT32) {
                dbus_message_iter_get_basic(&arguments, &response);
                dbus_message_iter_next(&arguments);
            }
            // 0: the user chose; 1: cancelled; 2: ended some other way.
            const std::string chosen = response == 0 ? chosenPath(&arguments) : std::string();
            answer = chosen.empty() ? ChosenFile{ChosenFile::cancelled, {}}
                                    : ChosenFile{ChosenFile::chosen, chosen};
        }
    }

    DBusConnection* bus;
    std::chrono::steady_clock::time_point started;
    std::string token;
    bool sent = false;
    // D-Bus serials are never 0, so 0 matches no reply.
    dbus_uint32_t helloSerial = 0, callSerial = 0;
    std::string expectedHandle;  // known from the Hello reply
    std::string handle;          // the request object, from the call's reply
    // While empty, the destructor takes the dialog to be still open.
    std::optional<ChosenFile> answer;
};

}  // namespace

std::unique_ptr<FileDialog> openPortalDialog(const FileDialogRequest& request) {
    // Only a bus that is there: an address that launches one is not used.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The variable may list several addresses separated by semicolons, so the whole text is
    // searched and one such entry rules out the list.
    if (!address || !*address || std::strstr(address, "autolaunch:")) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    // Private, so that popping messages and closing cannot disturb another user of libdbus in the
    // host's process.
    DBusConnection* bus = dbus_connection_open_private(address, &error);
    dbus_error_free(&error);
    if (!bus) return nullptr;
    // A lost bus must not end the host.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    auto dialog = std::make_unique<PortalDialog>(bus, request);
    // The dialog already owns the bus, and its destructor closes it on this return.
    if (!dialog->wasSent()) return nullptr;
    return dialog;
}
