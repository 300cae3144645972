// Stands in for Windows' end of a session, which asked each program to end from its message loop:
// here SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C).
//
// A signal handler may interrupt anything, a save included, and may call almost nothing; so it only
// writes the signal's number into a pipe (the self-pipe), and a socket notifier on the pipe's other
// end brings the end into the event loop, between two handlers.
#include "platform/window_system/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// How often an end that waits for a modal box looks again whether the box has gone.
constexpr int kModalRecheckMs = 100;

int g_pipe[2] = {-1, -1};
int g_firstSignal = 0;

void onSignal(int number)
{
    const int savedErrno = errno;
    const char byte = char(number);
    // Non-blocking: a full pipe already holds an end to run.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

class EndRunner final : public QObject {
public:
    explicit EndRunner(std::function<void()> end)
        : QObject(QCoreApplication::instance())
        , m_end(std::move(end))
        , m_notifier(g_pipe[0], QSocketNotifier::Read, this)
    {
        m_recheck.setInterval(kModalRecheckMs);
        connect(&m_notifier, &QSocketNotifier::activated, this, &EndRunner::onSignalled);
        connect(&m_recheck, &QTimer::timeout, this, &EndRunner::runWhenNoHandlerRuns);
    }

private:
    void onSignalled()
    {
        char bytes[16];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
            if (g_firstSignal == 0)
                g_firstSignal = bytes[0];
        }
        runWhenNoHandlerRuns();
    }

    // The main loop alone means no handler is in the middle of its steps; a modal box runs a loop
    // of its own inside the handler that showed it.
    void runWhenNoHandlerRuns()
    {
        if (m_ended)
            return;
        if (QThread::currentThread()->loopLevel() > 1) {
            m_recheck.start();
            return;
        }
        m_recheck.stop();
        m_ended = true;
        m_end();
    }

    std::function<void()> m_end;
    QSocketNotifier m_notifier;
    QTimer m_recheck;
    bool m_ended = false;
};
} // namespace

void EndOnTerminationSignals(std::function<void()> end)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("cannot watch for SIGTERM, SIGHUP and SIGINT: %s", std::strerror(errno));
        return;
    }
    new EndRunner(std::move(end));
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

int EndingSignal()
{
    return g_firstSignal;
}

void EndByEndingSignal()
{
    if (g_firstSignal == 0)
        return;
    std::fflush(nullptr);
    ::signal(g_firstSignal, SIG_DFL);
    ::raise(g_firstSignal);
}
