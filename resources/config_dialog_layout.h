#pragma once
// The configuration dialog's layout, in twips, one row a control in the order of the focus.

#include "platform/form_layout.h"

#include <array>

namespace config_dialog_layout {

inline constexpr const char* kCaption = "Configuration";
inline constexpr int kClientWidth = 6210;
inline constexpr int kClientHeight = 4410;
inline constexpr OleColor kBackColor = RGB(192, 192, 192);
inline constexpr OleColor kLightGray = RGB(192, 192, 192);
inline constexpr OleColor kWhite = RGB(255, 255, 255);
inline constexpr OleColor kDarkGray = RGB(128, 128, 128);

inline constexpr std::array<ControlSpec, 17> kControls{{
    // name        kind                       caption                            left   top  width height tab picture                   fore           back        accessible  look
    {"Check3D1",  ControlKind::CheckBox3D,    "Load Application After Compile",  1860,   90, 3405,  285,  0},
    {"Check3D2",  ControlKind::CheckBox3D,    "Minimize On Load",                1860,  420, 2175,  285,  1},
    {"Check3D3",  ControlKind::CheckBox3D,    "Load VB.INI Files",               1860,  750, 2175,  285,  2},
    {"Check3D4",  ControlKind::CheckBox3D,    "",                                 120, 1290,  375,  345,  3, nullptr,                  kDefaultColor, kDefaultColor, "Default"},
    {"Label5",    ControlKind::Label,         "",                                 630, 1320, 4215,  315, -1, nullptr,                  kDefaultColor, kWhite,     "Default VB.EXE location", LookBorder},
    {"Label1",    ControlKind::Label,         "Default",                         5130, 1380, 1275,  255, -1, nullptr,                  kDefaultColor, kLightGray},
    {"Check3D5",  ControlKind::CheckBox3D,    "",                                 120, 1770,  375,  345,  4, nullptr,                  kDefaultColor, kDefaultColor, "Option 1"},
    {"Text2",     ControlKind::TextBox,       "C:\\VB\\VB.EXE",                   630, 1800, 4215,  315,  5, nullptr,                  kDefaultColor, kDefaultColor, "Option 1 path"},
    {"Label2",    ControlKind::Label,         "Option 1",                        5130, 1860, 1275,  255, -1, nullptr,                  kDefaultColor, kLightGray},
    {"Check3D6",  ControlKind::CheckBox3D,    "",                                 120, 2250,  375,  345,  6, nullptr,                  kDefaultColor, kDefaultColor, "Option 2"},
    {"Text3",     ControlKind::TextBox,       "D:\\VB\\VB.EXE",                   630, 2280, 4215,  315,  7, nullptr,                  kDefaultColor, kDefaultColor, "Option 2 path"},
    {"Label3",    ControlKind::Label,         "Option 2",                        5130, 2340, 1275,  255, -1, nullptr,                  kDefaultColor, kLightGray},
    {"Check3D7",  ControlKind::CheckBox3D,    "",                                 120, 2730,  375,  345,  8, nullptr,                  kDefaultColor, kDefaultColor, "Option 3"},
    {"Text4",     ControlKind::TextBox,       "E:\\VB\\VB.EXE",                   630, 2760, 4215,  315,  9, nullptr,                  kDefaultColor, kDefaultColor, "Option 3 path"},
    {"Label4",    ControlKind::Label,         "Option 3",                        5130, 2820, 1275,  255, -1, nullptr,                  kDefaultColor, kLightGray},
    {"PicBtn1",   ControlKind::PictureButton, "Cancel",                           180, 3480, 1695,  735, 10, ":/pictures/cancel.xpm"},
    {"PicBtn2",   ControlKind::PictureButton, " OK",                             4380, 3480, 1695,  735, 11, ":/pictures/ok.xpm"},
}};

inline constexpr std::array<LineSpec, 4> kLines{{
    // name    x1     y1    x2    y2    colour
    {"Line2",  -90, 1140, 7170, 1140, kWhite},
    {"Line1",  -90, 1170, 7170, 1170, kDarkGray},
    {"Line4",  -30, 3300, 7230, 3300, kWhite},
    {"Line3",  -30, 3330, 7230, 3330, kDarkGray},
}};

inline constexpr FormSpec kForm{kCaption, kClientWidth, kClientHeight, kBackColor, kControls, kLines};

} // namespace config_dialog_layout
