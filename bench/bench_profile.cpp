#include "platform/profile/profile.h"
#include "tests/support/profile_sandbox.h"

#include <benchmark/benchmark.h>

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
} // namespace

BENCHMARK_MAIN();
