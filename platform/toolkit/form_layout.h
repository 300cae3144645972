#pragma once
// Stands in for the toolkit's stored window layouts: a window's controls as a table in twips.

#include "platform/toolkit/ole_color.h"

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

/// The tab index of a control that takes no focus.
inline constexpr int kNoFocus = -1;

/// A field a layout row must give. It has no default, so a row written with designated
/// initializers that leaves it out does not compile.
template <class T>
struct Required {
    constexpr Required(T given) : value(given) {}
    T value;
};

/// A control's place in twips, relative to the client area; all four are required.
struct TwipsPlace {
    constexpr TwipsPlace(int leftTwips, int topTwips, int widthTwips, int heightTwips)
        : left(leftTwips), top(topTwips), width(widthTwips), height(heightTwips)
    {
    }
    int left, top, width, height;
};

/// A point in twips.
struct TwipsPoint {
    constexpr TwipsPoint(int xTwips, int yTwips) : x(xTwips), y(yTwips) {}
    int x, y;
};

/// One control of a window's layout: one row of the window's control table, written with
/// designated initializers. Name, kind and place are required; every other field has the named
/// default shown.
struct ControlSpec {
    Required<const char*> name;        ///< object name, as the program addresses it
    Required<ControlKind> kind;
    TwipsPlace place;
    int tabIndex = kNoFocus;           ///< focus order
    const char* caption = "";          ///< caption or text in the layout
    const char* picture = nullptr;     ///< name of a picture button's picture (LoadPicture)
    OleColor foreColor = kDefaultColor;
    OleColor backColor = kDefaultColor;
    const char* accessibleName = nullptr; ///< for a control without caption
    unsigned look = LookPlain;
    const char* fontName = nullptr;    ///< the toolkit's default font when not given
    int fontPoints = 0;
};

/// One line control: a straight line drawn on the window's surface over its paint. Its ends may
/// lie past the client area; the line is clipped.
struct LineSpec {
    Required<const char*> name;
    TwipsPoint from;
    TwipsPoint to;
    Required<OleColor> color;
};

/// A whole window's layout: caption, client size in twips, background colour, controls and lines.
struct FormSpec {
    Required<const char*> caption;
    Required<int> clientWidthTwips;
    Required<int> clientHeightTwips;
    Required<OleColor> backColor;
    std::span<const ControlSpec> controls;
    std::span<const LineSpec> lines = {};
};

/// Creates the controls of a layout on the form, with names, captions, places, colours and focus order.
void BuildControls(Form& form, std::span<const ControlSpec> layout);
/// Adds the line controls of a layout to the form.
void BuildLines(Form& form, std::span<const LineSpec> lines);
