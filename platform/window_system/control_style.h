#pragma once
// Stands in for the window system's drawing of its standard controls (buttons, check boxes, edit
// and combo boxes), which Windows draws in one look of its own for every program.

class QStyle;

/// The look the window system draws its controls in: Qt's built-in "Windows" style, whose raised
/// and sunken bevels come from the palette's light and dark roles.
QStyle* ControlStyle();

/// Makes every control of the program drawn in that look from its creation on. Called once, before
/// the first window is made, so that no control is first made up in another style and then again.
void UseControlStyle();
