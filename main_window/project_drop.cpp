#include "main_window/project_drop.h"

#include "settings/project_list.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The file's name on this computer: a file: address's path, without its host.
QString localName(const QUrl& url)
{
    return url.path(QUrl::FullyDecoded);
}

// Why a dropped file: address cannot be stored as a project; nothing when it can.
std::optional<QString> refusal(const QUrl& url)
{
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0
        && host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("it is a file of another computer");
    // The name as the file system holds it: bytes that are no text of the names' encoding would be
    // stored as U+FFFD, which names no file.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString name = localName(url);
    if (QFile::encodeName(name) != bytes)
        return QStringLiteral("its name is not valid text");
    // A line break would end the line of QBAR.INI, a NUL the name.
    if (name.contains(u'\n') || name.contains(u'\r') || name.contains(QChar(0)))
        return QStringLiteral("its name holds a line break or a NUL");
    // The command line takes double quotes away wherever they stand.
    if (name.contains(u'"'))
        return QStringLiteral("its name holds a double quote");
    const QFileInfo file(name);
    if (file.isSymLink() && !file.exists())
        return QStringLiteral("it is a link that leads nowhere");
    if (!file.exists())
        return QStringLiteral("there is no such file");
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (!file.isFile())
        return QStringLiteral("it is not a regular file");
    return std::nullopt;
}

// The dropped files to store, as Add takes a typed name: one with a blank in double quotes, as the
// command line is split at blanks. Other file: addresses are refused, one line each.
QStringList projectsToStore(const QList<QUrl>& files)
{
    QStringList projects;
    for (const QUrl& url : files) {
        if (const std::optional<QString> why = refusal(url)) {
            qWarning("\"%s\" is not added to the list: %s", url.toEncoded().constData(), qUtf8Printable(*why));
            continue;
        }
        const QString name = localName(url);
        const bool hasBlank = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); });
        projects << (hasBlank ? u'"' + name + u'"' : name);
    }
    return projects;
}

QList<QUrl> fileUrls(const QMimeData* data)
{
    QList<QUrl> files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url;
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
    , m_field(field)
    , m_addButton(addButton)
{
    // The window takes what is dropped on its controls; the field, which takes text drops of its
    // own, is watched as well.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    field.installEventFilter(this);
}

bool ProjectDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event); // a drag-enter and a drag-move event are drop events
    const QList<QUrl> files = fileUrls(drop->mimeData());
    if (files.isEmpty())
        return watched == &m_field && passOnAsCopy(watched, event);
    const Qt::DropAction action = actionFor(drop->possibleActions());
    if (!m_addButton.isEnabled() || action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    if (type == QEvent::Drop) {
        if (const QStringList projects = projectsToStore(files); !projects.isEmpty())
            AddProjects(projects);
    }
    return true;
}

// The field takes the drop of a text itself, but as the action the source proposes, a move when
// the source or Shift asks for one (for a drag of another program's, the first the source offers,
// whatever else it allows), and the source then deletes the text. The field is given the event
// itself and the action is made a copy afterwards; a drag that cannot be a copy is refused. Text
// moved within the field is the field's own editing.
bool ProjectDrop::passOnAsCopy(QObject* field, QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->source() == field)
        return false;
    if (!(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    field->event(event); // past the event filters, this one among them
    if (drop->isAccepted())
        drop->setDropAction(Qt::CopyAction);
    return true;
}
