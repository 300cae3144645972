#include "platform/window_system/top_band.h"

#include "platform/window_system/window_flags.h"
#include "platform/window_system/x11_connection.h"

#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {
constexpr const char* kTopBandProperty = "quillbarTopBand";
constexpr const char* kEverOnTopProperty = "quillbarEverOnTop";
constexpr const char* kWatcherName = "quillbarTopBandWatcher";
constexpr uint32_t kRemove = 0;
constexpr uint32_t kAdd = 1;
constexpr uint32_t kFromApplication = 1;

// Before a show: the window manager reads the state when the window is mapped. Qt writes its
// own states into the same property after this, keeping the ones it finds there.
void writeStateBeforeShow(QWidget& window, bool onTop)
{
    xcb_connection_t* c = X11Connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = X11Atom(c, "_NET_WM_STATE");
    const xcb_atom_t above = X11Atom(c, "_NET_WM_STATE_ABOVE");
    std::vector<xcb_atom_t> atoms = X11Atoms(c, id, state, 64);
    std::erase(atoms, above);
    if (onTop)
        atoms.push_back(above);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
}

// While the window is shown: only the window manager changes its state.
void askWindowManager(QWidget& window, bool onTop)
{
    xcb_connection_t* c = X11Connection();
    X11AskWindowManager(c, static_cast<xcb_window_t>(window.winId()), X11Atom(c, "_NET_WM_STATE"),
                        {onTop ? kAdd : kRemove, X11Atom(c, "_NET_WM_STATE_ABOVE"), 0, kFromApplication, 0});
}

class ShowWatcher final : public QObject {
public:
    explicit ShowWatcher(QWidget& window) : QObject(&window) { setObjectName(QString::fromLatin1(kWatcherName)); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent once the native window exists and before it is mapped.
        if (event->type() == QEvent::Show) {
            auto& window = *static_cast<QWidget*>(watched);
            // A window never put on top has nothing to take off: its show need not wait for the
            // server's answer about its state.
            if (window.property(kEverOnTopProperty).toBool())
                writeStateBeforeShow(window, IsInTopBand(window));
        }
        return false;
    }
};
} // namespace

void SetInTopBand(QWidget& window, bool onTop)
{
    if (!X11Connection()) {
        Qt::WindowFlags flags = window.windowFlags();
        ChangeWindowFlags(window, flags.setFlag(Qt::WindowStaysOnTopHint, onTop));
        return;
    }
    window.setProperty(kTopBandProperty, onTop);
    if (onTop)
        window.setProperty(kEverOnTopProperty, true);
    if (!window.findChild<QObject*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly))
        window.installEventFilter(new ShowWatcher(window));
    if (window.isVisible() && window.windowHandle())
        askWindowManager(window, onTop);
}

bool IsInTopBand(const QWidget& window)
{
    if (!X11Connection())
        return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    return window.property(kTopBandProperty).toBool();
}
