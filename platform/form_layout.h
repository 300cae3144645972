#pragma once
// Stands in for the toolkit's stored window layouts: a window's controls as a table in twips.

#include "platform/ole_color.h"

#include <span>

class Form;

/// The kinds of control a layout can hold.
enum class ControlKind { Label, TextBox, ComboBox, CommandButton3D, CheckBox3D, PictureButton };

/// Colour left to the control's own default.
inline constexpr OleColor kDefaultColor = 0xFFFFFFFFu;

/// Extra looks of a control.
enum ControlLook : unsigned {
    LookPlain = 0,
    LookBorder = 1,   ///< single-line border (labels)
    LookCentred = 2,  ///< text centred (labels)
};

/// One control of a window's layout: one row of the window's control table.
struct ControlSpec {
    const char* name;        ///< object name, as the program addresses it
    ControlKind kind;
    const char* caption;     ///< caption or text in the layout
    int left, top, width, height; ///< twips, relative to the client area
    int tabIndex = -1;       ///< focus order; -1 takes no focus
    const char* picture = nullptr;     ///< resource path of a picture button's picture
    OleColor foreColor = kDefaultColor;
    OleColor backColor = kDefaultColor;
    const char* accessibleName = nullptr; ///< for a control without caption
    unsigned look = LookPlain;
    const char* fontName = nullptr;
    int fontPoints = 0;
};

/// One line control: a straight line drawn on the window's surface over its paint.
struct LineSpec {
    const char* name;
    int x1, y1, x2, y2; ///< twips; may run past the client area and are clipped
    OleColor color;
};

/// A whole window's layout: caption, client size in twips, background colour, controls and lines.
struct FormSpec {
    const char* caption;
    int clientWidth, clientHeight;
    OleColor backColor;
    std::span<const ControlSpec> controls;
    std::span<const LineSpec> lines = {};
};

/// Creates the controls of a layout on the form, with names, captions, places, colours and focus order.
void BuildControls(Form& form, std::span<const ControlSpec> layout);
/// Adds the line controls of a layout to the form.
void BuildLines(Form& form, std::span<const LineSpec> lines);
