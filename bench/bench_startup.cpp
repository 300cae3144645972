// Start-up of the real program against a bare Qt window with the same caption, client size and
// controls (bare_window): the time from spawning the process to its main window being shown and
// to its first frame, and the process's memory at the first frame.
//
// Run it under X, one X server of its own:
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" build/bench/bench_startup --benchmark_repetitions=5
// (add --benchmark_report_aggregates_only=true for the medians alone; make bench runs BM_StartupRatio
// so). QUILLBAR=/path/to/quillbar
// measures another build of the program, to compare two versions on the same machine.
//
// "Shown" is the MapNotify of the process's top-level window, seen through SubstructureNotify on
// the root window: no window manager runs under Xvfb, so top-level windows are children of root.
// The window is told by its title and its _NET_WM_PID. A window maps before it has drawn anything
// (a bare Qt window before it has even set up its fonts), so the map favours the program that
// leaves more for later: the first frame is the first drawing into the window after its map, which
// the X server's DAMAGE extension reports for every top-level window watched from its creation.
// Memory is VmRSS and VmHWM from /proc/<pid>/status, read as soon as the first frame is seen, with
// the CPU time the process has used so far (CPU_ms, steadier than the wall-clock time on a loaded
// machine); then the process is killed and reaped.
// Quillbar gets its own settings folder (XDG_CONFIG_HOME in a temporary directory) with a QBAR.INI
// of 20 projects and a VB.INI, so the user's own files are neither read nor written.
// BM_StartupRatio starts both in turn each iteration and reports quillbar/bare, the median of the
// pairs' ratios.
#include "bench/benchmark_main.h"
#include "bench/startup_profile.h"
#include "resources/main_window_layout.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Both programs show this caption; the window is told by it.
constexpr const char* kCaption = main_window_layout::kCaption;
constexpr auto kTimeLimit = std::chrono::seconds(20);

// A window can be gone by the time its title is asked for; Xlib's default handler would end us.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

/// The root window of the display, watched for the maps of top-level windows.
class RootWatch final {
public:
    RootWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XSetErrorHandler(ignoreXError);
        m_root = DefaultRootWindow(m_display);
        m_netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
        m_netWmPid = XInternAtom(m_display, "_NET_WM_PID", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        int damageError = 0;
        m_hasDamage = XDamageQueryExtension(m_display, &m_damageEvent, &damageError);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~RootWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    /// Whether the X server reports drawing (the DAMAGE extension), which the first frame needs.
    bool hasDamage() const { return m_hasDamage; }

    /// Drops the events of earlier processes' windows.
    void discardPending()
    {
        for (const auto& [window, damage] : m_damages)
            XDamageDestroy(m_display, damage);
        m_damages.clear();
        XSync(m_display, True);
    }

    /// When the process's top-level window with the caption was mapped, and when it was first drawn into.
    struct Shown {
        Clock::time_point mapped;
        Clock::time_point firstFrame;
    };

    /// Waits for the map and the first frame of the process's top-level window with the caption.
    std::optional<Shown> waitForFirstFrame(qint64 pid, Clock::time_point deadline, QProcess& process)
    {
        Window theWindow = None;
        Shown shown;
        // Without an event loop a QProcess notices its end only when asked to wait for it.
        while (Clock::now() < deadline && !process.waitForFinished(0)) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == CreateNotify && event.xcreatewindow.parent == m_root) {
                    // Watched from its creation: drawing that came before the watch would go unseen.
                    m_damages[event.xcreatewindow.window] =
                        XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty);
                } else if (event.type == MapNotify && event.xmap.event == m_root && theWindow == None
                           && isTheWindow(event.xmap.window, pid)) {
                    theWindow = event.xmap.window;
                    shown.mapped = Clock::now();
                    // Whatever was drawn before the map is not seen by anyone; the next drawing is.
                    if (const auto damage = m_damages.find(theWindow); damage != m_damages.end())
                        XDamageSubtract(m_display, damage->second, None, None);
                } else if (event.type == m_damageEvent + XDamageNotify && theWindow != None
                           && reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == theWindow) {
                    shown.firstFrame = Clock::now();
                    return shown;
                }
            }
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        return std::nullopt;
    }

