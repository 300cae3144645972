#include "platform/toolkit/form.h"

#include "platform/toolkit/control_accessibility.h"
#include "platform/toolkit/twips.h"
#include "platform/window_system/frame_extents.h"
#include "platform/window_system/show_state.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {
// How long after the first framing a window manager may still change the frame.
constexpr int kFrameSettleMs = 100;

// Draws a one-pixel line. A level or upright one, where one pixel of the painter is one of the
// screen, is a row or column of pixels and is filled as such: the pen's path sets it pixel by
// pixel, at many times the cost. Anything else is drawn with the pen.
void drawOnePixelLine(QPainter& painter, const QPoint& from, const QPoint& to, const QColor& color)
{
    // The engine's device is the one painted into, also where the widget's painting is redirected
    // (QWidget::render into an image of another scale).
    // A moved origin (the client area below the window's own title bar) keeps pixels whole.
    const bool unscaled = painter.worldTransform().type() <= QTransform::TxTranslate
        && painter.paintEngine()->paintDevice()->devicePixelRatio() == 1.0;
    if (unscaled && (from.x() == to.x() || from.y() == to.y())) {
        painter.fillRect(QRect(from, to).normalized(), color);
        return;
    }
    painter.setPen(QPen(color, 0));
    painter.drawLine(from, to);
}
} // namespace

Form::Form(const QString& name, const QString& caption, int clientWidthTwips, int clientHeightTwips,
           BorderStyle border)
    : m_borderStyle(border)
{
    InstallControlAccessibility();
    setObjectName(name);
    setWindowTitle(caption);
    resize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    m_handle = RegisterWindow(this);
    // A form's title bar has all three boxes until its window says otherwise; its border
    // decides whether it may be resized.
    SetWindowLong(m_handle, GWL_STYLE,
                  StyleOfKind(WindowKind::Main) | (border == BorderStyle::Sizable ? WS_THICKFRAME : 0));
}

Form::Form(const QString& name, const FormSpec& layout, BorderStyle border)
    : Form(name, QString::fromUtf8(layout.caption.value), layout.clientWidthTwips.value,
           layout.clientHeightTwips.value, border)
{
    setBackColor(layout.backColor.value);
    BuildControls(*this, layout.controls);
    BuildLines(*this, layout.lines);
}

Form::~Form()
{
    ForgetWindow(m_handle);
}

int Form::outerLeftTwips() const
{
    return PixelsToTwips(frameGeometry().x());
}

void Form::setOuterLeftTwips(int left)
{
    move(TwipsToPixels(left), pos().y());
}

int Form::outerTopTwips() const
{
    return PixelsToTwips(frameGeometry().y());
}

void Form::setOuterTopTwips(int top)
{
    move(pos().x(), TwipsToPixels(top));
}

void Form::setOuterPlaceTwips(int left, int top)
{
    move(TwipsToPixels(left), TwipsToPixels(top));
}

int Form::outerWidthTwips() const
{
    const QMargins frame = outerFrame();
    return PixelsToTwips(width() + frame.left() + frame.right());
}

int Form::outerHeightTwips() const
{
    const QMargins frame = outerFrame();
    return PixelsToTwips(height() + frame.top() + frame.bottom());
}

QMargins Form::outerFrame() const
{
    // Asked of the native window rather than taken from frameGeometry(), which Qt updates only
    // when the window moves: a manager may change the frame in place.
    if (const QWindow* native = windowHandle(); native && isVisible()) {
        if (const QMargins frame = native->frameMargins(); !frame.isNull())
            return frame;
    }
    return m_expectedFrame;
}

void Form::runLoad()
{
    // Load steps measure the window before it is shown, when the window system knows no frame
    // yet; the window manager says beforehand what it will draw, once its answer has come (it is
    // asked after the first window's first frame). Its place needs no such help: a place set
    // before the first show is taken as that of the frame.
    m_expectedFrame = KnownFrameExtents();
    onLoad();
}

void Form::afterFirstFrame()
{
    RequestFrameExtents(*this);
    // A window manager may leave a new window unfocused when the toolkit answers its offer of
    // the focus too early (xfwm4, now and then): a shown window asks for it as well.
    if (std::exchange(m_activateAfterFirstFrame, false) && isVisible() && !isActiveWindow())
        activateWindow();
}

void Form::whenFrameKnown(std::function<void()> placeAgain)
{
    m_placeAgain = std::move(placeAgain);
}

