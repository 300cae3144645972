#include "platform/window_system/fixed_border.h"

#include "platform/window_system/x11_connection.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
constexpr const char* kFixedBorderProperty = "quillbarFixedMaximizableBorder";
constexpr const char* kKeeperName = "quillbarFixedBorderKeeper";
// Long enough for the window manager's state change that comes with a maximize's new size.
constexpr int kSizeCheckDelayMs = 150;

// The Motif window-manager hints, as window managers read them.
constexpr uint32_t kHintFunctions = 1 << 0;
constexpr uint32_t kHintDecorations = 1 << 1;
constexpr uint32_t kFunctionResize = 1 << 1;
constexpr uint32_t kFunctionMove = 1 << 2;
constexpr uint32_t kFunctionMinimize = 1 << 3;
constexpr uint32_t kFunctionMaximize = 1 << 4;
constexpr uint32_t kFunctionClose = 1 << 5;
constexpr uint32_t kDecorBorder = 1 << 1;
constexpr uint32_t kDecorTitle = 1 << 3;
constexpr uint32_t kDecorMenu = 1 << 4;
constexpr uint32_t kDecorMinimize = 1 << 5;
constexpr uint32_t kDecorMaximize = 1 << 6;

void writeMotifHints(QWidget& window, bool offerResizing)
{
    xcb_connection_t* c = X11Connection();
    if (!c || !window.windowHandle())
        return;
    const Qt::WindowFlags f = window.windowFlags();
    uint32_t functions = kFunctionMove | (offerResizing ? kFunctionResize : 0);
    uint32_t decorations = kDecorBorder; // no resize handles, whatever the functions
    if (f & Qt::WindowTitleHint)
        decorations |= kDecorTitle;
    if (f & Qt::WindowSystemMenuHint)
        decorations |= kDecorMenu;
    if (f & Qt::WindowMinimizeButtonHint) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    if (f & Qt::WindowMaximizeButtonHint) {
        functions |= kFunctionMaximize;
        decorations |= kDecorMaximize;
    }
    if (f & Qt::WindowCloseButtonHint)
        functions |= kFunctionClose;
    const uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
    const xcb_atom_t name = X11Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), name, name, 32, 5,
                        hints);
    xcb_flush(c);
}

// Whether the manager's list of the window's actions names maximizing; false while it has
// published none.
bool offersMaximizing(xcb_connection_t* c, xcb_window_t window)
{
    const auto actions = X11Atoms(c, window, X11Atom(c, "_NET_WM_ALLOWED_ACTIONS"), 64);
    return std::ranges::find(actions, X11Atom(c, "_NET_WM_ACTION_MAXIMIZE_HORZ")) != actions.end();
}

// Most managers maximize a window they may not resize; some (openbox) maximize only one they may
// resize. There the window is offered resizing as well, without resize handles, and a size the
// manager gives it while it is not maximized is taken back.
class FixedBorder final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FixedBorder(QWidget& window)
        : QObject(&window), m_window(&window), m_size(window.size())
    {
        setObjectName(QString::fromLatin1(kKeeperName));
        window.installEventFilter(this);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        if (xcb_connection_t* c = X11Connection())
            m_allowedActions = X11Atom(c, "_NET_WM_ALLOWED_ACTIONS");
        m_sizeCheck.setSingleShot(true);
        m_sizeCheck.setInterval(kSizeCheckDelayMs);
        connect(&m_sizeCheck, &QTimer::timeout, this, &FixedBorder::takeBackSize);
    }
    ~FixedBorder() override
    {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
    }

    void writeHints() { writeMotifHints(*m_window, m_offerResizing); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt writes its own hints when it makes the native window, before the show event; the
        // manager reads them when the window is mapped, after it.
        if (event->type() == QEvent::Show)
            writeHints();
        if (event->type() == QEvent::Resize && m_offerResizing)
            m_sizeCheck.start();
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_offerResizing || !m_window || !m_window->windowHandle())
            return false;
        const xcb_property_notify_event_t* change = X11PropertyChange(eventType, message);
        if (!change)
            return false;
        const auto id = static_cast<xcb_window_t>(m_window->winId());
        if (change->window != id || change->atom != m_allowedActions || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (!offersMaximizing(X11Connection(), id)) {
            m_offerResizing = true;
            writeHints();
        }
        return false;
    }

private:
    void takeBackSize()
    {
        if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && m_window->size() != m_size)
            m_window->resize(m_size);
    }

    QPointer<QWidget> m_window;
    QSize m_size;
    bool m_offerResizing = false;
    xcb_atom_t m_allowedActions = XCB_ATOM_NONE;
    QTimer m_sizeCheck;
};

FixedBorder* fixedBorderOf(const QWidget& window)
{
    // Found by name: the class has no meta-object of its own for findChild to tell it by.
    return static_cast<FixedBorder*>(
        window.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
}
} // namespace

void KeepBorderFixedButMaximizable(QWidget& window)
{
    if (HasFixedMaximizableBorder(window))
        return;
    window.setProperty(kFixedBorderProperty, true);
    window.setMinimumSize(window.size());
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    (new FixedBorder(window))->writeHints();
}

bool HasFixedMaximizableBorder(const QWidget& window)
{
    return window.property(kFixedBorderProperty).toBool();
}

void RenewFixedBorderRequest(QWidget& window)
{
    if (FixedBorder* border = fixedBorderOf(window))
        border->writeHints();
}
