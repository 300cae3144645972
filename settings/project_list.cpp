#include "settings/project_list.h"

#include "platform/profile/profile.h"
#include "platform/toolkit/input_box.h"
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
        const QString vbIni = VbIniFile();
        QStringList recent;
        for (int i = 1; i <= kRecentFiles; ++i)
            recent << ReadProfileText(vbIni, kVbIniSection, QStringLiteral("RecentFile") + QString::number(i));
        list.insert(recent, 0);
    }
    list.setCurrentText(list.entry(0));
}

void LoadProjectEntries()
{
    const AppState& state = State();
    ProjectListControl& list = Links().projectList();
    QStringList projects;
    for (int i = 1; i <= state.Count; ++i)
        projects << ReadSetting(projectKey(i));
    list.insert(projects, state.VBINI == 1 ? kRecentFiles : 0);
    if (state.VBINI == 0)
        list.setCurrentText(list.entry(0));
}

namespace {
// The position of the first project of QBAR.INI in the list.
int firstProjectPosition()
{
    return State().VBINI == 1 ? kRecentFiles : 0;
}

// Stores the answers long enough to be taken as the last projects, in one save, and returns the
// ones taken, trimmed. One lock for the count, the save and the new entries: counted on from the
// file as it is, so that a project another instance stored since this one loaded is neither hidden
// nor overwritten. A hand-edited negative count would put a project under "MAK0" or "MAK-1", where
// it is never read: counting on from 0 instead makes it the first entry.
QStringList storeAnswers(const QStringList& answers)
{
    QStringList taken;
    for (const QString& answer : answers) {
        if (answer.size() >= kShortestAnswer)
            taken << TrimBlanks(answer);
    }
    if (taken.isEmpty())
        return taken;
    const ProfileWriteBatch batch(kSettingsFile);
    int count = std::max<int>(StoredProjectCount(), 0);
    QStringList keys;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        // At the cap every further one goes to the entry after the last one shown, never read.
        count = std::min(count, kMaxProjects) + 1;
        keys << projectKey(count);
    }
    State().Count = int16_t(count);
    SaveSettingsKeepingCount();
    for (qsizetype i = 0; i < taken.size(); ++i)
        WriteSetting(keys[i], taken[i]);
    return taken;
}
} // namespace

void AddProject()
{
    const QString answer = InputBox(QStringLiteral("Enter the name of the .MAK file for the project"),
                                    QStringLiteral("Enter Project Name"), State().VbPath + u'\\');
    storeAnswers({answer});
    LoadSettings();
}

void AddProjects(const QStringList& names)
{
    const QStringList taken = storeAnswers(names);
    LoadSettings();
    if (!taken.isEmpty())
        Links().projectList().setCurrentText(taken.back());
}

bool IsStoredProject(int position)
{
    return position >= firstProjectPosition() && position < Links().projectList().count();
}

void RemoveProject(int position)
{
    if (!IsStoredProject(position))
        return;
    const QString text = Links().projectList().entry(position);
    const int shownNumber = position - firstProjectPosition() + 1;
    {
        const ProfileWriteBatch batch(kSettingsFile);
        const int count = StoredProjectCount();
        QStringList stored;
        for (int i = 1; i <= count; ++i)
            stored << ReadSetting(projectKey(i));
        // The entry picked, unless another instance has moved it since: then the first of its text.
        // Gone from the file altogether, it is not searched for any further.
        const int number = shownNumber <= stored.size() && stored[shownNumber - 1] == text
            ? shownNumber
            : int(stored.indexOf(text)) + 1;
        if (number > 0) {
            // Moved as the file has them, not as read: a read cuts a value to 124 characters and
            // takes off its quotes.
            for (int i = number; i < count; ++i)
                MoveSetting(projectKey(i + 1), projectKey(i));
            DeleteSetting(projectKey(count));
            State().Count = int16_t(count - 1);
            SaveSettingsKeepingCount();
        }
    }
    LoadSettings();
}
