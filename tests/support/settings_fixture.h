#pragma once

#include "platform/profile/profile.h"
#include "settings/app_state.h"
#include "settings/memory_project_list.h"
#include "settings/settings_links.h"
#include "profile_sandbox.h"

#include <functional>

/// What the settings tests share: a sandboxed settings folder, a fresh state and a linked in-memory list.
class SettingsFixture {
public:
    /// Empties the folder, the state and the list; links the list, and the dialog's path texts if given.
    void reset(std::function<QString(int)> pathText = {})
    {
        m_sandbox.clear();
        State() = AppState{};
        m_list.clear();
        link(std::move(pathText));
    }
    /// Links the list and the dialog's path texts (empty: the stored paths).
    void link(std::function<QString(int)> pathText)
    {
        SetSettingsLinks({[this]() -> ProjectListControl& { return m_list; }, std::move(pathText)});
    }
    /// The settings folder.
    const ProfileSandbox& sandbox() const { return m_sandbox; }
    /// The linked project list.
    const MemoryProjectList& list() const { return m_list; }
    /// The linked project list, to be changed.
    MemoryProjectList& list() { return m_list; }

    /// The stored value of a key of QBAR.INI's section "Settings", or "<missing>".
    static QString stored(const QString& key)
    {
        QString buffer;
        GetPrivateProfileString(QStringLiteral("Settings"), key, QStringLiteral("<missing>"), buffer, 1000,
                                QStringLiteral("QBAR.INI"));
        return buffer;
    }

private:
    ProfileSandbox m_sandbox;
    MemoryProjectList m_list;
};
