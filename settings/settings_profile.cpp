#include "settings/settings_profile.h"

#include "platform/profile/profile.h"
#include "platform/wine/wine_prefix.h"
#include "settings/value_text.h"

namespace {
constexpr int kBufferSize = 125;
} // namespace

QString ReadProfileText(const QString& fileName, const QString& section, const QString& key)
{
    QString buffer;
    const int count = GetPrivateProfileString(section, key, QString(), buffer, kBufferSize, fileName);
    return buffer.left(count);
}

QString ReadSetting(const QString& key)
{
    return ReadProfileText(kSettingsFile, kSettingsSection, key);
}

void WriteSetting(const QString& key, const QString& value)
{
    WritePrivateProfileString(kSettingsSection, key, QuotedForReading(value), kSettingsFile);
}

QString OptionKey(int n)
{
    return QStringLiteral("Option") + QString::number(n);
}

QString VbIniFile()
{
    if (ProfileFileExists(kVbIniFile))
        return kVbIniFile;
    return GetWindowsDirectory() + u'\\' + kVbIniFile;
}
