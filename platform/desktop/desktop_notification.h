#pragma once
// Stands in for the desktop's notification service, org.freedesktop.Notifications on the session
// bus: a short message shown beside the windows.

#include <QString>

#include <functional>

/// How urgent a notification is, as the service's hint "urgency" takes it.
enum class NotificationUrgency : unsigned char { Low = 0, Normal = 1, Critical = 2 };

/// A notification to show.
struct DesktopNotification {
    QString appName;      ///< The program's name as the service shows it.
    QString icon;         ///< An icon name of the icon theme ("quillbar").
    QString desktopEntry; ///< The program's desktop entry, without ".desktop".
    QString summary;
    QString body;
    NotificationUrgency urgency = NotificationUrgency::Normal;
};

/// Hands the notification to the service and returns without waiting for it; notShown runs later,
/// on this thread, when there is no session bus, no service on it, or the service refuses it.
void ShowDesktopNotification(const DesktopNotification& notification, std::function<void()> notShown);
