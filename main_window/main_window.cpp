#include "main_window/main_window.h"

#include "config_dialog/config_dialog.h"
#include "main_window/filelist_choice.h"
#include "main_window/filelist_marks.h"
#include "main_window/filelist_removal.h"
#include "main_window/project_commands.h"
#include "main_window/project_drop.h"
#include "working_window/working_window.h"

#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/load_picture.h"
#include "platform/toolkit/picture_button.h"
#include "platform/toolkit/program_end.h"
#include "platform/window_system/window_frame.h"
#include "resources/main_window_layout.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"
#include "styling/window_styling.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

FormSlot<MainWindow> Form1;

QIcon ApplicationIcon()
{
    return QIcon(LoadPicture("app_icon"));
}

namespace layout = main_window_layout;

MainWindow::MainWindow()
    : Form(QStringLiteral("Form1"), layout::kForm, BorderStyle::FixedDouble)
{
    SetWindowKind(*this, WindowKind::Main);
    Label1 = control<QLabel>("Label1");
    Filelist = control<QComboBox>("Filelist");
    PicBtn1 = control<MabryPictureButton>("PicBtn1");
    PicBtn2 = control<MabryPictureButton>("PicBtn2");
    PicBtn3 = control<MabryPictureButton>("PicBtn3");
    PicBtn4 = control<MabryPictureButton>("PicBtn4");
    Command3D1 = control<SSCommand>("Command3D1");
    Command3D2 = control<SSCommand>("Command3D2");
    m_projectList = std::make_unique<FilelistControl>(*Filelist);
    new FilelistRemoval(*Filelist);
    new FilelistChoice(*Filelist);
    // The label names the list for screen readers, as it does on the screen.
    Label1->setBuddy(Filelist);
    new FilelistMarks(*Filelist);
    new ProjectDrop(*this, *Filelist->lineEdit(), *PicBtn4);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(layout::kTimerInterval);

    connect(Command3D1, &QAbstractButton::clicked, this, &MainWindow::onMinClicked);
    connect(Command3D2, &QAbstractButton::clicked, this, &MainWindow::onExitClicked);
    connect(PicBtn1, &QAbstractButton::clicked, this, &MainWindow::onConfigureClicked);
    connect(PicBtn2, &QAbstractButton::clicked, this, &MainWindow::onVBLoadClicked);
    connect(PicBtn3, &QAbstractButton::clicked, this, &MainWindow::onCompileClicked);
    connect(PicBtn4, &QAbstractButton::clicked, this, &MainWindow::onAddClicked);
    connect(&Timer1, &QTimer::timeout, this, &MainWindow::onTimer1Tick);
}

void MainWindow::onLoad()
{
    CenterOnScreen(*this);
    Register3D(hWnd());
    SetDialogLook(*this);
    LoadSettings();
}

void MainWindow::onPaint()
{
    DrawPanelFrame(*this, *Filelist, *Filelist, 40, 20);
}

void MainWindow::onUnload()
{
    Unregister3D(hWnd());
    Form2.unload();
    Working.unload();
}

void MainWindow::onMinClicked()
{
    minimize();
}

void MainWindow::onExitClicked()
{
    const HWND handle = hWnd(); // still names this program's instance once the window is gone
    Form2.unload();
    Working.unload();
    Form1.unload();
    Unregister3D(handle);
    EndProgram();
}

void MainWindow::onConfigureClicked()
{
    hide();
    Form2().show();
}

void MainWindow::onVBLoadClicked()
{
    VBLoad();
}

void MainWindow::onCompileClicked()
{
    Compile();
}

void MainWindow::onAddClicked()
{
    AddProject();
}

void MainWindow::onTimer1Tick()
{
    BuildMonitorTick();
}
