#include "main_window/build_end_announcement.h"

QString BuildEndAnnouncement()
{
    return QStringLiteral("The build has ended.");
}
