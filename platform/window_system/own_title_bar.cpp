#include "platform/window_system/own_title_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace {
constexpr const char* kTitleBarName = "quillbarTitleBar";
// As high as Qt's decoration, its close button where that one has it.
constexpr int kHeight = 30;
constexpr int kButtonSize = 18;
constexpr int kButtonRightMargin = 8;

class OwnTitleBar final : public QWidget {
public:
    OwnTitleBar(QWidget& window, bool closeButton) : QWidget(&window)
    {
        setObjectName(QString::fromLatin1(kTitleBarName));
        window.installEventFilter(this);
        if (closeButton) {
            m_close = new QToolButton(this);
            m_close->setText(QStringLiteral("\u2715"));
            m_close->setAutoRaise(true);
            m_close->setFocusPolicy(Qt::NoFocus);
            m_close->setAccessibleName(QStringLiteral("Close"));
            connect(m_close, &QToolButton::clicked, &window, &QWidget::close);
        }
        place();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        if (event->type() == QEvent::WindowTitleChange)
            update();
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(115));
        p.setPen(palette().color(QPalette::WindowText));
        const int right = m_close ? m_close->geometry().left() : width();
        p.drawText(QRect(kButtonRightMargin, 0, right - 2 * kButtonRightMargin, height()),
                   Qt::AlignCenter | Qt::TextSingleLine, window()->windowTitle());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

private:
    void place()
    {
        QWidget& w = *window();
        setGeometry(0, 0, w.width(), kHeight);
        if (m_close)
            m_close->setGeometry(width() - kButtonRightMargin - kButtonSize, (kHeight - kButtonSize) / 2, kButtonSize,
                                 kButtonSize);
        raise();
    }

    QToolButton* m_close = nullptr;
};
} // namespace

void GiveOwnTitleBar(QWidget& window, bool closeButton)
{
    if (window.findChild<QWidget*>(QString::fromLatin1(kTitleBarName), Qt::FindDirectChildrenOnly))
        return;
    // The layout keeps the window's controls below the bar.
    QMargins margins = window.contentsMargins();
    margins.setTop(margins.top() + kHeight);
    window.setContentsMargins(margins);
    new OwnTitleBar(window, closeButton);
}
