// Stands in for the session's runtime folder (XDG_RUNTIME_DIR) as the windowing toolkit asks for it.
#include "platform/window_system/runtime_folder.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler g_next = nullptr;

void passOnAllButTheNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt's words, as Qt 6 prints them when it falls back to /tmp/runtime-<user>.
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    g_next(type, context, message);
}

} // namespace

void QuietMissingRuntimeFolderNote()
{
    // Only where the note can come: with the folder set, every message goes straight on.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        g_next = qInstallMessageHandler(passOnAllButTheNote);
}
