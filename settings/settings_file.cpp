#include "settings/settings_file.h"

#include "platform/profile/profile.h"
#include "settings/app_state.h"
#include "settings/project_list.h"
#include "settings/settings_links.h"
#include "settings/settings_profile.h"
#include "settings/value_text.h"

namespace {
int16_t readNumber(const QString& key)
{
    return NumberFromText(ReadSetting(key));
}

void writeNumber(const QString& key, int value)
{
    WriteSetting(key, NumberText(value));
}
} // namespace

void LoadSettings()
{
    // One state of each file, VB.INI and QBAR.INI, each read once.
    const ProfileReadBatch reads;
    AppState& state = State();
    state.VbPath = ReadProfileText(VbIniFile(), kVbIniSection, QStringLiteral("vbpath"));
    state.Minimize = readNumber(QStringLiteral("Minimize"));
    state.VBINI = readNumber(QStringLiteral("VBINI"));
    LoadRecentFiles();
    state.Reload = readNumber(QStringLiteral("Reload"));
    state.EXELevel = readNumber(QStringLiteral("EXELevel"));
    if (state.EXELevel >= 1 && state.EXELevel <= 3)
        state.VbExePath = ReadSetting(OptionKey(state.EXELevel));
    state.Count = StoredProjectCount();
    if (state.Count > 0)
        LoadProjectEntries();
}

int16_t StoredProjectCount()
{
    const int16_t count = readNumber(QStringLiteral("Count"));
    return count > kMaxProjects ? int16_t(kMaxProjects) : count;
}

void SaveSettings()
{
    const ProfileWriteBatch batch(kSettingsFile);
    // Read under the lock: another instance may have added a project since this one last loaded.
    State().Count = StoredProjectCount();
    SaveSettingsKeepingCount();
}

void SaveSettingsKeepingCount()
{
    const ProfileWriteBatch batch(kSettingsFile);
    const AppState& state = State();
    writeNumber(QStringLiteral("Minimize"), state.Minimize);
    writeNumber(QStringLiteral("VBINI"), state.VBINI);
    writeNumber(QStringLiteral("EXELevel"), state.EXELevel);
    writeNumber(QStringLiteral("Reload"), state.Reload);
    writeNumber(QStringLiteral("Count"), state.Count);
    for (int n = 1; n <= 3; ++n) {
        // A box that still shows what reading the key gives was not edited: the key keeps what the
        // file holds, which may be longer than a read delivers, or quoted as the user wrote it.
        const QString text = Links().pathText(n);
        if (!IsSettingStored(OptionKey(n)) || text != ReadSetting(OptionKey(n)))
            WriteSetting(OptionKey(n), TrimBlanks(text));
    }
    LoadSettings();
}
