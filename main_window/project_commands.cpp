#include "main_window/project_commands.h"

#include "main_window/build_end_announcement.h"
#include "main_window/build_report.h"
#include "main_window/main_window.h"
#include "platform/toolkit/announcement.h"
#include "platform/toolkit/error_trap.h"
#include "platform/toolkit/message_box.h"
#include "platform/toolkit/picture_button.h"
#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"
#include "project_makefile/build_outcome.h"
#include "project_makefile/makefile_name.h"
#include "settings/app_state.h"
#include "settings/value_text.h"
#include "styling/window_styling.h"
#include "working_window/working_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <optional>
#include <utility>

namespace {
const QString kStartFailedText = QStringLiteral("Please Close Visual Basic");
const QString kStartFailedTitle = QStringLiteral("Error");
const QString kNoProjectText = QStringLiteral("There is no project to build.");

// The build being watched: what its executable was like when it started.
std::optional<BuildOutcomeWatch>& watchedBuild()
{
    static std::optional<BuildOutcomeWatch> watch;
    return watch;
}

// Whether a command may start Visual Basic with a project; when not, says why.
bool mayStartWith(const QString& project, bool building)
{
    const std::optional<StartRefusal> refusal = RefusalToStart(project, building);
    if (!refusal)
        return true;
    if (refusal->reason == StartRefusal::Reason::NoProject)
        MsgBox(refusal->text, MB_ICONINFORMATION);
    else
        MsgBox(refusal->text, MB_ICONEXCLAMATION, kStartFailedTitle);
    return false;
}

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

std::optional<StartRefusal> RefusalToStart(const QString& project, bool building)
{
    if (building && MakefileName(project).isEmpty())
        return StartRefusal{StartRefusal::Reason::NoProject, kNoProjectText};
    // A makefile known to be gone would only have Visual Basic start, complain and wait to be
    // closed by hand.
    if (MakefileKnownMissing(project))
        return StartRefusal{StartRefusal::Reason::MakefileMissing,
                            QStringLiteral("The file %1 cannot be found.").arg(MakefileName(project))};
    return std::nullopt;
}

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

void StartBuild(const QString& project)
{
    State().BuildInstance = Shell(BuildCommandLine(project), SW_MINIMIZE);
}

void VBLoad()
{
    const QString project = projectText();
    if (!mayStartWith(project, false))
        return;
    ErrorTrap trap;
    QString commandLine;
    trap.run([&] {
        commandLine = OpenCommandLine(project);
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
    const QString project = projectText();
    if (!mayStartWith(project, true))
        return;
    ErrorTrap trap;
    trap.run([] {
        WorkingWindow& working = Working();
        working.show();
        working.Refresh();
        working.Label1->repaint();
    });
    // Before the start, which may write the executable at once.
    watchedBuild().emplace(project);
    trap.run([&] { StartBuild(project); });
    if (trap.errorRemembered()) {
        watchedBuild().reset();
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
    // Before the reopening: from here on the executable is Visual Basic's to open, not to build.
    const std::optional<BuildOutcomeWatch> ended = std::exchange(watchedBuild(), std::nullopt);
    const BuildOutcome outcome = ended ? ended->outcome() : BuildOutcome::Unknown;
    setPictureButtonsEnabled(true);
    ErrorTrap trap;
    trap.run([] {
        if (State().Reload == 1)
            Shell(OpenCommandLine(projectText()), SW_SHOWNORMAL);
    });
    trap.run([] { Form1().Timer1.stop(); });
    trap.run([] { SetTopmost(Working(), false); });
    trap.run([] { Working().hide(); });
    // One sentence for the screen reader and the desktop alike.
    const QString sentence = BuildEndAnnouncement(ended ? &*ended : nullptr, outcome);
    if (ended)
        ReportBuildOutcome(sentence, outcome);
    Announce(Form1(), sentence);
}
