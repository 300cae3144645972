#pragma once

#include "project_makefile/build_outcome.h"

#include <QString>

/// The one sentence that says a build has ended: how it ended, as the build's watch tells it, or,
/// for a build nobody watched, only that it has ended.
QString BuildEndAnnouncement(const BuildOutcomeWatch* ended, BuildOutcome outcome);
