#include "platform/toolkit/picture_button.h"

#include "platform/toolkit/button_keys.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
constexpr int kPictureSize = 32;
constexpr int kGap = 2;
} // namespace

MabryPictureButton::MabryPictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFaceColor(kLightGrayColor);
}

void MabryPictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void MabryPictureButton::setFaceColor(OleColor color)
{
    SetPaletteColor(*this, QPalette::Button, color);
}

QSize MabryPictureButton::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return {qMax(kPictureSize, caption.width()) + 12, kPictureSize + kGap + caption.height() + 12};
}

void MabryPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus())
        option.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const int shift = isDown() ? 1 : 0;
    const QRect content = rect().adjusted(4 + shift, 4 + shift, -4 + shift, -4 + shift);
    const int textHeight = fontMetrics().height();
    const int blockHeight = kPictureSize + kGap + textHeight;
    const int top = content.top() + (content.height() - blockHeight) / 2;

    if (!m_picture.isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap shown = QIcon(m_picture).pixmap(QSize(kPictureSize, kPictureSize), mode);
        painter.drawPixmap(content.left() + (content.width() - kPictureSize) / 2, top, shown);
    }
    const QRect textRect(content.left(), top + kPictureSize + kGap, content.width(), textHeight);
    style()->drawItemText(&painter, textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect.adjusted(-2, 0, 2, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void MabryPictureButton::keyPressEvent(QKeyEvent* event)
{
    if (!PressOnEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}
