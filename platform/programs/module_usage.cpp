// Stands in for KERNEL's GetModuleUsage: how many instances of a started program are running.
#include "platform/programs/module_usage.h"

#include "platform/programs/process_status.h"
#include "platform/programs/program_start.h"
#include "platform/wine/wine_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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
#include <string_view>
#include <variant>
#include <vector>

// Written against /proc with POSIX calls rather than Qt: the query runs twice a second over every
// process, and QDir/QFile would allocate a QString and a file object per process.
//
// Each process costs one stat of the file it executes. Only a process executing a file that runs
// the program (the program itself, or a script's interpreter) is looked at further, and then no
// further than tells it apart: the first words of its command line, and for a Wine process the
// Wine prefix it runs in, from its environment.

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

// Where a process's /proc files are read from: its own folder, or, once its first thread has
// ended, the folder of a thread still running (the process's own then has no executable, command
// line or working directory).
struct ProcessView {
    char folder[64];
    FileIdentity executable;
};

// The file that the process or thread of the view's folder executes; false when it cannot be seen,
// errno then says why.
bool viewExecutable(ProcessView& view)
{
    char exe[80];
    std::snprintf(exe, sizeof exe, "%s/exe", view.folder);
    const std::optional<FileIdentity> found = IdentityOfFile(exe);
    if (found)
        view.executable = *found;
    return found.has_value();
}

bool viewLivingThread(const char* pidName, ProcessView& view)
{
    char tasks[48];
    std::snprintf(tasks, sizeof tasks, "/proc/%.20s/task", pidName);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(tasks));
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isPidName(entry->d_name) || std::strcmp(entry->d_name, pidName) == 0)
            continue;
        std::snprintf(view.folder, sizeof view.folder, "%s/%.10s", tasks, entry->d_name);
        if (viewExecutable(view))
            return true;
    }
    return false;
}

// The processes with no executable to see that cannot gain one (kernel threads, zombies whose
// threads have all ended), remembered from one query to the next by pid and by the inode of their
// /proc folder, which a later process with the same pid does not share. They are a good part of
// /proc, and telling them from a process whose first thread alone has ended costs more than the
// stat that every process costs; remembered, they cost a look-up.
class PassedOver final {
public:
    struct Entry {
        long pid;
        ino_t folder;
        auto operator<=>(const Entry&) const = default;
    };

    void startScan() { m_current.clear(); }
    void finishScan()
    {
        m_previous.swap(m_current);
        std::sort(m_previous.begin(), m_previous.end());
    }
    bool wasPassedOver(const Entry& entry)
    {
        if (!std::binary_search(m_previous.begin(), m_previous.end(), entry))
            return false;
        m_current.push_back(entry);
        return true;
    }
    void passOver(const Entry& entry) { m_current.push_back(entry); }

private:
    std::vector<Entry> m_previous; // sorted
    std::vector<Entry> m_current;
};

// The file the process executes, as far as this process may inspect it. Another user's process
// refuses it (its exe link needs the right to trace the process: its owner's, or root's), and so
// the rule for other users' processes is one for every kind of program: what can be inspected
// counts, what cannot does not. Their command lines are open to all, but taken as proof alone they
// would count a script's instances of other users and not a binary's.
bool viewProcess(const dirent& entry, ProcessView& view, PassedOver& passedOver)
{
    const char* pidName = entry.d_name;
    std::snprintf(view.folder, sizeof view.folder, "/proc/%.20s", pidName);
    if (viewExecutable(view))
        return true;
    if (errno != ENOENT)
        return false;
    const PassedOver::Entry remembered{std::strtol(pidName, nullptr, 10), entry.d_ino};
    if (passedOver.wasPassedOver(remembered))
        return false;
    // No executable: a kernel thread, a zombie, or a process whose first thread has ended while
    // another runs on, which alone is looked at further. That one is never passed over: a thread
    // of it that calls exec takes over the first place, and the executable is back.
    const std::optional<ProcessStatus> status = ReadProcessStatus(pidName);
    if (status && status->state == 'Z' && IsRunning(*status))
        return viewLivingThread(pidName, view);
    passedOver.passOver(remembered);
    return false;
}

