#pragma once
// The main window's layout, in twips, one row a control in the order of the window's control list.

#include "platform/toolkit/form_layout.h"

#include <array>

namespace main_window_layout {

using enum ControlKind;

inline constexpr const char* kCaption = "Visual Basic Quillbar";
inline constexpr int kClientWidthTwips = 5730;
inline constexpr int kClientHeightTwips = 1935;
inline constexpr OleColor kBackColor = kLightGrayColor;
inline constexpr OleColor kDarkBlue = 0x00400000;
inline constexpr int kTimerInterval = 500;

inline constexpr std::array<ControlSpec, 8> kControls{{
    // .place: {left, top, width, height} in twips; a field not given keeps the default in ControlSpec
    {.name = "Command3D2", .kind = CommandButton3D, .place = {4860, 1380,  765,  405}, .tabIndex =  7, .caption = "Exit", .foreColor = kDarkBlue},
    {.name = "Command3D1", .kind = CommandButton3D, .place = {4860,  870,  765,  405}, .tabIndex =  6, .caption = "Min", .foreColor = kDarkBlue},
    {.name = "PicBtn4",    .kind = PictureButton,   .place = {3660,  870, 1056,  915}, .tabIndex =  5, .caption = "Add", .picture = "add"},
    {.name = "PicBtn3",    .kind = PictureButton,   .place = {2490,  870, 1056,  915}, .tabIndex =  4, .caption = "Compile", .picture = "compile"},
    {.name = "PicBtn2",    .kind = PictureButton,   .place = {1320,  870, 1056,  915}, .tabIndex =  3, .caption = "VB Load", .picture = "vb_load"},
    {.name = "PicBtn1",    .kind = PictureButton,   .place = { 150,  870, 1050,  915}, .tabIndex =  2, .caption = "Configure", .picture = "configure"},
    {.name = "Filelist",   .kind = ComboBox,        .place = { 240,  360, 5295,  300}, .tabIndex =  1, .caption = "Filelist", .backColor = kLightGrayColor, .accessibleName = "Project Makefile"},
    {.name = "Label1",     .kind = Label,           .place = { 144,   36, 3540,  228},                 .caption = "Project Makefile", .backColor = kLightGrayColor},
}};
// Timer1 (never visible): the build monitor, kTimerInterval milliseconds, disabled in the layout.

inline constexpr FormSpec kForm{.caption = kCaption, .clientWidthTwips = kClientWidthTwips, .clientHeightTwips = kClientHeightTwips,
                                 .backColor = kBackColor, .controls = kControls};

} // namespace main_window_layout
