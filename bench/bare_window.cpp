// The yardstick for bench_startup: the least a Qt program does to show a window of the main
// window's caption and client size. Nothing else of the program is linked in.
#include "platform/twips.h"
#include "resources/main_window_layout.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(main_window_layout::kCaption));
    window.setFixedSize(TwipsToPixels(main_window_layout::kClientWidth),
                        TwipsToPixels(main_window_layout::kClientHeight));
    window.show();
    return QApplication::exec();
}
