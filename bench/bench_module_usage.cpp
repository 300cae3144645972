#include "platform/module_usage.h"
#include "platform/program_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

// Unrelated processes for the query to look through and pass over.
class SleepingCrowd final {
public:
    explicit SleepingCrowd(int size)
    {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
        for (int i = 0; i < size; ++i) {
            pid_t pid = 0;
            if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, argv, environ) == 0)
                m_pids.push_back(pid);
        }
    }
    ~SleepingCrowd()
    {
        for (const pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }
    SleepingCrowd(const SleepingCrowd&) = delete;
    SleepingCrowd& operator=(const SleepingCrowd&) = delete;

    int size() const { return static_cast<int>(m_pids.size()); }

private:
    std::vector<pid_t> m_pids;
};

// Starts the program with Shell and ends it (with what it started) when the benchmark is done.
class StartedTarget final {
public:
    explicit StartedTarget(const QString& commandLine)
        : m_handle(Shell(commandLine, SW_MINIMIZE))
    {
    }
    ~StartedTarget()
    {
        // The started program leads no group itself: it sits in the group its session began with.
        const pid_t pid = FindStartedProgram(m_handle)->pid;
        const pid_t group = ::getpgid(pid);
        ::kill(group > 1 ? -group : pid, SIGTERM);
    }
    StartedTarget(const StartedTarget&) = delete;
    StartedTarget& operator=(const StartedTarget&) = delete;

    int16_t handle() const { return m_handle; }

private:
    int16_t m_handle;
};

void runQueries(benchmark::State& state, const QString& commandLine)
{
    const SleepingCrowd crowd(static_cast<int>(state.range(0)));
    const StartedTarget target(commandLine);
    int16_t usage = 0;
    for (auto _ : state) {
        usage = GetModuleUsage(target.handle());
        benchmark::DoNotOptimize(usage);
    }
    state.counters["extra_processes"] = crowd.size();
    state.counters["usage"] = usage;
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A copy of sleep is a program of its own, so the crowd's sleeps are not its instances.
void BM_ModuleUsageBinary(benchmark::State& state)
{
    const QString program = workDir().filePath(QStringLiteral("vb-stand-in"));
    if (!QFile::exists(program))
        QFile::copy(QStringLiteral("/bin/sleep"), program);
    runQueries(state, program + QStringLiteral(" 600"));
}

// A script is recognised by its arguments, so every process's command line is read.
void BM_ModuleUsageScript(benchmark::State& state)
{
    const QString script = workDir().filePath(QStringLiteral("vb-stand-in.sh"));
    QFile file(script);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.write("#!/bin/sh\nsleep 600\nexit 0\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    runQueries(state, script);
}

} // namespace

BENCHMARK(BM_ModuleUsageBinary)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleUsageScript)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
