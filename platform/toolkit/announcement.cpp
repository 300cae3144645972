#include "platform/toolkit/announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QString>
#include <QWidget>

namespace {

/// The sentence, kept as an object of the window that screen readers see as a notification
/// appearing each time it is announced.
class Announcement final : public QObject {
public:
    explicit Announcement(QWidget& window)
        : QObject(&window)
    {
    }
    QString sentence;
};

class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement* announcement)
        : QAccessibleObject(announcement)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcement*>(object())->sentence : QString();
    }
    QAccessible::State state() const override { return {}; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* announcementAccessibility(const QString&, QObject* object)
{
    if (auto* announcement = dynamic_cast<Announcement*>(object))
        return new AnnouncementAccessible(announcement);
    return nullptr;
}

Announcement* announcementOf(const QWidget& window)
{
    for (QObject* child : window.children()) {
        if (auto* announcement = dynamic_cast<Announcement*>(child))
            return announcement;
    }
    return nullptr;
}

} // namespace

void Announce(QWidget& window, const QString& sentence)
{
    if (!QAccessible::isActive())
        return;
    static const bool installed = [] {
        QAccessible::installFactory(announcementAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    Announcement* announcement = announcementOf(window);
    if (!announcement)
        announcement = new Announcement(window);
    announcement->sentence = sentence;
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
