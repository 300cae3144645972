#include "styling/window_styling.h"

#include "platform/toolkit/form.h"
#include "platform/toolkit/twips.h"
#include "platform/window_system/ctl3d.h"
#include "settings/app_state.h"

#include <QWidget>

namespace {
constexpr int32_t kModalFrame = DS_MODALFRAME;
// The black outline sits this many twips outside the outer edge, whatever the display's scale.
constexpr int16_t kOutlineOffsetTwips = 15;

struct TwipsRect {
    int16_t left, top, width, height;
};

// In the client area's twips, as the form draws.
TwipsRect controlRectTwips(const Form& form, const QWidget& control)
{
    const QRect r = control.geometry().translated(-form.clientOrigin());
    return {static_cast<int16_t>(PixelsToTwips(r.x())), static_cast<int16_t>(PixelsToTwips(r.y())),
            static_cast<int16_t>(PixelsToTwips(r.width())),
            static_cast<int16_t>(PixelsToTwips(r.height()))};
}
} // namespace

void CenterOnScreen(Form& form)
{
    form.setOuterLeftTwips(CenteredOffset(ScreenWidthTwips(), form.outerWidthTwips()));
    form.setOuterTopTwips(CenteredOffset(ScreenHeightTwips(), form.outerHeightTwips()));
    // Before the first show the outer size is what the window manager said it would draw; where
    // it had not answered yet, or never does, the shown window is corrected by one move once its
    // frame is there.
    form.whenFrameKnown([&form] {
        form.setOuterPlaceTwips(CenteredOffset(ScreenWidthTwips(), form.outerWidthTwips()),
                                CenteredOffset(ScreenHeightTwips(), form.outerHeightTwips()));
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

void DrawPanelFrame(Form& form, const QWidget& first, const QWidget& last, int16_t marginTwips, int16_t insetTwips)
{
    form.setDrawStyle(DrawInsideSolid);
    form.setFillStyle(FillSolid);
    form.setFillColor(kLightGrayColor);

    const TwipsRect a = controlRectTwips(form, first);
    const TwipsRect b = controlRectTwips(form, last);
    const int16_t m = marginTwips;
    const int16_t i = insetTwips;
    const int16_t x1 = static_cast<int16_t>(a.left - m);
    const int16_t y1 = static_cast<int16_t>(a.top - m);
    const int16_t x2 = static_cast<int16_t>(b.left + b.width + m);
    const int16_t y2 = static_cast<int16_t>(b.top + b.height + m);

    const int16_t o = kOutlineOffsetTwips;
    form.drawBox(x1 - o, y1 - o, x2 + o, y2 + o, kBlackColor);
    form.drawLine(x1, y1, x2, y1, kWhiteColor);
    form.drawLine(x1, y1, x1, y2, kWhiteColor);
    form.drawLine(x1, y2, x2, y2, kDarkGrayColor);
    form.drawLine(x2, y1, x2, y2, kDarkGrayColor);
    form.drawLine(x1 + i, y1 + i, x2 - i, y1 + i, kDarkGrayColor);
    form.drawLine(x1 + i, y1 + i, x1 + i, y2 - i, kDarkGrayColor);
    form.drawLine(x1 + i, y2 - i, x2 - i, y2 - i, kWhiteColor);
    form.drawLine(x2 - i, y1 + i, x2 - i, y2 - i, kWhiteColor);
}

void SetTopmost(Form& form, bool onTop)
{
    SetWindowPos(form.hWnd(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
