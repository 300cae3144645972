#include "settings/project_list.h"

#include "platform/input_box.h"
#include "platform/profile.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"
#include "settings/settings_links.h"
#include "settings/settings_profile.h"
#include "settings/value_text.h"

#include <algorithm>

namespace {
constexpr int kRecentFiles = 4;
// Three characters are too few: no makefile name is that short, but a bare drive root is ("C:\",
// what the first text becomes for a Visual Basic directory of "C:").
constexpr qsizetype kShortestAnswer = 4;

QString projectKey(int n)
{
    return QStringLiteral("MAK") + QString::number(n);
}
} // namespace

void LoadRecentFiles()
{
    ProjectListControl& list = Links().projectList();
    list.clear();
    if (State().VBINI == 1) {
        for (int i = 1; i <= kRecentFiles; ++i) {
            const QString key = QStringLiteral("RecentFile") + QString::number(i);
            list.insert(ReadProfileText(kVbIniFile, kVbIniSection, key), i - 1);
        }
    }
    list.setCurrentText(list.entry(0));
}

void LoadProjectEntries()
{
    const AppState& state = State();
    ProjectListControl& list = Links().projectList();
    for (int i = 1; i <= state.Count; ++i)
        list.insert(ReadSetting(projectKey(i)), state.VBINI == 1 ? i + kRecentFiles - 1 : i - 1);
    if (state.VBINI == 0)
        list.setCurrentText(list.entry(0));
}

void AddProject()
{
    AppState& state = State();
    const QString answer = InputBox(QStringLiteral("Enter the name of the .MAK file for the project"),
                                    QStringLiteral("Enter Project Name"), state.VbPath + u'\\');
    if (answer.size() >= kShortestAnswer) {
        // One lock for the count, the save and the new entry: counted on from the file as it is,
        // so that a project another instance stored since this one loaded is neither hidden nor
        // overwritten. A hand-edited negative count would put the project under "MAK0" or "MAK-1",
        // where it is never read: counting on from 0 instead makes it the first entry.
        const ProfileWriteBatch batch(kSettingsFile);
        state.Count = int16_t(std::max<int>(StoredProjectCount(), 0) + 1);
        const QString key = projectKey(state.Count);
        SaveSettingsKeepingCount();
        WriteSetting(key, TrimBlanks(answer));
    }
    LoadSettings();
}
