#pragma once
// Stands in for how KERNEL's profile functions put a changed profile file on disk: here a whole new
// copy replaces the file, so that it is always either the old one or the new one.

#include "platform/scoped_override.h"

#include <QByteArray>
#include <QString>

#include <functional>

/// Replaces the file at path (where its links lead) with bytes; returns why it could not, or empty
/// text. On the window's thread the writing, fsync and rename run on a thread of their own, and the
/// window's events other than user input and socket notifiers go on meanwhile (a slow disk's fsync
/// would freeze it for seconds); the call returns once the file is in place or has failed.
QString ReplaceProfileFile(const QString& path, const QByteArray& bytes);

/// Waits for the end of a ReplaceProfileFile whose wait is running on this thread (an event it
/// runs may need the file in place); returns at once when there is none.
void WaitForProfileReplacement();

/// Test seam: while the override lives, the new copy is made as on a file system without unnamed
/// temporary files (O_TMPFILE): named from the start.
ScopedOverride<bool> OverrideUnnamedFilesMissing(bool missing);

using ProfileReplaceObserver = std::function<void(const QString& file)>;
/// Test seam: the observer is called with the file's path when its new copy is written and about to
/// be renamed over it, on the thread that replaces it, while the override lives.
ScopedOverride<ProfileReplaceObserver> OverrideProfileReplaceObserver(ProfileReplaceObserver observer);
