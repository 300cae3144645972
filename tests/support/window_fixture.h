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

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

/// The widgets of `expected` in the order the focus reaches them from `start` (inner widgets,
/// such as a combo box's line edit, are passed over).
inline QList<QWidget*> FocusOrder(QWidget* start, const QList<QWidget*>& expected)
{
    QList<QWidget*> chain;
    QWidget* w = start;
    for (int step = 0; step < 200 && chain.size() < expected.size(); ++step, w = w->nextInFocusChain()) {
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
    }
    return chain;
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
