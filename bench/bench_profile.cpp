#include "bench/profile_fixtures.h"
#include "platform/profile/profile.h"
#include "tests/support/profile_sandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kFile = QStringLiteral("BIG.INI");

// About 1 MB: 400 sections of 80 keys each; the key looked at stands in the last section.
QByteArray oneMegabyte()
{
    QByteArray text;
    text.reserve(1100 * 1024);
    for (int s = 1; text.size() < 1024 * 1024; ++s) {
        text += "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 1; k <= 80; ++k)
            text += "Key" + QByteArray::number(k) + "=C:\\SOME\\PATH\\TO\\A\\FILE" + QByteArray::number(k) + ".MAK\r\n";
        text += "\r\n";
    }
    return text + "[Last]\r\nTarget=C:\\VB\\VB.EXE\r\n";
}

void BM_ReadIn1MBFile(benchmark::State& state)
{
    ProfileSandbox sandbox;
    sandbox.write(kFile, oneMegabyte());
    QString buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GetPrivateProfileString(QStringLiteral("Last"), QStringLiteral("Target"), QString(), buffer, 125, kFile));
    if (buffer != QStringLiteral("C:\\VB\\VB.EXE"))
        state.SkipWithError("the key was not found");
}
BENCHMARK(BM_ReadIn1MBFile)->Unit(benchmark::kMicrosecond);

void BM_WriteIn1MBFile(benchmark::State& state)
{
    ProfileSandbox sandbox;
    sandbox.write(kFile, oneMegabyte());
    int n = 0;
    for (auto _ : state) {
        if (!WritePrivateProfileString(QStringLiteral("Last"), QStringLiteral("Target"), QString::number(++n % 2),
                                       kFile))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_WriteIn1MBFile)->Unit(benchmark::kMicrosecond);

// Two instances saving at once, as fast as saves come (a pause of 1 to 5 ms after each): both hold
// the lock 5 ms in each save (its writes, then a wait inside the batch), and each save is timed,
// the other instance's too. The lock is waited for in steps of a quarter of a millisecond, so no save should take
// much over the 5 ms it may wait plus its own (goal: none over 20 ms); "longest_ms" and
// "over_20ms" count this instance's saves, "other_longest_ms" and "other_over_20ms" the other's;
// "lock_wait_ms" and "other_lock_wait_ms" are the longest waits for the lock alone, apart from a
// slow disk's fsync.
struct SaveTimes {
    double longest = 0;
    double longestLockWait = 0; // the batch's start: the lock taken and the file read
    int over20 = 0;
    int failed = 0;
};

void timedSave(const QString& file, int n, SaveTimes& times)
{
    using Clock = std::chrono::steady_clock;
    const auto msSince = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const Clock::time_point start = Clock::now();
    {
        const ProfileWriteBatch save(file);
        times.longestLockWait = std::max(times.longestLockWait, msSince(start));
        if (!WritePrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Minimize"), QString::number(n), file))
            ++times.failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double ms = msSince(start);
    times.longest = std::max(times.longest, ms);
    times.over20 += ms > 20 ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + n % 5));
}

void BM_SaveBesideAnotherInstance(benchmark::State& state)
{
    constexpr int kSaves = 300;
    const QString file = QStringLiteral("QBAR.INI");
    ProfileSandbox sandbox;
    sandbox.write(file, SettingsWithProjects(100));
    int results[2];
    if (::pipe(results) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t other = ::fork();
    if (other == 0) {
        SaveTimes times;
        for (int n = 0; n < kSaves; ++n)
            timedSave(file, n * 2 + 1, times);
        const bool sent = ::write(results[1], &times, sizeof times) == sizeof times;
        ::_exit(sent ? 0 : 1);
    }
    SaveTimes times;
    int n = 0;
    for (auto _ : state)
        timedSave(file, n++ * 2, times);
    SaveTimes others;
    const bool received = ::read(results[0], &others, sizeof others) == sizeof others;
    ::waitpid(other, nullptr, 0);
    ::close(results[0]);
    ::close(results[1]);
    state.counters["longest_ms"] = times.longest;
    state.counters["over_20ms"] = times.over20;
    state.counters["lock_wait_ms"] = times.longestLockWait;
    state.counters["other_longest_ms"] = others.longest;
    state.counters["other_lock_wait_ms"] = others.longestLockWait;
    state.counters["other_over_20ms"] = others.over20;
    if (!received || times.failed + others.failed > 0)
        state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveBesideAnotherInstance)->Unit(benchmark::kMillisecond)->Iterations(300);
} // namespace

BENCHMARK_MAIN();
