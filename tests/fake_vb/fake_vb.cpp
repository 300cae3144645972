// fake_vb: a stand-in for the Visual Basic environment (VB.EXE) that tests start instead of it.
//
// Interface (end-to-end tests rely on it; keep it stable):
//   - Each invocation appends exactly one line to the file named by the environment variable
//     QUILLBAR_FAKE_VB_LOG (nothing is written when it is unset or empty). The line is a JSON
//     array of the arguments argv[1]... (not the program name), each a JSON string in which '"',
//     '\' and control characters are escaped and every other byte is copied as it came. So
//         fake_vb /M D:\WORK\TOOL.MAK
//     logs
//         ["/M","D:\\WORK\\TOOL.MAK"]
//     and a call without arguments logs []. The line is written before any waiting, with one
//     write() on an O_APPEND descriptor, so a running instance has already logged and
//     concurrent instances never mix their lines.
//   - With "/M" as its first argument (a build) it then stays alive QUILLBAR_FAKE_VB_MS
//     milliseconds (default 1500) and exits 0.
//     When QUILLBAR_FAKE_VB_EXE names a file (a Linux path), it then writes that file anew, as
//     Visual Basic writes the executable a makefile names at the end of a build that succeeds.
//   - Otherwise (opening a project) it stays alive QUILLBAR_FAKE_VB_OPEN_MS milliseconds
//     (default 0) and exits 0.
//   - It exits 2 if the log file cannot be opened or written.
//   - It reads no standard input and writes nothing to standard output.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void appendJsonString(std::string& out, const char* text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

bool logArguments(int argc, char* argv[])
{
    const char* logPath = std::getenv("QUILLBAR_FAKE_VB_LOG");
    if (logPath == nullptr || *logPath == '\0')
        return true;
    std::string line = "[";
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ',';
        appendJsonString(line, argv[i]);
    }
    line += "]\n";
    const int fd = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ssize_t written;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    ::close(fd);
    return written == static_cast<ssize_t>(line.size());
}

long millisecondsFrom(const char* variable, long fallback)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (*end == '\0' && value >= 0) ? value : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!logArguments(argc, argv))
        return 2;
    const bool build = argc > 1 && std::strcmp(argv[1], "/M") == 0;
    const long stay = build ? millisecondsFrom("QUILLBAR_FAKE_VB_MS", 1500)
                            : millisecondsFrom("QUILLBAR_FAKE_VB_OPEN_MS", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(stay));
    const char* executable = std::getenv("QUILLBAR_FAKE_VB_EXE");
    if (build && executable != nullptr && *executable != '\0') {
        const int fd = ::open(executable, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
        const bool written = fd >= 0 && ::write(fd, "MZ built", 8) == 8;
        if (fd >= 0)
            ::close(fd);
        if (!written)
            return 2;
    }
    return 0;
}
