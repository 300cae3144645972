#pragma once
// The settings folder the start-up benchmarks start quillbar with: their own, never the user's.

#include "bench/profile_fixtures.h"
#include "tests/support/profile_sandbox.h"

#include <QtGlobal>

/// A QBAR.INI of 20 projects and a VB.INI in a settings folder of its own, and Qt on X11.
class StartupProfile final {
public:
    static constexpr int kProjects = 20;

    StartupProfile()
    {
        m_sandbox.write(QStringLiteral("VB.INI"), TypicalVbIni());
        m_sandbox.write(QStringLiteral("QBAR.INI"), SettingsWithProjects(kProjects));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

private:
    ProfileSandbox m_sandbox;
};
