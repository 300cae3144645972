#include "platform/window_system/frame_extents.h"

#include "platform/window_system/x11_connection.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {
// Whether a window manager that follows the extended hints runs and offers the frame request.
bool managerOffersFrameRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request)
{
    const auto check = X11Property(c, root, X11Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t))
        return false;
    const auto supported = X11Atoms(c, root, X11Atom(c, "_NET_SUPPORTED"), 4096);
    return std::ranges::find(supported, request) != supported.end();
}

// Waits in the event loop, not on the window's thread, for the manager's answer: the extents set
// as a property of the window asked about. Some managers offer the request and never answer
// (fluxbox), and a blocking wait would then cost its whole length at every window load.
class FrameAnswer final : public QAbstractNativeEventFilter {
public:
    bool asked = false;
    QMargins extents;

    void ask(const QWidget& like)
    {
        asked = true;
        xcb_connection_t* c = X11Connection();
        if (!c)
            return;
        const xcb_window_t root = X11Root(c);
        const xcb_atom_t request = X11Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        if (!managerOffersFrameRequests(c, root, request))
            return;
        m_property = X11Atom(c, "_NET_FRAME_EXTENTS");
        // Asked for a stand-in, a fixed window of the same type with Qt's own title-bar hints:
        // the frame managers draw around it is the one around the program's fixed windows, the
        // dialog and Working, which are placed by the answer (the main window, shown at once, is
        // placed again by its real frame). Creating the window itself would change how Qt places
        // it (a window created before its first show is placed by its client area, not by its
        // frame).
        m_standIn = std::make_unique<QWidget>(nullptr, like.windowFlags() & Qt::WindowType_Mask);
        m_standIn->setFixedSize(like.size());
        m_window = static_cast<xcb_window_t>(m_standIn->winId());
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        X11AskWindowManager(c, m_window, request);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (!m_standIn)
            return false;
        const xcb_property_notify_event_t* change = X11PropertyChange(eventType, message);
        if (!change || change->window != m_window || change->atom != m_property)
            return false;
        readAnswer();
        return false;
    }

private:
    void readAnswer()
    {
        xcb_connection_t* c = X11Connection();
        const auto reply = X11Property(c, m_window, m_property, XCB_ATOM_CARDINAL, 4);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
            return;
        // Stored as left, right, top, bottom, in the screen's pixels; Qt's may be larger.
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        const qreal ratio = m_standIn->devicePixelRatioF();
        const auto px = [ratio](uint32_t device) { return qRound(device / ratio); };
        extents = QMargins(px(v[0]), px(v[2]), px(v[1]), px(v[3]));
        QAbstractEventDispatcher::instance()->removeNativeEventFilter(this);
        // Not deleted inside the event that concerns it.
        m_standIn.release()->deleteLater();
    }

    std::unique_ptr<QWidget> m_standIn;
    xcb_window_t m_window = 0;
    xcb_atom_t m_property = XCB_ATOM_NONE;
};

FrameAnswer& answer()
{
    // Lives as long as the program's one display; the stand-in dies with QApplication's windows.
    static auto* a = new FrameAnswer;
    return *a;
}
} // namespace

void RequestFrameExtents(const QWidget& like)
{
    if (!answer().asked)
        answer().ask(like);
}

QMargins KnownFrameExtents()
{
    return answer().extents;
}
