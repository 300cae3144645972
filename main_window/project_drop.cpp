#include "main_window/project_drop.h"

#include "settings/project_list.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// A copy or a link, never a move: the source would then delete the makefile.
Qt::DropAction actionFor(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}
} // namespace

ProjectDrop::ProjectDrop(QWidget& window, QLineEdit& field, const QWidget& addButton)
    : QObject(&window)
    , m_addButton(addButton)
{
    // The window takes what is dropped on its controls; the field, which takes text drops of its
    // own, is watched as well.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    field.installEventFilter(this);
}

bool ProjectDrop::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event); // a drag-enter and a drag-move event are drop events
    const QStringList files = localFiles(drop->mimeData());
    if (files.isEmpty())
        return false;
    const Qt::DropAction action = actionFor(drop->possibleActions());
    if (!m_addButton.isEnabled() || action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    if (type == QEvent::Drop)
        AddProjects(files);
    return true;
}
