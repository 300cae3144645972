// A drag source for tests of the real program under Xvfb, as a file manager or an editor starts a
// drag: a window at the screen's top left corner that, at a press of the mouse, drags file:
// addresses (or, after "--text", a text) offering a copy or a move, a move first, as a file
// manager does. It prints the action the drop ended in ("copy", "move", "none") and ends once the
// target has had time to fetch the data, which it asks for after the drop.
// Usage: drag_source ADDRESS...  |  drag_source --text TEXT
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource final : public QWidget {
public:
    explicit DragSource(QStringList words) : m_words(std::move(words)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        if (m_words.value(0) == QStringLiteral("--text")) {
            data->setText(m_words.value(1));
        } else {
            QList<QUrl> urls;
            for (const QString& word : std::as_const(m_words))
                urls << QUrl::fromEncoded(word.toLatin1());
            data->setUrls(urls);
        }
        // Kept until the end: the target fetches the data from it after the drop.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("%s\n", action == Qt::CopyAction ? "copy" : action == Qt::MoveAction ? "move" : "none");
        std::fflush(stdout);
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

private:
    QStringList m_words;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    DragSource source(app.arguments().mid(1));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(0, 0, 200, 150);
    source.show();
    return QApplication::exec();
}
