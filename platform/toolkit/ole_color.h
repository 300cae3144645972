#pragma once
// Stands in for the toolkit's colour values: 00BBGGRR, or a system colour when the high bit is set.

#include <QColor>

#include <cstdint>

/// A colour as the windows' properties store it.
using OleColor = uint32_t;

/// The button face system colour (index 15).
inline constexpr OleColor kSystemButtonFace = 0x8000000F;

/// The colour for RGB components, in the 00BBGGRR order of the colour properties.
constexpr OleColor RGB(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

/// The Qt colour of a colour property value; system colours come from the application palette.
QColor ToQColor(OleColor color);
