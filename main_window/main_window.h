#pragma once

#include "main_window/filelist_control.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/form_slot.h"

#include <QIcon>
#include <QTimer>

#include <memory>

class QComboBox;
class QLabel;
class MabryPictureButton;
class SSCommand;

/// The start-up window: the project list, the four picture buttons, Min and Exit.
class MainWindow final : public Form {
    Q_OBJECT
public:
    MainWindow();

    QLabel* Label1 = nullptr;
    QComboBox* Filelist = nullptr;
    MabryPictureButton* PicBtn1 = nullptr; ///< Configure
    MabryPictureButton* PicBtn2 = nullptr; ///< VB Load
    MabryPictureButton* PicBtn3 = nullptr; ///< Compile
    MabryPictureButton* PicBtn4 = nullptr; ///< Add
    SSCommand* Command3D1 = nullptr;       ///< Min
    SSCommand* Command3D2 = nullptr;       ///< Exit
    QTimer Timer1;                         ///< the build monitor

    /// The project list's operations on Filelist.
    ProjectListControl& projectList() { return *m_projectList; }

protected:
    void onLoad() override;
    void onPaint() override;
    void onUnload() override;

private:
    void onMinClicked();
    void onExitClicked();
    void onConfigureClicked();
    void onVBLoadClicked();
    void onCompileClicked();
    void onAddClicked();
    void onTimer1Tick();

    std::unique_ptr<FilelistControl> m_projectList;
};

/// The icon of the program's windows: a filing drawer with a sheet of paper, 32 x 32 pixels.
QIcon ApplicationIcon();

/// The main window, by the name the other windows use.
extern FormSlot<MainWindow> Form1;
