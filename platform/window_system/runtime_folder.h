// Stands in for the session's runtime folder (XDG_RUNTIME_DIR) as the windowing toolkit asks for it.
#pragma once

/// Keeps Qt's note that XDG_RUNTIME_DIR is not set, and that it uses a folder of its own in /tmp,
/// off standard error: a session without it (su, a bare X session, a container) is a normal
/// start, and the note, printed at every one, says nothing the user must act on. Every other
/// message, Qt's complaints about that folder's owner or rights among them, is left as it is.
/// Called before the application object is made.
void QuietMissingRuntimeFolderNote();
