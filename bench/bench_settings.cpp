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
} // namespace

BENCHMARK_MAIN();