private:
    bool isTheWindow(Window window, qint64 pid)
    {
        const std::optional<long> owner = cardinal(window, m_netWmPid);
        return (!owner || *owner == pid) && title(window) == kCaption;
    }

    // The property's items as bytes; Xlib hands 32-bit items over as longs.
    QByteArray property(Window window, Atom name, Atom type)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        QByteArray bytes;
        if (XGetWindowProperty(m_display, window, name, 0, 1024, False, type, &actualType, &format,
                               &count, &after, &data) == Success && data) {
            const size_t itemSize = format == 32 ? sizeof(long) : size_t(format / 8);
            if (actualType == type)
                bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count * itemSize));
            XFree(data);
        }
        return bytes;
    }

    std::optional<long> cardinal(Window window, Atom name)
    {
        const QByteArray bytes = property(window, name, XA_CARDINAL);
        if (bytes.size() != qsizetype(sizeof(long)))
            return std::nullopt;
        long value = 0;
        std::memcpy(&value, bytes.constData(), sizeof value);
        return value;
    }

    QByteArray title(Window window)
    {
        const QByteArray name = property(window, m_netWmName, m_utf8);
        return name.isEmpty() ? property(window, XA_WM_NAME, XA_STRING) : name;
    }

    Display* m_display;
    Window m_root = 0;
    Atom m_netWmName = None;
    Atom m_netWmPid = None;
    Atom m_utf8 = None;
    bool m_hasDamage = false;
    int m_damageEvent = 0;
    std::map<Window, Damage> m_damages;
};

// One connection for the whole run: Xvfb resets when its last client leaves, and a connection
// opened during the reset fails.
RootWatch& rootWatch()
{
    static RootWatch watch;
    return watch;
}

/// One start: seconds from the spawn to the map and to the first frame, memory in kB and CPU time at the first frame.
struct Start {
    double seconds = 0;
    double frameSeconds = 0;
    double rssKb = 0;
    double hwmKb = 0;
    double cpuMs = 0;
};

// The CPU time the process's threads have run so far, from the scheduler's nanosecond counts: on a
// busy machine it varies far less than the wall-clock time.
double cpuMilliseconds(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double ns = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (file.open(QIODevice::ReadOnly))
            ns += file.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

double statusField(const QByteArray& status, const QByteArray& field)
{
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

/// Starts the program, waits for its window and ends it; an error text when it failed.
std::optional<Start> startOnce(RootWatch& watch, const QString& program, QString& error)
{
    watch.discardPending();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const Clock::time_point spawned = Clock::now();
    process.start(program, {});
    if (!process.waitForStarted()) {
        error = QStringLiteral("cannot start ") + program;
        return std::nullopt;
    }
    const std::optional<RootWatch::Shown> shown =
        watch.waitForFirstFrame(process.processId(), spawned + kTimeLimit, process);
    QFile statusFile(QStringLiteral("/proc/%1/status").arg(process.processId()));
    const QByteArray status = statusFile.open(QIODevice::ReadOnly) ? statusFile.readAll() : QByteArray();
    const double cpuMs = cpuMilliseconds(process.processId());
    process.kill();
    process.waitForFinished();
    if (!shown) {
        error = program + QStringLiteral(" showed no window \"") + QLatin1String(kCaption)
            + QStringLiteral("\" or drew nothing into it");
        return std::nullopt;
    }
    using Seconds = std::chrono::duration<double>;
    return Start{Seconds(shown->mapped - spawned).count(), Seconds(shown->firstFrame - spawned).count(),
                 statusField(status, "VmRSS"), statusField(status, "VmHWM"), cpuMs};
}

QString quillbarPath()
{
    return qEnvironmentVariable("QUILLBAR", QStringLiteral(QUILLBAR_PATH));
}

// Sums over the iterations, reported as averages.
void setCounters(benchmark::State& state, const std::string& prefix, const Start& sum)
{
    using benchmark::Counter;
    state.counters[prefix + "map_ms"] = Counter(sum.seconds * 1000, Counter::kAvgIterations);
    state.counters[prefix + "frame_ms"] = Counter(sum.frameSeconds * 1000, Counter::kAvgIterations);
    state.counters[prefix + "VmRSS_kB"] = Counter(sum.rssKb, Counter::kAvgIterations);
    state.counters[prefix + "VmHWM_kB"] = Counter(sum.hwmKb, Counter::kAvgIterations);
    state.counters[prefix + "CPU_ms"] = Counter(sum.cpuMs, Counter::kAvgIterations);
}

Start operator+(const Start& a, const Start& b)
{
    return {a.seconds + b.seconds, a.frameSeconds + b.frameSeconds, a.rssKb + b.rssKb, a.hwmKb + b.hwmKb,
            a.cpuMs + b.cpuMs};
}

void BM_Startup(benchmark::State& state, const QString& program)
{
    RootWatch& watch = rootWatch();
    if (!watch.isOpen() || !watch.hasDamage()) {
        state.SkipWithError("no X display with the DAMAGE extension (run under xvfb-run)");
        return;
    }
    const StartupProfile profile;
    Start sum;
    for (auto _ : state) {
        QString error;
        const std::optional<Start> start = startOnce(watch, program, error);
        if (!start) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(start->frameSeconds);
        sum = sum + *start;
    }
    setCounters(state, "", sum);
}
BENCHMARK_CAPTURE(BM_Startup, bare, QStringLiteral(BARE_WINDOW_PATH))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, quillbar, quillbarPath())->UseManualTime()->Unit(benchmark::kMillisecond);

// The median of the pairs' ratios of one measure: a start slowed by the machine weighs no more
// than any other pair.
double medianRatio(const std::vector<Start>& quillbar, const std::vector<Start>& bare, double Start::*measure)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < quillbar.size(); ++i) {
        if (bare[i].*measure > 0)
            ratios.push_back(quillbar[i].*measure / bare[i].*measure);
    }
    if (ratios.empty())
        return 0;
    const auto middle = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    return *middle;
}

