// The yardstick for bench_startup: the least a Qt program does to show a window like the main
// window: its caption and client size, and plain Qt controls where it has its own, with the same
// captions and places: an editable combo box with a few entries, four buttons with 32x32 pictures and
// captions, two small buttons and the label. Nothing else of the program is linked in; the
// pictures are filled squares, so that no image is read.
#include "platform/toolkit/twips.h"
#include "resources/main_window_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

void place(QWidget* control, const ControlSpec& row)
{
    control->setGeometry(TwipsToPixels(row.place.left), TwipsToPixels(row.place.top),
                         TwipsToPixels(row.place.width), TwipsToPixels(row.place.height));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(main_window_layout::kCaption));
    window.setFixedSize(TwipsToPixels(main_window_layout::kClientWidthTwips),
                        TwipsToPixels(main_window_layout::kClientHeightTwips));
    QPixmap picture(32, 32);
    picture.fill(Qt::darkBlue);
    for (const ControlSpec& row : main_window_layout::kControls) {
        const QString caption = QString::fromUtf8(row.caption);
        switch (row.kind.value) {
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(&window);
            combo->setEditable(true);
            combo->addItems({QStringLiteral("C:\\VB\\PROJECTS\\ONE.MAK"), QStringLiteral("C:\\VB\\PROJECTS\\TWO.MAK"),
                             QStringLiteral("C:\\VB\\PROJECTS\\THREE.MAK")});
            place(combo, row);
            break;
        }
        case ControlKind::PictureButton: {
            auto* button = new QToolButton(&window);
            button->setText(caption);
            button->setIcon(picture);
            button->setIconSize(QSize(32, 32));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            place(button, row);
            break;
        }
        case ControlKind::CommandButton3D:
            place(new QPushButton(caption, &window), row);
            break;
        case ControlKind::Label:
            place(new QLabel(caption, &window), row);
            break;
        default:
            break;
        }
    }
    window.show();
    return QApplication::exec();
}
