#pragma once

#include "project_makefile/build_outcome.h"

#include <QString>

/// Tells the desktop how a build ended, in the sentence given: a notification (urgency critical when
/// the executable was not made, else normal), or, where no notification service takes it, one line
/// on standard error. Returns at once; nothing waits for the bus.
void ReportBuildOutcome(const QString& sentence, BuildOutcome outcome);
