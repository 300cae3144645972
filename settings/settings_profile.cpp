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

bool IsSettingStored(const QString& key)
{
    // A value ends at its line's end, so no value read holds a line break: such a default is only
    // ever delivered for a missing key.
    const QString missing = QStringLiteral("\n");
    QString buffer;
    GetPrivateProfileString(kSettingsSection, key, missing, buffer, 2, kSettingsFile);
    return buffer != missing;
}

void MoveSetting(const QString& fromKey, const QString& toKey)
{
    CopyPrivateProfileString(kSettingsSection, fromKey, toKey, kSettingsFile);
}

void DeleteSetting(const QString& key)
{
    WritePrivateProfileString(kSettingsSection, key, nullptr, kSettingsFile);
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
