// quillbar --compile beside the same build command run without the tool. Each iteration runs the
// build stand-in (timed_build, BENCH_BUILD_MS long) once directly and once through the tool, and
// the stand-in writes the moment it ends:
//   direct_ms    the build command alone, from its start to its end being reaped
//   tool_ms      quillbar --compile, from its start to its end (start-up, settings, start, wait, outcome)
//   wait_end_ms  from the build's end to the tool's end: how late the wait sees the build end
//
//   build/bench/bench_compile_wait
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kBuildMs = 200;

long long monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Runs a program with these arguments and the environment with these additions, its output
// dropped, and waits for it; its exit status, or -1 when it could not start.
int run(const std::vector<std::string>& arguments, const std::vector<std::string>& additions)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables(additions);
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long long buildEnd(const QString& file)
{
    QFile end(file);
    return end.open(QIODevice::ReadOnly) ? end.readAll().trimmed().toLongLong() : 0;
}

void BM_CompileWait(benchmark::State& state)
{
    QTemporaryDir sandbox;
    const QString config = sandbox.filePath(QStringLiteral("config"));
    QFile::remove(config);
    QDir().mkpath(config + QStringLiteral("/quillbar"));
    const QString makefile = sandbox.filePath(QStringLiteral("TOOL.MAK"));
    QFile mak(makefile);
    if (!mak.open(QIODevice::WriteOnly) || mak.write("Form1.frm\r\nExeName=\"TOOL.EXE\"\r\n") < 0) {
        state.SkipWithError("cannot write the makefile");
        return;
    }
    mak.close();
    QFile settings(config + QStringLiteral("/quillbar/QBAR.INI"));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write("[Settings]\r\nEXELevel=1\r\nOption1=" TIMED_BUILD_PATH "\r\n") < 0) {
        state.SkipWithError("cannot write QBAR.INI");
        return;
    }
    settings.close();
    const std::string endFile = sandbox.filePath(QStringLiteral("end")).toStdString();
    const std::vector<std::string> environment{"XDG_CONFIG_HOME=" + config.toStdString(),
                                               "WINEPREFIX=" + sandbox.filePath(QStringLiteral("wine")).toStdString(),
                                               "BENCH_BUILD_MS=" + std::to_string(kBuildMs),
                                               "BENCH_BUILD_END=" + endFile};
    double direct = 0;
    double tool = 0;
    double waitEnd = 0;
    for (auto _ : state) {
        const long long directStart = monotonicNs();
        if (run({TIMED_BUILD_PATH, "/M", makefile.toStdString()}, environment) != 0) {
            state.SkipWithError("the build stand-in failed");
            return;
        }
        const long long directEnd = monotonicNs();
        QFile::remove(QString::fromStdString(endFile));
        const long long toolStart = monotonicNs();
        // 1: the stand-in writes no executable, so the outcome is "not made".
        if (run({QUILLBAR_PATH, "--compile", makefile.toStdString()}, environment) != 1) {
            state.SkipWithError("quillbar --compile did not end as expected");
            return;
        }
        const long long toolEnd = monotonicNs();
        const long long built = buildEnd(QString::fromStdString(endFile));
        if (built == 0) {
            state.SkipWithError("the build stand-in wrote no end");
            return;
        }
        direct += double(directEnd - directStart) / 1e6;
        tool += double(toolEnd - toolStart) / 1e6;
        waitEnd += double(toolEnd - built) / 1e6;
        state.SetIterationTime(double(toolEnd - toolStart) / 1e9);
    }
    using benchmark::Counter;
    state.counters["direct_ms"] = Counter(direct, Counter::kAvgIterations);
    state.counters["tool_ms"] = Counter(tool, Counter::kAvgIterations);
    state.counters["wait_end_ms"] = Counter(waitEnd, Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_CompileWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
