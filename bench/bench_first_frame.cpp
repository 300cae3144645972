// The instructions the real program executes from its start to its main window's first frame,
// against the bare Qt window with the same caption, client size and controls (bare_window): a
// count that neither the machine's load nor its clock changes, where bench_startup's times do.
//
// Run it under X, one X server of its own, with valgrind installed:
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench_first_frame --benchmark_repetitions=5
// (add --benchmark_report_aggregates_only=true for the medians alone;
// make bench-startup runs it so, beside bench_startup's times and memory). QUILLBAR=/path/to/quillbar
// measures another build of the program.
//
// Each program runs under valgrind's callgrind. Qt puts every frame of a widget window on the
// screen through QBackingStore::flush, and callgrind, told to dump before that function, writes its
// counts the moment the first call begins: the first dump holds everything up to the first frame,
// the dynamic loader's work and every thread included. Then the process is killed.
// BM_FirstFrameInstructions runs both in turn each iteration and reports the counts (bare_Ir,
// quillbar_Ir) and quillbar/bare (Ir_ratio).
#include "bench/benchmark_main.h"
#include "bench/startup_profile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstFrameFunction = "QBackingStore::flush*";
// A start takes a few seconds under callgrind; a loaded machine may take many times that.
constexpr auto kTimeLimit = std::chrono::minutes(2);

QString quillbarPath()
{
    return qEnvironmentVariable("QUILLBAR", QStringLiteral(QUILLBAR_PATH));
}

// The instructions of a callgrind dump, from its "totals:" line; nothing while the dump is still
// being written (that line comes last).
std::optional<double> dumpTotal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const qsizetype at = text.indexOf("\ntotals:");
    if (at < 0)
        return std::nullopt;
    const qsizetype end = text.indexOf('\n', at + 1);
    if (end < 0)
        return std::nullopt;
    bool ok = false;
    const double total = text.mid(at + 8, end - at - 8).trimmed().split(' ').value(0).toDouble(&ok);
    return ok ? std::optional<double>(total) : std::nullopt;
}

/// The instructions from the program's start to its first frame; nothing, and why, when it failed.
std::optional<double> instructionsToFirstFrame(const QString& program, QString& error)
{
    const QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("callgrind.out"));
    QProcess valgrind;
    valgrind.setStandardOutputFile(QProcess::nullDevice());
    valgrind.setStandardErrorFile(QProcess::nullDevice());
    valgrind.start(QStringLiteral("valgrind"),
                   {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out,
                    QStringLiteral("--dump-before=") + QLatin1String(kFirstFrameFunction), program});
    if (!valgrind.waitForStarted()) {
        error = QStringLiteral("cannot start valgrind (apt-get install valgrind)");
        return std::nullopt;
    }
    // Callgrind numbers its dumps: the first is <out>.1.
    const QString firstDump = out + QStringLiteral(".1");
    const Clock::time_point deadline = Clock::now() + kTimeLimit;
    std::optional<double> total;
    // Without an event loop a QProcess notices its end only when asked to wait for it.
    while (!(total = dumpTotal(firstDump)) && Clock::now() < deadline && !valgrind.waitForFinished(50)) {
    }
    valgrind.kill();
    valgrind.waitForFinished();
    if (!total)
        error = program + QStringLiteral(" drew no first frame under callgrind (run under xvfb-run)");
    return total;
}

void BM_FirstFrameInstructions(benchmark::State& state)
{
    const StartupProfile profile;
    double bare = 0;
    double quillbar = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<double> b = instructionsToFirstFrame(QStringLiteral(BARE_WINDOW_PATH), error);
        const std::optional<double> q = b ? instructionsToFirstFrame(quillbarPath(), error) : std::nullopt;
        if (!q) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        bare += *b;
        quillbar += *q;
    }
    using benchmark::Counter;
    state.counters["bare_Ir"] = Counter(bare, Counter::kAvgIterations);
    state.counters["quillbar_Ir"] = Counter(quillbar, Counter::kAvgIterations);
    state.counters["Ir_ratio"] = quillbar / bare;
}
BENCHMARK(BM_FirstFrameInstructions)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char* argv[])
{
    return RunBenchmarks(argc, argv);
}
