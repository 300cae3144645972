#pragma once
// The Working window's layout, in twips.

#include "platform/toolkit/form_layout.h"

#include <array>

namespace working_window_layout {

using enum ControlKind;

inline constexpr const char* kCaption = "Working, Please Wait.";
inline constexpr int kClientWidthTwips = 5235;
inline constexpr int kClientHeightTwips = 990;
inline constexpr OleColor kBackColor = kLightGrayColor;

inline constexpr std::array<ControlSpec, 1> kControls{{
    // .place: {left, top, width, height} in twips; a field not given keeps the default in ControlSpec
    {.name = "Label1", .kind = Label, .place = {180, 210, 4875, 585}, .caption = "Compiling...", .backColor = kLightGrayColor, .look = LookCentred, .fontName = "Arial", .fontPoints = 24},
}};

inline constexpr FormSpec kForm{.caption = kCaption, .clientWidthTwips = kClientWidthTwips, .clientHeightTwips = kClientHeightTwips,
                                 .backColor = kBackColor, .controls = kControls};

} // namespace working_window_layout
