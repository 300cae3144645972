#pragma once
// The Working window's layout, in twips.

#include "platform/form_layout.h"

#include <array>

namespace working_window_layout {

inline constexpr const char* kCaption = "Working, Please Wait.";
inline constexpr int kClientWidth = 5235;
inline constexpr int kClientHeight = 990;
inline constexpr OleColor kBackColor = RGB(192, 192, 192);

inline constexpr std::array<ControlSpec, 1> kControls{{
    // name     kind                caption          left  top  width height tab picture  fore           back                 accessible look         font     points
    {"Label1", ControlKind::Label, "Compiling...",   180, 210, 4875,  585, -1, nullptr, kDefaultColor, RGB(192, 192, 192), nullptr,   LookCentred, "Arial", 24},
}};

inline constexpr FormSpec kForm{kCaption, kClientWidth, kClientHeight, kBackColor, kControls};

} // namespace working_window_layout