bool Form::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ContentsRectChange)
        keepClientArea();
    if (type == QEvent::Show) {
        StartInCurrentState(*this); // sent before the window is mapped
        m_firstFramePending = true;
        // Read now: a show without activation sets the attribute for the show alone.
        m_activateAfterFirstFrame = !testAttribute(Qt::WA_ShowWithoutActivating);
    }
    // What waits for the window manager comes once the frame is on the screen: the paint is
    // followed by the frame's flush, and a queued call by both.
    if (type == QEvent::Paint && std::exchange(m_firstFramePending, false))
        QMetaObject::invokeMethod(this, &Form::afterFirstFrame, Qt::QueuedConnection);
    // The window manager frames the window after its first show: the client area moves into the
    // frame. A window placed by a frame that was not known then (the manager had not answered
    // yet, or never does) is placed again, once, when the frame has settled: a manager may still
    // change it right after the first show, as it reads the window's hints again.
    if (m_placeAgain && !m_frameSettling && (type == QEvent::Move || type == QEvent::Resize) && isVisible() &&
        frameGeometry() != geometry()) {
        m_frameSettling = true;
        QTimer::singleShot(kFrameSettleMs, this, [this] {
            const auto placeAgain = std::exchange(m_placeAgain, {});
            if (placeAgain && outerFrame() != m_expectedFrame)
                placeAgain();
        });
    }
    return QWidget::event(event);
}

void Form::keepClientArea()
{
    // A title bar of the window's own takes the top of the window: the window grows by it and
    // the controls move below it, so that the client area keeps its size and its places.
    const QPoint origin = clientOrigin();
    const QPoint shift = origin - std::exchange(m_clientOrigin, origin);
    if (shift.isNull())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->pos() + shift);
    resize(width() + shift.x(), height() + shift.y());
}

void Form::setBackColor(OleColor color)
{
    m_backColor = color;
    SetPaletteColor(*this, QPalette::Window, color);
    setAutoFillBackground(true);
}

void Form::drawLine(int x1, int y1, int x2, int y2, OleColor color)
{
    if (!m_painter || m_drawStyle == DrawInvisible)
        return;
    drawOnePixelLine(*m_painter, QPoint(TwipsToPixels(x1), TwipsToPixels(y1)),
                     QPoint(TwipsToPixels(x2), TwipsToPixels(y2)), ToQColor(color));
}

void Form::drawBox(int x1, int y1, int x2, int y2, OleColor color)
{
    if (!m_painter)
        return;
    const QRect box = QRect(QPoint(TwipsToPixels(x1), TwipsToPixels(y1)),
                            QPoint(TwipsToPixels(x2), TwipsToPixels(y2)))
                          .normalized();
    if (m_fillStyle == FillSolid)
        m_painter->fillRect(box, ToQColor(m_fillColor));
    if (m_drawStyle == DrawInvisible)
        return;
    // A one-pixel outline on the box's own edge pixels: both "solid" and "inside solid" look the
    // same at this width.
    const QColor outline = ToQColor(color);
    drawOnePixelLine(*m_painter, box.topLeft(), box.topRight(), outline);
    drawOnePixelLine(*m_painter, box.topRight(), box.bottomRight(), outline);
    drawOnePixelLine(*m_painter, box.bottomLeft(), box.bottomRight(), outline);
    drawOnePixelLine(*m_painter, box.topLeft(), box.bottomLeft(), outline);
}

void Form::addLineControl(int x1, int y1, int x2, int y2, OleColor color)
{
    m_lineControls.push_back({x1, y1, x2, y2, color});
}

void Form::Refresh()
{
    repaint();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->repaint();
}

void Form::minimize()
{
    setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(clientOrigin());
    m_painter = &painter;
    onPaint();
    const int savedStyle = m_drawStyle;
    m_drawStyle = DrawSolid;
    for (const LineControl& line : m_lineControls)
        drawLine(line.x1, line.y1, line.x2, line.y2, line.color);
    m_drawStyle = savedStyle;
    m_painter = nullptr;
}

void Form::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar unloads the window, which runs its close steps; the slot does
    // the rest, so Qt's own close is not needed.
    event->ignore();
    if (m_unloadRequest)
        m_unloadRequest();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // Only keys the focused control left alone arrive here, so a focused button's own Enter and
    // a field's own Escape come first.
    QAbstractButton* button = nullptr;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            button = m_defaultButton;
        else if (event->key() == Qt::Key_Escape)
            button = m_cancelButton;
    }
    if (button && button->isEnabled() && button->isVisible()) {
        button->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}
