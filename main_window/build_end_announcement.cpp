#include "main_window/build_end_announcement.h"

QString BuildEndAnnouncement(const BuildOutcomeWatch* ended, BuildOutcome outcome)
{
    return ended ? ended->sentence(outcome) : QStringLiteral("The build has ended.");
}