// Both in turn each iteration, so that a drift of the machine touches both alike, and the one
// that starts first changes each time, so that neither gains from what the other left in the
// caches. The iteration time is quillbar's first frame; the ratios are the medians of the pairs'.
void BM_StartupRatio(benchmark::State& state)
{
    RootWatch& watch = rootWatch();
    if (!watch.isOpen() || !watch.hasDamage()) {
        state.SkipWithError("no X display with the DAMAGE extension (run under xvfb-run)");
        return;
    }
    const StartupProfile profile;
    std::vector<Start> bare;
    std::vector<Start> quillbar;
    for (auto _ : state) {
        QString error;
        const auto start = [&](const QString& program) { return startOnce(watch, program, error); };
        const bool bareFirst = bare.size() % 2 == 0;
        const std::optional<Start> first = start(bareFirst ? QStringLiteral(BARE_WINDOW_PATH) : quillbarPath());
        const std::optional<Start> second =
            first ? start(bareFirst ? quillbarPath() : QStringLiteral(BARE_WINDOW_PATH)) : std::nullopt;
        if (!second) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const Start& q = bareFirst ? *second : *first;
        state.SetIterationTime(q.frameSeconds);
        bare.push_back(bareFirst ? *first : *second);
        quillbar.push_back(q);
    }
    const auto sum = [](const std::vector<Start>& starts) { return std::accumulate(starts.begin(), starts.end(), Start{}); };
    setCounters(state, "bare_", sum(bare));
    setCounters(state, "quillbar_", sum(quillbar));
    state.counters["map_ratio"] = medianRatio(quillbar, bare, &Start::seconds);
    state.counters["frame_ratio"] = medianRatio(quillbar, bare, &Start::frameSeconds);
    state.counters["rss_ratio"] = medianRatio(quillbar, bare, &Start::rssKb);
    state.counters["hwm_ratio"] = medianRatio(quillbar, bare, &Start::hwmKb);
    state.counters["cpu_ratio"] = medianRatio(quillbar, bare, &Start::cpuMs);
}
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char* argv[])
{
    return RunBenchmarks(argc, argv);
}