// Reads one of a process's /proc files from its start into buffer, up to its end or until
// enough(bytes so far) says they suffice; the number of bytes read, or -1 when it cannot be read.
template <class Enough>
ssize_t readProcessFile(const ProcessView& view, const char* name, std::vector<char>& buffer, Enough enough)
{
    char path[80];
    if (std::snprintf(path, sizeof path, "%s/%s", view.folder, name) >= int(sizeof path))
        return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t length = 0;
    for (;;) {
        if (length == buffer.size())
            buffer.resize(std::max<std::size_t>(4096, buffer.size() * 2));
        const ssize_t n = ::read(fd, buffer.data() + length, buffer.size() - length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0)
            break;
        length += static_cast<std::size_t>(n);
        if (enough(std::string_view(buffer.data(), length)))
            break;
    }
    ::close(fd);
    return static_cast<ssize_t>(length);
}

// The first words of a process's command line, read no further than they reach: a process may
// have thousands of arguments, and only the first few tell what it runs.
bool readLeadingWords(const ProcessView& view, std::size_t wanted, std::vector<char>& buffer,
                      std::vector<std::string_view>& words)
{
    std::size_t ends = 0;
    std::size_t counted = 0;
    const ssize_t length = readProcessFile(view, "cmdline", buffer, [&](std::string_view read) {
        ends += static_cast<std::size_t>(std::count(read.begin() + counted, read.end(), '\0'));
        counted = read.size();
        return ends >= wanted;
    });
    if (length < 0)
        return false;
    words.clear();
    const char* word = buffer.data();
    const char* const end = buffer.data() + length;
    while (word < end && words.size() < wanted) {
        const char* wordEnd = static_cast<const char*>(std::memchr(word, '\0', end - word));
        if (wordEnd == nullptr)
            wordEnd = end;
        words.emplace_back(word, wordEnd - word);
        word = wordEnd + 1;
    }
    return true;
}

// A process's whole environment (a few kilobytes), or false when it may not be read: another
// user's process, unless this one runs as root.
bool readEnvironment(const ProcessView& view, std::vector<char>& buffer, std::size_t& length)
{
    const ssize_t read = readProcessFile(view, "environ", buffer, [](std::string_view) { return false; });
    length = read < 0 ? 0 : static_cast<std::size_t>(read);
    return read >= 0;
}

std::string_view environmentValue(const std::vector<char>& buffer, std::size_t length, std::string_view name)
{
    const std::string_view all(buffer.data(), length);
    for (std::size_t pos = 0; pos < all.size();) {
        std::size_t end = all.find('\0', pos);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view entry = all.substr(pos, end - pos);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
        pos = end + 1;
    }
    return {};
}

// A path as the process sees it: a relative one from its working directory, which the kernel
// resolves cwd to.
void assignSeenPath(const ProcessView& view, std::string_view path, std::string& seen)
{
    if (path.front() == '/')
        seen.assign(path);
    else
        seen.assign(view.folder).append("/cwd/").append(path);
}

