#pragma once

#include <QString>

#include <cstdint>

/// The one record of application state shared by every window; all zero or empty at start.
struct AppState {
    int16_t Minimize = 0;        ///< 1: minimize the main window after VB Load has started Visual Basic.
    int16_t VBINI = 0;           ///< 1: the project list begins with Visual Basic's four recent files.
    int16_t EXELevel = 0;        ///< 0: VbPath + "\VB.EXE"; 1 to 3: VbExePath (from "Option1".."Option3").
    int16_t Reload = 0;          ///< 1: reopen the project in Visual Basic when a build has ended.
    int16_t Count = 0;           ///< Number of project entries MAK1.. in QBAR.INI; at most 100 after loading.
    int16_t BuildInstance = 0;   ///< Instance handle of the build started last.
    int16_t Ctl3dRegistered = 0; ///< 1 once the program has registered with the 3D control library.
    QString VbPath;              ///< The Visual Basic directory, from VB.INI; at most 124 characters.
    QString VbExePath;           ///< The explicit VB.EXE path that EXELevel selects; at most 124 characters.
};

/// The program's single instance of the application state.
AppState& State();
