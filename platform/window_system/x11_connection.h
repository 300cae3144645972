#pragma once
// Stands in for the window system's own calls where Qt offers none: Qt's X11 connection, its atoms
// and its window properties.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class QByteArray;

/// Qt's connection to the X server, or nullptr when the program does not run on X11.
xcb_connection_t* X11Connection();
/// The atom of this name on the connection (made when the server has none yet).
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name);
/// Right after the connection is made: asks the server for the atoms the program uses, without
/// waiting, so that X11Atom later finds their answers come. Nothing off X11.
void AskForX11Atoms();
/// The root window of the connection's screen.
xcb_window_t X11Root(xcb_connection_t* connection);

struct FreeX11Reply {
    void operator()(void* reply) const { std::free(reply); }
};
/// A reply of the X server, freed when it goes.
template <class T>
using X11Reply = std::unique_ptr<T, FreeX11Reply>;

/// Up to `length` 32-bit values of a window's property of the given type.
X11Reply<xcb_get_property_reply_t> X11Property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length);
/// Up to `count` atoms a window's property of atoms lists; none when the window has no such property.
std::vector<xcb_atom_t> X11Atoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                 uint32_t count);

/// The property change a native event of Qt's event filters is, or nullptr for any other event.
const xcb_property_notify_event_t* X11PropertyChange(const QByteArray& eventType, const void* message);
/// Sends the window manager a request about the window: a client message to the root window.
void X11AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t request,
                         const std::array<uint32_t, 5>& data = {});
