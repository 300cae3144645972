// Stands in for KERNEL's GetModuleUsage: how many instances of a started program are running.
#include "platform/module_usage.h"

#include "platform/process_status.h"
#include "platform/program_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Written against /proc with POSIX calls rather than Qt: the query runs twice a second over every
// process, and QDir/QFile would allocate a QString and a file object per process.

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool isPidName(const char* name)
{
    if (*name == '\0')
        return false;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    return true;
}

bool isFile(const char* path, const StartedProgram& program)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && st.st_dev == program.device && st.st_ino == program.inode;
}

// Reads a whole /proc file into buffer, which grows as needed and is kept for the next call.
bool readWhole(const char* path, std::vector<char>& buffer, std::size_t& length)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    length = 0;
    for (;;) {
        if (length == buffer.size())
            buffer.resize(std::max<std::size_t>(4096, buffer.size() * 2));
        const ssize_t n = ::read(fd, buffer.data() + length, buffer.size() - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        length += static_cast<std::size_t>(n);
    }
}

// A script started through its #! line runs as "interpreter [option] script args..."; a process is
// taken to run the script when one of its arguments names the script file. That also counts a
// process that merely names the script (an editor with it open): it only makes the caller wait
// longer, which is the safe side for a build monitor.
bool namesScript(const char* pidName, const StartedProgram& program, std::vector<char>& cmdline,
                 std::string& argPath)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%.20s/cmdline", pidName);
    std::size_t length = 0;
    if (!readWhole(path, cmdline, length) || length == 0)
        return false;
    const char* const end = cmdline.data() + length;
    const char* arg = static_cast<const char*>(std::memchr(cmdline.data(), '\0', length));
    if (arg == nullptr)
        return false;
    for (++arg; arg < end;) {
        const char* argEnd = static_cast<const char*>(std::memchr(arg, '\0', end - arg));
        if (argEnd == nullptr)
            argEnd = end;
        if (argEnd != arg) {
            if (*arg == '/') {
                argPath.assign(arg, argEnd);
            } else {
                // The kernel resolves /proc/PID/cwd to that process's working directory.
                argPath.assign("/proc/").append(pidName).append("/cwd/").append(arg, argEnd);
            }
            if (isFile(argPath.c_str(), program))
                return true;
        }
        arg = argEnd + 1;
    }
    return false;
}

} // namespace

int16_t GetModuleUsage(int16_t instance)
{
    const std::optional<StartedProgram> program = FindStartedProgram(instance);
    if (!program)
        return 0;
    const std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
    if (!proc)
        return 0;

    thread_local std::vector<char> cmdline(4096);
    thread_local std::string argPath;
    int count = 0;
    // Processes that cannot be inspected (another user's, or ended meanwhile) are skipped.
    while (const dirent* entry = ::readdir(proc.get())) {
        const char* pidName = entry->d_name;
        if (!isPidName(pidName))
            continue;
        bool runsProgram = false;
        if (program->isScript) {
            runsProgram = namesScript(pidName, *program, cmdline, argPath);
        } else {
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%.20s/exe", pidName);
            runsProgram = isFile(path, *program);
        }
        // The started process itself counts whatever it runs now: a launcher such as wine or a
        // wrapper script hands over to the real program with exec. Its start time tells it from a
        // later process that got the same pid.
        const bool isStarted = std::strtol(pidName, nullptr, 10) == program->pid;
        if (!runsProgram && !isStarted)
            continue;
        const std::optional<ProcessStatus> status = ReadProcessStatus(pidName);
        if (status && IsRunningState(status->state)
            && (runsProgram || status->startTime == program->startTime))
            ++count;
    }
    return static_cast<int16_t>(std::min(count, int(std::numeric_limits<int16_t>::max())));
}
