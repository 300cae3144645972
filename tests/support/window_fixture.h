#pragma once

#include "config_dialog/config_dialog.h"
#include "main_window/main_window.h"
#include "main_window/window_links.h"
#include "platform/toolkit/input_box.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/program_end.h"
#include "platform/window_system/ctl3d.h"
#include "settings/app_state.h"
#include "support/profile_sandbox.h"
#include "working_window/working_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

/// The controls the keyboard focus reaches from `start` as the user meets them: `start`, then one
/// for each press of Tab, as many as `controls` has, and the one a last Tab comes back to. A widget
/// inside one of `controls` (a combo box's line edit) counts as that control. Tab is pressed for real,
/// so that a control the focus policy keeps out of the order is skipped as it is for the user; the
/// window must be active.
inline QList<QWidget*> TabOrder(QWidget* start, const QList<QWidget*>& controls)
{
    const auto controlOf = [&controls](QWidget* w) {
        for (QWidget* control : controls) {
            if (w && (control == w || control->isAncestorOf(w)))
                return control;
        }
        return w;
    };
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached{controlOf(QApplication::focusWidget())};
    for (qsizetype step = 0; step < controls.size() && QApplication::focusWidget(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << controlOf(QApplication::focusWidget());
    }
    return reached;
}

/// A rectangle given in twips as the pixels it covers at 96 DPI: 15 twips to the pixel, rounded.
inline QRect PixelsOfTwips(const QRect& twips)
{
    const auto px = [](int t) { return qRound(t / 15.0); };
    return QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}

/// A message box the program showed.
struct ShownMessage {
    QString text;
    int type;
    QString title;
};

/// Fresh program state for a window test: own settings folder, no windows loaded, zero state,
/// message boxes, input boxes, the 3D library and the program's end all observed instead of real.
class WindowFixture {
public:
    WindowFixture()
    {
        State() = AppState{};
        LinkSettingsToWindows();
    }
    // The overrides below outlive this body: what the windows do as they unload is still observed.
    ~WindowFixture()
    {
        LinkSettingsToWindows();
        Form2.unload();
        Working.unload();
        Form1.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        State() = AppState{};
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    ProfileSandbox profiles;
    std::vector<ShownMessage> messages;
    QStringList inputPrompts;
    QString inputAnswer;
    QStringList ctl3dCalls;
    int programEnds = 0;

private:
    // After the members they fill, so that they are put back before those go.
    ScopedOverride<MessageBoxResponder> m_messageBoxes = OverrideMessageBoxResponder(
        [this](const QString& text, int type, const QString& title) { messages.push_back({text, type, title}); });
    ScopedOverride<InputBoxResponder> m_inputBoxes = OverrideInputBoxResponder(
        [this](const QString& prompt, const QString& title, const QString& first) {
            inputPrompts.push_back(prompt + u'|' + title + u'|' + first);
            return inputAnswer;
        });
    ScopedOverride<Ctl3dObserver> m_ctl3d =
        OverrideCtl3dObserver([this](const char* call, unsigned) { ctl3dCalls.push_back(QString::fromUtf8(call)); });
    ScopedOverride<EndProgramHandler> m_programEnd = OverrideEndProgramHandler([this] { ++programEnds; });
};
