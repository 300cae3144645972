#include "bench/profile_fixtures.h"
#include "settings/app_state.h"
#include "settings/memory_project_list.h"
#include "settings/settings_file.h"
#include "settings/settings_links.h"
#include "tests/support/profile_sandbox.h"

#include <benchmark/benchmark.h>

namespace {
void BM_LoadSettings(benchmark::State& state)
{
    ProfileSandbox sandbox;
    sandbox.write(QStringLiteral("VB.INI"), TypicalVbIni());
    sandbox.write(QStringLiteral("QBAR.INI"), SettingsWithProjects(100));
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

// A save as OK makes it: every key written in one batch, the file replaced once (fsync included),
// then the settings loaded again. The options change each time, so that every save replaces the file.
void BM_SaveSettings(benchmark::State& state)
{
    ProfileSandbox sandbox;
    sandbox.write(QStringLiteral("VB.INI"), TypicalVbIni());
    sandbox.write(QStringLiteral("QBAR.INI"), SettingsWithProjects(100));
    MemoryProjectList list;
    SetSettingsLinks({[&list]() -> ProjectListControl& { return list; }, {}});
    LoadSettings();
    for (auto _ : state) {
        State().Minimize = int16_t(1 - State().Minimize);
        SaveSettings();
    }
    if (list.count() != 104)
        state.SkipWithError("the list was not built");
    SetSettingsLinks({});
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
