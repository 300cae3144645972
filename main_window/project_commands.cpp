#include "main_window/project_commands.h"

#include "main_window/build_end_announcement.h"
#include "main_window/main_window.h"
#include "platform/toolkit/announcement.h"
#include "platform/toolkit/error_trap.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/picture_button.h"
#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"
#include "settings/app_state.h"
#include "settings/value_text.h"
#include "styling/window_styling.h"
#include "working_window/working_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {
const QString kStartFailedText = QStringLiteral("Please Close Visual Basic");
const QString kStartFailedTitle = QStringLiteral("Error");

QString programPath()
{
    const AppState& state = State();
    if (state.EXELevel == 0)
        return TrimBlanks(state.VbPath) + QStringLiteral("\\VB.EXE");
    return TrimBlanks(state.VbExePath);
}

QString projectText()
{
    return Form1().Filelist->currentText();
}

// Disabling the focused button moves the focus on to the next control (Min): the focus goes
// back to the button once the buttons are enabled again, unless the user has moved it meanwhile.
QPointer<QWidget> focusBeforeDisabling;
QPointer<QWidget> focusAfterDisabling;

void setPictureButtonsEnabled(bool enabled)
{
    MainWindow& form = Form1();
    const QList<QWidget*> buttons{form.PicBtn1, form.PicBtn2, form.PicBtn3, form.PicBtn4};
    if (!enabled)
        focusBeforeDisabling = form.focusWidget();
    for (QWidget* button : buttons)
        button->setEnabled(enabled);
    if (!enabled) {
        focusAfterDisabling = form.focusWidget();
        return;
    }
    if (focusBeforeDisabling && buttons.contains(focusBeforeDisabling.data())
        && form.focusWidget() == focusAfterDisabling)
        focusBeforeDisabling->setFocus(Qt::OtherFocusReason);
    focusBeforeDisabling = focusAfterDisabling = nullptr;
}
} // namespace

QString OpenCommandLine(const QString& project)
{
    const QString program = programPath();
    return program + u' ' + FileNameForProgram(program, project);
}

QString BuildCommandLine(const QString& project)
{
    const QString program = programPath();
    return program + QStringLiteral(" /M ") + FileNameForProgram(program, project);
}

void VBLoad()
{
    ErrorTrap trap;
    QString commandLine;
    trap.run([&] {
        commandLine = OpenCommandLine(projectText());
        if (State().EXELevel != 0)
            MsgBox(commandLine, MB_OK);
    });
    trap.run([&] { Shell(commandLine, SW_SHOWNORMAL); });
    if (trap.errorRemembered()) {
        MsgBox(kStartFailedText, MB_ICONINFORMATION, kStartFailedTitle);
        return;
    }
    trap.run([] {
        if (State().Minimize == 1)
            Form1().minimize();
    });
}

void Compile()
{
    ErrorTrap trap;
    trap.run([] {
        WorkingWindow& working = Working();
        working.show();
        working.Refresh();
        working.Label1->repaint();
    });
    QString commandLine;
    trap.run([&] { commandLine = BuildCommandLine(projectText()); });
    trap.run([&] { State().BuildInstance = Shell(commandLine, SW_MINIMIZE); });
    if (trap.errorRemembered()) {
        trap.run([] { Working().hide(); });
        MsgBox(kStartFailedText, MB_ICONINFORMATION, kStartFailedTitle);
        return;
    }
    trap.run([] {
        Form1().Timer1.start();
        setPictureButtonsEnabled(false);
    });
}

void BuildMonitorTick()
{
    if (GetModuleUsage(State().BuildInstance) != 0)
        return;
    setPictureButtonsEnabled(true);
    ErrorTrap trap;
    trap.run([] {
        if (State().Reload == 1)
            Shell(OpenCommandLine(projectText()), SW_SHOWNORMAL);
    });
    trap.run([] { Form1().Timer1.stop(); });
    trap.run([] { SetTopmost(Working(), false); });
    trap.run([] { Working().hide(); });
    Announce(Form1(), BuildEndAnnouncement());
}
