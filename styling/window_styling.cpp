#include "styling/window_styling.h"

#include "platform/toolkit/form.h"
#include "platform/toolkit/twips.h"
#include "platform/window_system/ctl3d.h"
#include "settings/app_state.h"

#include <QWidget>

namespace {
constexpr int32_t kModalFrame = DS_MODALFRAME;
// The black outline sits this many twips outside the outer edge, whatever the display's scale.
constexpr int16_t kOutlineOffset = 15;

constexpr OleColor kBlack = RGB(0, 0, 0);
constexpr OleColor kDarkGray = RGB(128, 128, 128);
constexpr OleColor kWhite = RGB(255, 255, 255);
constexpr OleColor kLightGray = RGB(192, 192, 192);

struct TwipsRect {
    int16_t left, top, width, height;
};

TwipsRect controlRect(const QWidget& control)
{
    const QRect r = control.geometry();
    return {static_cast<int16_t>(PixelsToTwips(r.x())), static_cast<int16_t>(PixelsToTwips(r.y())),
            static_cast<int16_t>(PixelsToTwips(r.width())),
            static_cast<int16_t>(PixelsToTwips(r.height()))};
}
} // namespace

void CenterOnScreen(Form& form)
{
    form.setLeft(CenteredOffset(ScreenWidth(), form.Width()));
    form.setTop(CenteredOffset(ScreenHeight(), form.Height()));
    // Before the first show the outer size is what the window manager said it would draw; where
    // it had not answered yet, or never does, the shown window is corrected by one move once its
    // frame is there.
    form.whenFrameKnown([&form] {
        form.setPlace(CenteredOffset(ScreenWidth(), form.Width()), CenteredOffset(ScreenHeight(), form.Height()));
    });
}

void Register3D(HWND window)
{
    State().Ctl3dRegistered = 1;
    const uint16_t instance = GetWindowWord(window, GWW_HINSTANCE);
    Ctl3dRegister(instance);
    Ctl3dAutoSubclass(instance);
}

void Unregister3D(HWND window)
{
    if (State().Ctl3dRegistered != 1)
        return;
    Ctl3dUnregister(GetWindowWord(window, GWW_HINSTANCE));
}

void SetDialogLook(Form& form)
{
    const HWND handle = form.hWnd();
    if (form.borderStyle() != BorderStyle::FixedDouble)
        return;
    form.setBackColor(kSystemButtonFace);
    SetWindowLong(handle, GWL_STYLE, GetWindowLong(handle, GWL_STYLE) | kModalFrame);
    Ctl3dSubclassDlgEx(handle, 0);
}

void DrawPanelFrame(Form& form, const QWidget& first, const QWidget& last, int16_t margin, int16_t inset)
{
    form.setDrawStyle(DrawInsideSolid);
    form.setFillStyle(FillSolid);
    form.setFillColor(kLightGray);

    const TwipsRect a = controlRect(first);
    const TwipsRect b = controlRect(last);
    const int16_t m = margin;
    const int16_t i = inset;
    const int16_t x1 = static_cast<int16_t>(a.left - m);
    const int16_t y1 = static_cast<int16_t>(a.top - m);
    const int16_t x2 = static_cast<int16_t>(b.left + b.width + m);
    const int16_t y2 = static_cast<int16_t>(b.top + b.height + m);

    form.drawBox(x1 - kOutlineOffset, y1 - kOutlineOffset, x2 + kOutlineOffset, y2 + kOutlineOffset, kBlack);
    form.drawLine(x1, y1, x2, y1, kWhite);
    form.drawLine(x1, y1, x1, y2, kWhite);
    form.drawLine(x1, y2, x2, y2, kDarkGray);
    form.drawLine(x2, y1, x2, y2, kDarkGray);
    form.drawLine(x1 + i, y1 + i, x2 - i, y1 + i, kDarkGray);
    form.drawLine(x1 + i, y1 + i, x1 + i, y2 - i, kDarkGray);
    form.drawLine(x1 + i, y2 - i, x2 - i, y2 - i, kWhite);
    form.drawLine(x2 - i, y1 + i, x2 - i, y2 - i, kWhite);
}

void SetTopmost(Form& form, bool onTop)
{
    SetWindowPos(form.hWnd(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
