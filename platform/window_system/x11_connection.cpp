#include "platform/window_system/x11_connection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
// Every atom the program asks for. They are asked for together, right after the connection is
// made (or when the first one is wanted): the server answers them all in one round trip, which
// has passed by the time one is needed; one each would hold up the first frame.
constexpr std::array<const char*, 9> kKnownAtoms = {
    "_MOTIF_WM_HINTS",          "_NET_FRAME_EXTENTS",           "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTED",           "_NET_SUPPORTING_WM_CHECK",     "_NET_WM_ACTION_MAXIMIZE_HORZ",
    "_NET_WM_ALLOWED_ACTIONS",  "_NET_WM_STATE",                "_NET_WM_STATE_ABOVE",
};

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atomOfReply(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct KnownAtoms {
    xcb_connection_t* connection = nullptr;
    bool answered = false;
    std::array<xcb_intern_atom_cookie_t, kKnownAtoms.size()> questions{};
    std::array<xcb_atom_t, kKnownAtoms.size()> atoms{};
};

KnownAtoms& knownAtoms()
{
    static KnownAtoms known;
    return known;
}

void askForKnownAtoms(xcb_connection_t* connection)
{
    KnownAtoms& known = knownAtoms();
    if (known.connection == connection)
        return;
    known = KnownAtoms{connection};
    for (size_t i = 0; i < kKnownAtoms.size(); ++i)
        known.questions[i] = askForAtom(connection, kKnownAtoms[i]);
    xcb_flush(connection);
}

const KnownAtoms& answeredKnownAtoms(xcb_connection_t* connection)
{
    askForKnownAtoms(connection);
    KnownAtoms& known = knownAtoms();
    if (!known.answered) {
        for (size_t i = 0; i < kKnownAtoms.size(); ++i)
            known.atoms[i] = atomOfReply(connection, known.questions[i]);
        known.answered = true;
    }
    return known;
}
} // namespace

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name)
{
    const auto known = std::ranges::find_if(kKnownAtoms, [name](const char* k) { return std::string_view(k) == name; });
    if (known != kKnownAtoms.end())
        return answeredKnownAtoms(connection).atoms[size_t(known - kKnownAtoms.begin())];
    return atomOfReply(connection, askForAtom(connection, name));
}

void AskForX11Atoms()
{
    if (xcb_connection_t* connection = X11Connection())
        askForKnownAtoms(connection);
}

xcb_window_t X11Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

X11Reply<xcb_get_property_reply_t> X11Property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length)
{
    return X11Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr));
}

std::vector<xcb_atom_t> X11Atoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                 uint32_t count)
{
    const auto reply = X11Property(connection, window, name, XCB_ATOM_ATOM, count);
    if (!reply)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t))};
}

const xcb_property_notify_event_t* X11PropertyChange(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    return reinterpret_cast<const xcb_property_notify_event_t*>(event);
}

void X11AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t request,
                         const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = request;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, X11Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}
