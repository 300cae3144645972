// Part of the stand-in for KERNEL's GetModuleUsage: told when a started program's usage count has
// reached 0, as soon as its last process ends, where the window asks twice a second.
//
// Shell starts programs detached (they are never our children), so neither SIGCHLD nor waitpid
// sees them end; a pidfd does, for any process, and becomes readable when the process has ended.
#include "platform/programs/usage_end_watch.h"

#include "platform/programs/module_usage.h"
#include "platform/programs/process_status.h"

#include <QSocketNotifier>

#include <sys/pidfd.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {
// The build monitor's pace, for processes that cannot be watched.
constexpr int kPollMs = 500;
} // namespace

UsageEndWatch::UsageEndWatch(StartedProgram program, std::function<void()> ended, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_ended(std::move(ended))
{
    m_poll.setInterval(kPollMs);
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &UsageEndWatch::recount);
}

UsageEndWatch::~UsageEndWatch()
{
    stopWatching();
}

void UsageEndWatch::start()
{
    recount();
}

void UsageEndWatch::stopWatching()
{
    for (std::unique_ptr<QSocketNotifier>& notifier : m_watched) {
        const int fd = int(notifier->socket());
        notifier.reset(); // before its descriptor goes
        ::close(fd);
    }
    m_watched.clear();
}

// False when the process cannot be watched; a process already gone counts as watched and ended.
bool UsageEndWatch::watch(const RunningInstance& instance)
{
    const int fd = ::pidfd_open(instance.pid, 0);
    if (fd < 0)
        return errno == ESRCH;
    // The pid may have passed to a new process between the count and the pidfd: then the one
    // counted has ended, which a count at once sees.
    const std::optional<ProcessStatus> status = ReadProcessStatus(std::to_string(instance.pid).c_str());
    if (!status || status->startTime != instance.startTime) {
        ::close(fd);
        QTimer::singleShot(0, this, &UsageEndWatch::recount);
        return true;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &UsageEndWatch::onProcessEnded);
    m_watched.push_back(std::move(notifier));
    return true;
}

// A readable pidfd stays readable: the notifiers are quiet until the count, which must not delete
// the notifier whose signal is running, has replaced them.
void UsageEndWatch::onProcessEnded()
{
    for (const std::unique_ptr<QSocketNotifier>& notifier : m_watched)
        notifier->setEnabled(false);
    QTimer::singleShot(0, this, &UsageEndWatch::recount);
}

void UsageEndWatch::recount()
{
    if (m_done)
        return;
    stopWatching();
    m_poll.stop();
    const std::vector<RunningInstance> instances = RunningInstances(m_program);
    if (instances.empty()) {
        m_done = true;
        m_ended();
        return;
    }
    for (const RunningInstance& instance : instances) {
        if (!watch(instance))
            m_poll.start();
    }
}
