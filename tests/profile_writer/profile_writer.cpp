// A second instance for the tests: writes keys <prefix>1..<prefix>N with values "<prefix> value i"
// into one profile file, each through the profile layer, as fast as it can.
// Usage: profile_writer <file> <section> <prefix> <count>
#include "platform/profile/profile.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    const QString& file = args[1];
    const QString& section = args[2];
    const QString& prefix = args[3];
    const int count = args[4].toInt();
    int failures = 0;
    for (int i = 1; i <= count; ++i) {
        const QString key = prefix + QString::number(i);
        if (!WritePrivateProfileString(section, key, prefix + QStringLiteral(" value ") + QString::number(i), file))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
