#include "main_window/build_report.h"

#include "platform/desktop/desktop_notification.h"
#include "platform/toolkit/application_title.h"

void ReportBuildOutcome(const QString& sentence, BuildOutcome outcome)
{
    DesktopNotification notification;
    notification.appName = ApplicationTitle();
    // The names under which data/quillbar.desktop and the icons are installed.
    notification.icon = QStringLiteral("quillbar");
    notification.desktopEntry = QStringLiteral("quillbar");
    notification.summary = sentence;
    notification.urgency = outcome == BuildOutcome::NotMade ? NotificationUrgency::Critical : NotificationUrgency::Normal;
    ShowDesktopNotification(notification, [sentence] { qWarning("%s", qUtf8Printable(sentence)); });
}
