// Part of the stand-in for KERNEL's GetModuleUsage: told when a started program's usage count has
// reached 0, as soon as its last process ends, where the window asks twice a second.
#pragma once

#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

/// Watches the processes a started program's usage count counts, each through a pidfd, and counts
/// again whenever one of them ends, so that a new instance found then is watched as well: `ended`
/// runs, once, within moments of the count reaching 0. Needs an event loop.
class UsageEndWatch final : public QObject {
public:
    UsageEndWatch(StartedProgram program, std::function<void()> ended, QObject* parent = nullptr);
    ~UsageEndWatch() override;
    UsageEndWatch(const UsageEndWatch&) = delete;
    UsageEndWatch& operator=(const UsageEndWatch&) = delete;

    /// Counts, and watches what runs; `ended` runs before this returns when nothing does.
    void start();

private:
    void recount();
    void stopWatching();
    bool watch(const RunningInstance& instance);
    void onProcessEnded();

    StartedProgram m_program;
    std::function<void()> m_ended;
    std::vector<std::unique_ptr<QSocketNotifier>> m_watched;
    // Where a process cannot be watched through a pidfd (a kernel before 5.3), the count is asked
    // again at the window's pace instead.
    QTimer m_poll;
    bool m_done = false;
};
