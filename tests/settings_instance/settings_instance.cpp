// A second instance for the tests: loads the settings and adds one project as the Add button does,
// answering the input box with the given name. With a hold time it first takes QBAR.INI's lock, says
// "locked" on standard output and keeps the lock that long before it adds. The settings folder comes
// from XDG_CONFIG_HOME, as for the program.
// Usage: settings_instance <makefile name> [hold milliseconds]
#include "platform/profile/profile.h"
#include "platform/toolkit/input_box.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"
#include "settings/settings_profile.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3)
        return 2;
    const QString name = args[1];
    const auto answers =
        OverrideInputBoxResponder([name](const QString&, const QString&, const QString&) { return name; });
    LoadSettings();
    std::optional<ProfileWriteBatch> held;
    if (args.size() == 3) {
        held.emplace(kSettingsFile);
        std::puts("locked");
        std::fflush(stdout);
        QThread::msleep(args[2].toULong());
    }
    AddProject();
    return 0;
}
