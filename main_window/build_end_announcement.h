#pragma once

#include <QString>

/// The one sentence a screen reader speaks when a build has ended.
QString BuildEndAnnouncement();
