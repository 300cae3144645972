// Part of the stand-ins for the program-start service and KERNEL's GetModuleUsage: a process's state and start time, from /proc.
#include "platform/process_status.h"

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
    for (int skipped = 0; skipped < 18; ++skipped) { // ppid ... itrealvalue
        char* end = nullptr;
        std::strtoll(field, &end, 10);
        if (end == field)
            return std::nullopt;
        field = end;
    }
    char* end = nullptr;
    status.startTime = std::strtoull(field, &end, 10);
    if (end == field)
        return std::nullopt;
    return status;
}

bool IsRunningState(char state)
{
    return state != 'Z' && state != 'X' && state != 'x';
}