std::string_view lastComponent(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Kept from one query to the next, so that a query allocates nothing once they have grown.
struct Scratch {
    std::vector<char> commandLine = std::vector<char>(4096);
    std::vector<std::string_view> words;
    std::vector<char> environment;
    std::string path;
    PassedOver passedOver;
};

// The words a script's path can stand among: all that the kernel and env put before it, and at
// least three, so that "sh -x script" by hand counts as well.
constexpr std::size_t kScriptWordsAtLeast = 3;

// The kernel starts a #! script as "interpreter [its one #! argument] script arguments...", and
// env hands on to the program it finds likewise, so the script's path is the second or third
// word. A later word naming the script (an editor's file, a build tool's input) is no instance of
// it. Only a word whose last component is the script's name is looked up, so that no path of
// another process's choosing (on a dead network mount, say) is ever touched.
bool runsScript(const ProcessView& view, const FileIdentity& file, const ScriptProgram& script, Scratch& scratch)
{
    const std::size_t wanted = std::max(script.leadingWords, kScriptWordsAtLeast);
    if (!readLeadingWords(view, wanted, scratch.commandLine, scratch.words))
        return false;
    const std::string_view name = lastComponent(script.path);
    const std::string_view resolvedName = lastComponent(script.resolvedPath);
    for (std::size_t i = 1; i < scratch.words.size(); ++i) {
        const std::string_view word = scratch.words[i];
        const std::string_view wordName = lastComponent(word);
        if (wordName.empty() || (wordName != name && wordName != resolvedName))
            continue;
        assignSeenPath(view, word, scratch.path);
        if (IdentityOfFile(scratch.path.c_str()) == file)
            return true;
    }
    return false;
}

// The Wine prefix a Wine process runs in, as Wine chooses it: $WINEPREFIX, or else ~/.wine of
// $HOME, or of its user's home folder when that is unset too.
bool findWinePrefix(const ProcessView& view, Scratch& scratch)
{
    std::size_t length = 0;
    if (!readEnvironment(view, scratch.environment, length))
        return false;
    if (const std::string_view prefix = environmentValue(scratch.environment, length, "WINEPREFIX");
        !prefix.empty()) {
        assignSeenPath(view, prefix, scratch.path);
        return true;
    }
    if (const std::string_view home = environmentValue(scratch.environment, length, "HOME"); !home.empty()) {
        scratch.path.assign(home).append("/.wine");
        return true;
    }
    struct stat folder {};
    if (::stat(view.folder, &folder) != 0)
        return false;
    passwd entry {};
    passwd* found = nullptr;
    char names[4096];
    if (::getpwuid_r(folder.st_uid, &entry, names, sizeof names, &found) != 0 || found == nullptr)
        return false;
    scratch.path.assign(found->pw_dir).append("/.wine");
    return true;
}

// A Wine process shows the Windows command line; whether it runs the program is Wine's to say. A
// program of another prefix is another installation's, however alike the paths.
bool runsWindowsProgram(const ProcessView& view, const WindowsProgram& program, Scratch& scratch)
{
    if (!readLeadingWords(view, kWindowsProgramWords, scratch.commandLine, scratch.words)
        || !RunsWindowsProgram(scratch.words, program.windowsPath) || !findWinePrefix(view, scratch))
        return false;
    const std::optional<FileIdentity> prefix = IdentityOfFile(scratch.path.c_str());
    return prefix && prefix == IdentityOfFile(program.winePrefix.c_str());
}

template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// Whether a process runs the program, told first by the file it executes, and only where that
// file runs other programs as well (an interpreter, Wine's loader) by its command line.
bool runsProgram(const ProcessView& view, const StartedProgram& program, Scratch& scratch)
{
    return std::visit(
        Overloaded{
            [&](const NativeProgram&) { return view.executable == program.file; },
            [&](const ScriptProgram& script) {
                return script.interpreter == view.executable && runsScript(view, program.file, script, scratch);
            },
            // Every Wine process runs one of its loader files; with no Windows path, none is told as this one's.
            [&](const WindowsProgram& windows) {
                return !windows.windowsPath.isEmpty()
                    && std::find(windows.wineLoaders.begin(), windows.wineLoaders.end(), view.executable)
                    != windows.wineLoaders.end()
                    && runsWindowsProgram(view, windows, scratch);
            },
        },
        program.kind);
}

// Calls found(pid, start time) for every process that counts.
template <class Found>
void forEachRunningInstance(const StartedProgram& program, Found found)
{
    const std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
    if (!proc)
        return;
    thread_local Scratch scratch;
    scratch.passedOver.startScan();
    while (const dirent* entry = ::readdir(proc.get())) {
        const char* pidName = entry->d_name;
        if (!isPidName(pidName))
            continue;
        const auto pid = static_cast<pid_t>(std::strtol(pidName, nullptr, 10));
        ProcessView view;
        if (viewProcess(*entry, view, scratch.passedOver) && runsProgram(view, program, scratch)) {
            found(pid, [pidName] {
                const std::optional<ProcessStatus> status = ReadProcessStatus(pidName);
                return status ? status->startTime : 0;
            });
            continue;
        }
        // The started process itself counts whatever it runs now: a launcher such as wine or a
        // wrapper script hands over to the real program with exec. Its start time tells it from a
        // later process that got the same pid.
        if (pid != program.pid)
            continue;
        const std::optional<ProcessStatus> status = ReadProcessStatus(pidName);
        if (status && status->startTime == program.startTime && IsRunning(*status))
            found(pid, [&] { return program.startTime; });
    }
    scratch.passedOver.finishScan();
}

} // namespace

int CountRunningInstances(const StartedProgram& program)
{
    // The start time is only read where it is asked for: the count runs twice a second.
    int count = 0;
    forEachRunningInstance(program, [&](pid_t, auto) { ++count; });
    return count;
}

std::vector<RunningInstance> RunningInstances(const StartedProgram& program)
{
    std::vector<RunningInstance> instances;
    forEachRunningInstance(program, [&](pid_t pid, auto startTime) { instances.push_back({pid, startTime()}); });
    return instances;
}

int16_t GetModuleUsage(int16_t instance)
{
    const std::optional<StartedProgram> program = FindStartedProgram(instance);
    if (!program)
        return 0;
    return static_cast<int16_t>(std::min(CountRunningInstances(*program), int(std::numeric_limits<int16_t>::max())));
}
