// GetModuleUsage among a crowd of processes that looks like a desktop's: each with 40 path-like
// arguments, as java, browsers and build tools have. Beside it the floor: a bare scan of /proc
// with one stat of /proc/PID/exe per process, the least any count by executable costs.
// BM_ModuleUsageRatio runs the floor, the binary and the script in turn each iteration, so that a
// drift of the machine touches all three alike, and gives their ratios.
//
//   build/bench/bench_module_usage
#include "bench/benchmark_main.h"
#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kArgumentsEach = 40;
constexpr int kSizes[] = {0, 500, 2000};

// The crowd's members read from one pipe whose writing end only this process holds: when it ends,
// even by a signal, they all see the end of their input and end too.
class Crowd final {
public:
    Crowd()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            m_readEnd = ends[0];
            m_writeEnd = ends[1];
        }
    }
    ~Crowd()
    {
        ::close(m_writeEnd);
        ::close(m_readEnd);
        for (const pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    /// Adds members until there are this many.
    void growTo(int size)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, m_readEnd, STDIN_FILENO);
        while (static_cast<int>(m_pids.size()) < size) {
            std::vector<std::string> words{CROWD_MEMBER_PATH};
            const int member = static_cast<int>(m_pids.size());
            for (int i = 0; i < kArgumentsEach; ++i) {
                char word[96];
                std::snprintf(word, sizeof word, "/usr/share/java/desktop-%d/lib/module-%02d/classes-%d.jar",
                              member, i, member * kArgumentsEach + i);
                words.emplace_back(word);
            }
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, CROWD_MEMBER_PATH, &actions, nullptr, argv.data(), environ) != 0)
                break;
            m_pids.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    int size() const { return static_cast<int>(m_pids.size()); }

private:
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::vector<pid_t> m_pids;
};

// One crowd for the whole run, grown from size to size: the benchmarks are registered in that order.
Crowd& crowdOf(int size)
{
    static Crowd crowd;
    crowd.growTo(size);
    return crowd;
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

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

// A copy of sleep is a program of its own, so that nothing else on the machine is its instance.
QString binaryCommandLine()
{
    const QString program = workDir().filePath(QStringLiteral("vb-stand-in"));
    if (!QFile::exists(program))
        QFile::copy(QStringLiteral("/bin/sleep"), program);
    return program + QStringLiteral(" 600");
}

QString scriptCommandLine()
{
    const QString script = workDir().filePath(QStringLiteral("vb-stand-in.sh"));
    QFile file(script);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.write("#!/bin/sh\nsleep 600\nexit 0\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return script;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The floor: what any count by executable must do, and nothing more.
int bareScan()
{
    const std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
    int seen = 0;
    while (const dirent* entry = ::readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%.20s/exe", entry->d_name);
        struct stat st {};
        if (::stat(path, &st) == 0)
            ++seen;
    }
    return seen;
}

void setCrowdCounter(benchmark::State& state, const Crowd& crowd)
{
    state.counters["extra_processes"] = crowd.size();
}

void BM_BareScan(benchmark::State& state, int size)
{
    const Crowd& crowd = crowdOf(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScan());
    setCrowdCounter(state, crowd);
}

void BM_ModuleUsage(benchmark::State& state, int size, const QString& commandLine)
{
    const Crowd& crowd = crowdOf(size);
    const StartedTarget target(commandLine);
    int16_t usage = 0;
    for (auto _ : state) {
        usage = GetModuleUsage(target.handle());
        benchmark::DoNotOptimize(usage);
    }
    setCrowdCounter(state, crowd);
    state.counters["usage"] = usage;
}

template <typename Query>
double microseconds(Query query)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(query());
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_ModuleUsageRatio(benchmark::State& state, int size)
{
    const Crowd& crowd = crowdOf(size);
    const StartedTarget binary(binaryCommandLine());
    const StartedTarget script(scriptCommandLine());
    double floor = 0;
    double binaryTime = 0;
    double scriptTime = 0;
    for (auto _ : state) {
        floor += microseconds(bareScan);
        binaryTime += microseconds([&] { return GetModuleUsage(binary.handle()); });
        scriptTime += microseconds([&] { return GetModuleUsage(script.handle()); });
    }
    using benchmark::Counter;
    setCrowdCounter(state, crowd);
    state.counters["floor_us"] = Counter(floor, Counter::kAvgIterations);
    state.counters["binary_us"] = Counter(binaryTime, Counter::kAvgIterations);
    state.counters["script_us"] = Counter(scriptTime, Counter::kAvgIterations);
    if (floor > 0) {
        state.counters["binary_ratio"] = binaryTime / floor;
        state.counters["script_ratio"] = scriptTime / floor;
    }
}

void registerBenchmarks()
{
    for (const int size : kSizes) {
        const std::string suffix = "/" + std::to_string(size);
        benchmark::RegisterBenchmark(("BM_BareScan" + suffix).c_str(), BM_BareScan, size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ModuleUsageBinary" + suffix).c_str(), BM_ModuleUsage, size,
                                     binaryCommandLine())
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ModuleUsageScript" + suffix).c_str(), BM_ModuleUsage, size,
                                     scriptCommandLine())
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ModuleUsageRatio" + suffix).c_str(), BM_ModuleUsageRatio, size)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, registerBenchmarks);
}
