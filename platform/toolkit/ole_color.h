#pragma once
// Stands in for the toolkit's colour values: 00BBGGRR, or a system colour when the high bit is set.

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <initializer_list>

class QWidget;

/// A colour as the windows' properties store it.
using OleColor = uint32_t;

/// The button face system colour (index 15).
inline constexpr OleColor kSystemButtonFace = 0x8000000F;

/// The colour for RGB components, in the 00BBGGRR order of the colour properties.
constexpr OleColor RGB(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

/// The plain colours the windows are drawn in: the grey of faces and plates, the white of fields
/// and lit edges, the dark grey of shadowed edges.
inline constexpr OleColor kBlackColor = RGB(0, 0, 0);
inline constexpr OleColor kWhiteColor = RGB(255, 255, 255);
inline constexpr OleColor kLightGrayColor = RGB(192, 192, 192);
inline constexpr OleColor kDarkGrayColor = RGB(128, 128, 128);

/// The Qt colour of a colour property value; system colours come from the application palette.
QColor ToQColor(OleColor color);
/// Gives the widget's own palette the colour in the roles (its text, face or background), in one
/// change of the palette.
void SetPaletteColor(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, OleColor color);
inline void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, OleColor color)
{
    SetPaletteColor(widget, {role}, color);
}
