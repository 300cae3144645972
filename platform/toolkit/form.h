#pragma once
// Stands in for the windowing toolkit's form: a top-level window measured in twips, with load,
// paint and unload handlers, a background colour and a drawing surface.

#include "platform/toolkit/form_layout.h"
#include "platform/toolkit/ole_color.h"
#include "platform/window_system/window_manager.h"

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QPainter;

/// Border styles of a form; only FixedDouble is used by this program.
enum class BorderStyle : int { None = 0, FixedSingle = 1, Sizable = 2, FixedDouble = 3 };

/// Line styles of the drawing surface.
enum DrawStyle : int { DrawSolid = 0, DrawInvisible = 5, DrawInsideSolid = 6 };
/// Fill styles of the drawing surface.
enum FillStyle : int { FillSolid = 0, FillTransparent = 1 };

/// A top-level window with the toolkit's properties; subclasses are the program's windows.
class Form : public QWidget {
    Q_OBJECT
public:
    /// Creates the window hidden, with a client area of the given size in twips.
    Form(const QString& name, const QString& caption, int clientWidthTwips, int clientHeightTwips,
         BorderStyle border);
    /// Creates the window hidden, with the layout's caption, size, colour, controls and lines.
    Form(const QString& name, const FormSpec& layout, BorderStyle border);
    ~Form() override;

    /// The outer left edge in twips, relative to the screen.
    int outerLeftTwips() const;
    /// Moves the window so that its outer left edge is at the given twips.
    void setOuterLeftTwips(int left);
    /// The outer top edge in twips.
    int outerTopTwips() const;
    /// Moves the window so that its outer top edge is at the given twips.
    void setOuterTopTwips(int top);
    /// Moves the window's outer top-left corner to the given twips in one move.
    void setOuterPlaceTwips(int left, int top);
    /// Where the client area starts in the window: below a title bar the window draws itself,
    /// else at its corner. Controls and drawing are placed from it.
    QPoint clientOrigin() const { return contentsRect().topLeft(); }
    /// The outer width (frame and caption bar included) in twips; width() is the window's, in
    /// pixels, the client's unless the window draws its own title bar.
    int outerWidthTwips() const;
    /// The outer height in twips; height() is the window's, in pixels (see outerWidthTwips).
    int outerHeightTwips() const;

    /// The border style chosen at creation.
    BorderStyle borderStyle() const { return m_borderStyle; }
    /// The window's handle.
    HWND hWnd() const { return m_handle; }
    /// Sets the background colour.
    void setBackColor(OleColor color);
    /// The background colour as last set.
    OleColor backColor() const { return m_backColor; }

    /// Surface settings used by the drawing calls; they stay set until the form is unloaded.
    void setDrawStyle(int style) { m_drawStyle = style; }
    void setFillStyle(int style) { m_fillStyle = style; }
    void setFillColor(OleColor color) { m_fillColor = color; }
    int drawStyle() const { return m_drawStyle; }
    int fillStyle() const { return m_fillStyle; }
    OleColor fillColor() const { return m_fillColor; }
    /// Draws a line between two points in twips, in the given colour (only while painting).
    void drawLine(int x1, int y1, int x2, int y2, OleColor color);
    /// Draws a box between two corners in twips: outline in the given colour, interior by the fill settings.
    void drawBox(int x1, int y1, int x2, int y2, OleColor color);

    /// Repaints the window at once rather than at the next ordinary repaint.
    void Refresh();
    /// Sets the window state to minimized.
    void minimize();

    /// Runs the load handler; called once by the window's slot when the window is created.
    void runLoad();
    /// Runs the unload handler; called once by the window's slot before the window is destroyed.
    void runUnload() { onUnload(); }
    /// The control of the given name and type, as the layout created it. A name the layout does
    /// not hold, or a control of another type, stops the program with both named: the windows
    /// look their controls up once, as they are built, so a misspelt name shows at the first start
    /// rather than as a crash at some later use of the control.
    template <class T>
    T* control(const char* name) const
    {
        T* found = findChild<T*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (!found)
            qFatal("the window %s has no control %s of type %s", qPrintable(objectName()), name,
                   T::staticMetaObject.className());
        return found;
    }

    /// Adds a graphical line control, drawn over what the paint handler drew.
    void addLineControl(int x1, int y1, int x2, int y2, OleColor color);

    /// Runs `placeAgain` once, when the window manager has framed the shown window, if the frame
    /// differs from the one the window was measured with before it was shown.
    void whenFrameKnown(std::function<void()> placeAgain);

    /// What kind of window a screen reader announces: a frame unless told otherwise.
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    /// The buttons that Enter and Escape press when the focused control takes neither key.
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

    /// What closing the window from its title bar does: unloading it through its slot.
    void setUnloadRequest(std::function<void()> request) { m_unloadRequest = std::move(request); }

protected:
    /// The load handler.
    virtual void onLoad() {}
    /// The paint handler; the drawing calls work inside it.
    virtual void onPaint() {}
    /// The unload handler (close steps).
    virtual void onUnload() {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The frame around the client area: as the window system reports it, or before the window
    /// is framed, as the window manager said it would draw it (none before it has answered).
    QMargins outerFrame() const;
    /// Keeps the client area's size and the controls' places when the client origin moves.
    void keepClientArea();
    /// Once a show's first frame is on the screen: the steps that wait for the window manager.
    void afterFirstFrame();

    BorderStyle m_borderStyle;
    QMargins m_expectedFrame;
    HWND m_handle = 0;
    OleColor m_backColor = 0;
    int m_drawStyle = DrawSolid;
    int m_fillStyle = FillTransparent;
    OleColor m_fillColor = 0;
    QPainter* m_painter = nullptr;
    struct LineControl {
        int x1, y1, x2, y2;
        OleColor color;
    };
    std::vector<LineControl> m_lineControls;
    std::function<void()> m_unloadRequest;
    std::function<void()> m_placeAgain;
    bool m_frameSettling = false;
    bool m_firstFramePending = false;
    bool m_activateAfterFirstFrame = false;
    QPoint m_clientOrigin;
    QAccessible::Role m_accessibleRole = QAccessible::Window;
    QAbstractButton* m_defaultButton = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
};
