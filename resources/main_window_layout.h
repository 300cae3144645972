#pragma once
// The main window's layout, in twips, one row a control in the order of the window's control list.

#include "platform/form_layout.h"

#include <array>

namespace main_window_layout {

inline constexpr const char* kCaption = "Visual Basic Quillbar";
inline constexpr int kClientWidth = 5730;
inline constexpr int kClientHeight = 1935;
inline constexpr OleColor kBackColor = RGB(192, 192, 192);
inline constexpr OleColor kDarkBlue = 0x00400000;
inline constexpr OleColor kLightGray = RGB(192, 192, 192);
inline constexpr int kTimerInterval = 500;

inline constexpr std::array<ControlSpec, 8> kControls{{
    // name          kind                          caption              left   top   width height tab picture                          fore       back
    {"Command3D2",  ControlKind::CommandButton3D, "Exit",              4860, 1380,  765,  405,  7, nullptr,                         kDarkBlue},
    {"Command3D1",  ControlKind::CommandButton3D, "Min",               4860,  870,  765,  405,  6, nullptr,                         kDarkBlue},
    {"PicBtn4",     ControlKind::PictureButton,   "Add",               3660,  870, 1056,  915,  5, ":/pictures/add.xpm"},
    {"PicBtn3",     ControlKind::PictureButton,   "Compile",           2490,  870, 1056,  915,  4, ":/pictures/compile.xpm"},
    {"PicBtn2",     ControlKind::PictureButton,   "VB Load",           1320,  870, 1056,  915,  3, ":/pictures/vb_load.xpm"},
    {"PicBtn1",     ControlKind::PictureButton,   "Configure",          150,  870, 1050,  915,  2, ":/pictures/configure.xpm"},
    {"Filelist",    ControlKind::ComboBox,        "Filelist",           240,  360, 5295,  300,  1, nullptr,                         kDefaultColor, kLightGray, "Project Makefile"},
    {"Label1",      ControlKind::Label,           "Project Makefile",   144,   36, 3540,  228, -1, nullptr,                         kDefaultColor, kLightGray},
}};
// Timer1 (never visible): the build monitor, kTimerInterval milliseconds, disabled in the layout.

inline constexpr FormSpec kForm{kCaption, kClientWidth, kClientHeight, kBackColor, kControls};

} // namespace main_window_layout
