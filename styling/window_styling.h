#pragma once

#include "platform/window_system/window_manager.h"

#include <cstdint>

class Form;
class QWidget;

/// Places the form in the middle of the screen (outer sizes in twips, fractions dropped).
void CenterOnScreen(Form& form);
/// Registers the program owning the window with the 3D control library and turns on its 3D look.
void Register3D(HWND window);
/// Ends the program's registration with the 3D control library, if it ever registered.
void Unregister3D(HWND window);
/// Gives a fixed-double-bordered form the 3D dialog look; other forms are left untouched.
void SetDialogLook(Form& form);
/// Paints a raised-and-sunken panel frame on the form around the controls first to last: its outer
/// edge `marginTwips` outside them, its inner edge `insetTwips` inside that.
void DrawPanelFrame(Form& form, const QWidget& first, const QWidget& last, int16_t marginTwips, int16_t insetTwips);
/// Puts the form into the top-most band or back among normal windows, showing it without activating it.
void SetTopmost(Form& form, bool onTop);

/// The offset that centres a length within another: (outer - inner) / 2, truncated toward zero.
constexpr int CenteredOffset(int outer, int inner)
{
    return (outer - inner) / 2;
}
