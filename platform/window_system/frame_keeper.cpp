#include "platform/window_system/frame_keeper.h"

#include "platform/window_system/own_title_bar.h"
#include "platform/window_system/window_flags.h"
#include "platform/window_system/x11_connection.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
constexpr const char* kKeeperName = "quillbarFrameKeeper";
// Long enough for the window manager's state change that comes with a maximize's new size.
constexpr int kSizeCheckDelayMs = 150;
constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
// The flags a rule decides; others (the top band's, where it is a flag) stay as they are.
constexpr Qt::WindowFlags kRuledFlags = Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                        Qt::WindowCloseButtonHint | Qt::FramelessWindowHint;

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

void writeMotifHints(QWidget& window, const MotifFrame& frame, bool offerResizing)
{
    xcb_connection_t* c = X11Connection();
    if (!frame.wanted || !c || !window.windowHandle())
        return;
    uint32_t functions = kFunctionMove | (offerResizing ? kFunctionResize : 0);
    uint32_t decorations = kDecorBorder; // no resize handles, whatever the functions
    if (frame.title)
        decorations |= kDecorTitle;
    if (frame.menu)
        decorations |= kDecorMenu;
    if (frame.offerMinimize) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    if (frame.offerMaximize) {
        functions |= kFunctionMaximize;
        decorations |= kDecorMaximize;
    }
    if (frame.offerClose)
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

void setLimits(QWidget& window, SizeLimits limits, QSize size)
{
    switch (limits) {
    case SizeLimits::Free:
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        break;
    case SizeLimits::Fixed: window.setFixedSize(size); break;
    case SizeLimits::AtLeastItsSize:
        window.setMinimumSize(size);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        break;
    }
}

// A window laid out by its layout (a box) gets its limits from it: its size is known only then.
void setLayoutLimits(QLayout& layout, SizeLimits limits)
{
    switch (limits) {
    case SizeLimits::Free: layout.setSizeConstraint(QLayout::SetDefaultConstraint); break;
    case SizeLimits::Fixed: layout.setSizeConstraint(QLayout::SetFixedSize); break;
    case SizeLimits::AtLeastItsSize: layout.setSizeConstraint(QLayout::SetMinimumSize); break;
    }
}

class FrameKeeper final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window), m_window(&window)
    {
        setObjectName(QString::fromLatin1(kKeeperName));
        window.installEventFilter(this);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        if (xcb_connection_t* c = X11Connection())
            m_allowedActions = X11Atom(c, "_NET_WM_ALLOWED_ACTIONS");
        m_sizeCheck.setSingleShot(true);
        m_sizeCheck.setInterval(kSizeCheckDelayMs);
        connect(&m_sizeCheck, &QTimer::timeout, this, &FrameKeeper::takeBackSize);
    }
    ~FrameKeeper() override
    {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
    }

    void apply(const FrameRule& rule)
    {
        m_rule = rule;
        const Qt::WindowFlags flags = (m_window->windowFlags() & ~kRuledFlags) | rule.flags;
        if (flags != m_window->windowFlags()) {
            ChangeWindowFlags(*m_window, flags);
        }
        // Before the size is taken: a window without a layout grows by the bar.
        if (rule.ownTitleBar != OwnTitleBar::None)
            GiveOwnTitleBar(*m_window, rule.ownTitleBar == OwnTitleBar::CaptionAndClose);
        if (QLayout* layout = m_window->layout()) {
            // A layout without constraint leaves the size to the window's own show steps (a
            // message box fixes its size then); the limits follow when it is shown.
            if (layout->sizeConstraint() != QLayout::SetNoConstraint)
                setLayoutLimits(*layout, rule.limits);
        } else {
            m_size = m_window->size();
            setLimits(*m_window, rule.limits, m_size);
        }
        writeHints(); // Qt has written its own hints anew with the flags
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Qt writes its own hints when it makes the native window, before the show event;
            // the manager reads them when the window is mapped, after it.
            writeHints();
            // After the window's own show steps, which may fix a box's size.
            QTimer::singleShot(0, this, &FrameKeeper::keepLayoutSize);
            break;
        case QEvent::Resize:
            if (takesBackSizes())
                m_sizeCheck.start();
            break;
        case QEvent::WindowStateChange:
            if (m_rule.takeBackMaximize && (m_window->windowState() & kLargeStates))
                QTimer::singleShot(0, this, &FrameKeeper::takeBackMaximize);
            break;
        default: break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (!m_rule.motif.offerResizingForMaximize || m_offerResizing || !m_window || !m_window->windowHandle())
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
    void writeHints() { writeMotifHints(*m_window, m_rule.motif, m_offerResizing); }

    bool takesBackSizes() const
    {
        return m_rule.sizeTakeBack == SizeTakeBack::Always ||
               (m_rule.sizeTakeBack == SizeTakeBack::WhenResizingOffered && m_offerResizing);
    }

    void keepLayoutSize()
    {
        if (!m_window->layout() || !m_window->isVisible() || (m_window->windowState() & kLargeStates))
            return;
        m_size = m_window->size();
        setLimits(*m_window, m_rule.limits, m_size);
    }

    void takeBackSize()
    {
        if (m_size.isValid() && !(m_window->windowState() & kLargeStates) && m_window->size() != m_size)
            m_window->resize(m_size);
    }

    void takeBackMaximize()
    {
        if (m_window->windowState() & kLargeStates)
            m_window->setWindowState(m_window->windowState() & ~kLargeStates);
    }

    QPointer<QWidget> m_window;
    FrameRule m_rule;
    QSize m_size;
    bool m_offerResizing = false;
    xcb_atom_t m_allowedActions = XCB_ATOM_NONE;
    QTimer m_sizeCheck;
};
} // namespace

void ApplyFrameRule(QWidget& window, const FrameRule& rule)
{
    // Found by name: the class has no meta-object of its own for findChild to tell it by.
    auto* keeper = static_cast<FrameKeeper*>(
        window.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new FrameKeeper(window);
    keeper->apply(rule);
}
