// Part of the stand-ins for the program-start service and KERNEL's GetModuleUsage: a process's state and start time, from /proc.
#include "platform/programs/process_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::optional<ProcessStatus> ReadProcessStatus(const char* pidName)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%.20s/stat", pidName);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // "pid (comm) S ppid ... starttime ...": comm may hold blanks and parentheses, so the fields
    // follow the last ')'. comm is at most 16 bytes and 19 numbers lie before the start time.
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    text[n] = '\0';
    const char* close = nullptr;
    for (ssize_t i = n - 1; i >= 0; --i) {
        if (text[i] == ')') {
            close = text + i;
            break;
        }
    }
    if (close == nullptr || close + 2 >= text + n)
        return std::nullopt;
    ProcessStatus status;
    status.state = close[2];
    const char* field = close + 3;
    for (int index = 0; index < 18; ++index) { // ppid ... itrealvalue
        char* end = nullptr;
        const long long value = std::strtoll(field, &end, 10);
        if (end == field)
            return std::nullopt;
        if (index == 16) // num_threads
            status.threads = static_cast<long>(value);
        field = end;
    }
    char* end = nullptr;
    status.startTime = std::strtoull(field, &end, 10);
    if (end == field)
        return std::nullopt;
    return status;
}

bool IsRunning(const ProcessStatus& status)
{
    // When the first thread of a process ends before the others, the process shows as a zombie;
    // the count still holds that thread until the whole process has ended.
    if (status.state == 'Z')
        return status.threads > 1;
    return status.state != 'X' && status.state != 'x';
}
