#include "platform/window_system_choice.h"

#include <QtGlobal>

namespace {
const char* const kPlatformVariable = "QT_QPA_PLATFORM";
} // namespace

QString PlatformToChoose(const QString& chosenPlatform, const QString& display, const QStringList& arguments)
{
    if (!chosenPlatform.isEmpty() || display.isEmpty())
        return {};
    // Qt reads its options with one dash or two.
    if (arguments.contains(QStringLiteral("-platform")) || arguments.contains(QStringLiteral("--platform")))
        return {};
    return QStringLiteral("xcb");
}

bool ChooseWindowSystem(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString platform = PlatformToChoose(qEnvironmentVariable(kPlatformVariable),
                                              qEnvironmentVariable("DISPLAY"), arguments);
    if (platform.isEmpty())
        return false;
    qputenv(kPlatformVariable, platform.toLocal8Bit());
    return true;
}

void ForgetPlatformChoice()
{
    qunsetenv(kPlatformVariable);
}
