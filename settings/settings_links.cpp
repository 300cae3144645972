#include "settings/settings_links.h"

#include "settings/memory_project_list.h"
#include "settings/settings_profile.h"

namespace {
// Until the main window links its list, the settings code fills a list nobody shows, so that
// LoadSettings can run at any time.
ProjectListControl& detachedList()
{
    static MemoryProjectList list;
    return list;
}

// What the configuration dialog shows when it has never been opened: the stored paths.
QString storedPathText(int n)
{
    return ReadSetting(OptionKey(n));
}

SettingsLinks withFallbacks(SettingsLinks links)
{
    if (!links.projectList)
        links.projectList = detachedList;
    if (!links.pathText)
        links.pathText = storedPathText;
    return links;
}

SettingsLinks& current()
{
    static SettingsLinks links = withFallbacks({});
    return links;
}
} // namespace

void SetSettingsLinks(SettingsLinks links)
{
    current() = withFallbacks(std::move(links));
}

const SettingsLinks& Links()
{
    return current();
}
