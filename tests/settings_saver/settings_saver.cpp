// An instance for the tests of a program ended in the middle of a save: it saves as OK does (the
// options Minimize, VBINI and Reload all 0, then all 1, and so on) or adds the project NEW.MAK as
// Add does, again and again from its event loop, until SIGTERM, SIGHUP or SIGINT ends it as the
// program ends, or a kill ends it at once. After its first save it says on standard output
// "first save: <lock waits> <warnings>", so that the test sees the save of a new instance after an
// instance was killed: it must neither wait for the lock nor fail.
// Usage: settings_saver save|add. The settings folder comes from XDG_CONFIG_HOME, as for the program.
#include "platform/profile/profile_lock.h"
#include "platform/toolkit/input_box.h"
#include "platform/window_system/end_signals.h"
#include "settings/app_state.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {
int g_warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        ++g_warnings;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    const bool add = args[1] == QLatin1String("add");
    qInstallMessageHandler(countWarnings);
    int waits = 0;
    const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });
    const auto answers = OverrideInputBoxResponder([](const QString&, const QString&, const QString&) {
        return QStringLiteral("NEW.MAK");
    });
    EndOnTerminationSignals([] { QCoreApplication::quit(); });
    LoadSettings();

    int saves = 0;
    const auto save = [&saves, add] {
        if (add) {
            AddProject();
        } else {
            AppState& state = State();
            state.Minimize = state.VBINI = state.Reload = int16_t(++saves % 2);
            SaveSettings();
        }
    };
    save();
    std::printf("first save: %d %d\n", waits, g_warnings);
    std::fflush(stdout);

    QTimer again;
    QObject::connect(&again, &QTimer::timeout, save);
    again.start(0);
    return QCoreApplication::exec();
}
