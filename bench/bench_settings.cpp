#include "settings/app_state.h"
#include "settings/memory_project_list.h"
#include "settings/settings_file.h"
#include "settings/settings_links.h"
#include "tests/support/profile_sandbox.h"

#include <benchmark/benchmark.h>

namespace {
// A VB.INI of a common size: a few sections, about 60 lines.
QByteArray typicalVbIni()
{
    QByteArray text = "[Visual Basic]\r\nvbpath=C:\\VB\r\nReadOnly=0\r\nMaximized=0\r\n"
                      "RecentFile1=C:\\VB\\PROJECTS\\ALPHA.MAK\r\nRecentFile2=C:\\VB\\PROJECTS\\BETA.MAK\r\n"
                      "RecentFile3=C:\\VB\\PROJECTS\\GAMMA.MAK\r\nRecentFile4=C:\\VB\\PROJECTS\\DELTA.MAK\r\n\r\n";
    for (const char* section : {"[Add-Ins16]", "[Debug]", "[Colors]", "[Options]", "[Toolbox]"}) {
        text += QByteArray(section) + "\r\n";
        for (int i = 1; i <= 10; ++i)
            text += "Entry" + QByteArray::number(i) + "=value number " + QByteArray::number(i) + "\r\n";
        text += "\r\n";
    }
    return text;
}

QByteArray hundredProjects()
{
    QByteArray text = "[Settings]\r\nMinimize=0\r\nVBINI=1\r\nEXELevel=1\r\nReload=1\r\nCount=100\r\n"
                      "Option1=C:\\VB\\VB.EXE\r\nOption2=D:\\VB\\VB.EXE\r\nOption3=E:\\VB\\VB.EXE\r\n";
    for (int i = 1; i <= 100; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "MAK" + n + "=C:\\VB\\PROJECTS\\APP" + n + "\\APP" + n + ".MAK\r\n";
    }
    return text;
}

void BM_LoadSettings(benchmark::State& state)
{
    ProfileSandbox sandbox;
    sandbox.write(QStringLiteral("VB.INI"), typicalVbIni());
    sandbox.write(QStringLiteral("QBAR.INI"), hundredProjects());
    MemoryProjectList list;
    SetSettingsLinks({[&list]() -> ProjectListControl& { return list; }, {}});
    for (auto _ : state) {
        LoadSettings();
        benchmark::DoNotOptimize(list.count());
    }
    if (list.count() != 104)
        state.SkipWithError("the list was not built");
    SetSettingsLinks({});
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
