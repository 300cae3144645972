#pragma once
// Stands in for the outside picture button component: a push button with a caption under a 32 x 32 picture.

#include "platform/toolkit/ole_color.h"

#include <QAbstractButton>
#include <QPixmap>

/// A tall push button with its picture above its caption, on a light grey face.
class MabryPictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit MabryPictureButton(QWidget* parent = nullptr);

    /// Sets the 32 x 32 picture; transparent pixels show the button face.
    void setPicture(const QPixmap& picture);
    /// The picture.
    QPixmap picture() const { return m_picture; }
    /// Sets the face colour (light grey unless told otherwise).
    void setFaceColor(OleColor color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_picture;
};
