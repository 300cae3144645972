#pragma once
// The configuration dialog's layout, in twips, one row a control in the order of the focus.

#include "platform/toolkit/form_layout.h"

#include <array>

namespace config_dialog_layout {

using enum ControlKind;

inline constexpr const char* kCaption = "Configuration";
inline constexpr int kClientWidthTwips = 6210;
inline constexpr int kClientHeightTwips = 4410;
inline constexpr OleColor kBackColor = kLightGrayColor;

inline constexpr std::array<ControlSpec, 17> kControls{{
    // .place: {left, top, width, height} in twips; a field not given keeps the default in ControlSpec
    {.name = "Check3D1", .kind = CheckBox3D,    .place = {1860,   90, 3405,  285}, .tabIndex =  0, .caption = "Load Application After Compile"},
    {.name = "Check3D2", .kind = CheckBox3D,    .place = {1860,  420, 2175,  285}, .tabIndex =  1, .caption = "Minimize On Load"},
    {.name = "Check3D3", .kind = CheckBox3D,    .place = {1860,  750, 2175,  285}, .tabIndex =  2, .caption = "Load VB.INI Files"},
    {.name = "Check3D4", .kind = CheckBox3D,    .place = { 120, 1290,  375,  345}, .tabIndex =  3, .accessibleName = "Default"},
    {.name = "Label5",   .kind = Label,         .place = { 630, 1320, 4215,  315},                 .backColor = kWhiteColor, .look = LookBorder},
    {.name = "Label1",   .kind = Label,         .place = {5130, 1380, 1275,  255},                 .caption = "Default", .backColor = kLightGrayColor},
    {.name = "Check3D5", .kind = CheckBox3D,    .place = { 120, 1770,  375,  345}, .tabIndex =  4, .accessibleName = "Option 1"},
    {.name = "Text2",    .kind = TextBox,       .place = { 630, 1800, 4215,  315}, .tabIndex =  5, .caption = "C:\\VB\\VB.EXE", .accessibleName = "Option 1 path"},
    {.name = "Label2",   .kind = Label,         .place = {5130, 1860, 1275,  255},                 .caption = "Option 1", .backColor = kLightGrayColor},
    {.name = "Check3D6", .kind = CheckBox3D,    .place = { 120, 2250,  375,  345}, .tabIndex =  6, .accessibleName = "Option 2"},
    {.name = "Text3",    .kind = TextBox,       .place = { 630, 2280, 4215,  315}, .tabIndex =  7, .caption = "D:\\VB\\VB.EXE", .accessibleName = "Option 2 path"},
    {.name = "Label3",   .kind = Label,         .place = {5130, 2340, 1275,  255},                 .caption = "Option 2", .backColor = kLightGrayColor},
    {.name = "Check3D7", .kind = CheckBox3D,    .place = { 120, 2730,  375,  345}, .tabIndex =  8, .accessibleName = "Option 3"},
    {.name = "Text4",    .kind = TextBox,       .place = { 630, 2760, 4215,  315}, .tabIndex =  9, .caption = "E:\\VB\\VB.EXE", .accessibleName = "Option 3 path"},
    {.name = "Label4",   .kind = Label,         .place = {5130, 2820, 1275,  255},                 .caption = "Option 3", .backColor = kLightGrayColor},
    {.name = "PicBtn1",  .kind = PictureButton, .place = { 180, 3480, 1695,  735}, .tabIndex = 10, .caption = "Cancel", .picture = "cancel"},
    {.name = "PicBtn2",  .kind = PictureButton, .place = {4380, 3480, 1695,  735}, .tabIndex = 11, .caption = " OK", .picture = "ok"},
}};

inline constexpr std::array<LineSpec, 4> kLines{{
    {.name = "Line2", .from = {-90, 1140}, .to = {7170, 1140}, .color = kWhiteColor},
    {.name = "Line1", .from = {-90, 1170}, .to = {7170, 1170}, .color = kDarkGrayColor},
    {.name = "Line4", .from = {-30, 3300}, .to = {7230, 3300}, .color = kWhiteColor},
    {.name = "Line3", .from = {-30, 3330}, .to = {7230, 3330}, .color = kDarkGrayColor},
}};

inline constexpr FormSpec kForm{.caption = kCaption, .clientWidthTwips = kClientWidthTwips, .clientHeightTwips = kClientHeightTwips,
                                 .backColor = kBackColor, .controls = kControls, .lines = kLines};

} // namespace config_dialog_layout
