// Stands in for KERNEL's private profile functions GetPrivateProfileString and WritePrivateProfileString.
//
// Where the files live and how they are read: profile_file.cpp; what a read delivers and a write
// changes: profile_rules.cpp and profile_text.cpp; the lock: profile_lock.cpp; the replace:
// profile_replace.cpp. Here, how they make the calls:
// - Every call reads the file afresh: other programs (Visual Basic) change VB.INI behind our back.
//   Inside a ProfileReadBatch (a load of the settings) each file is looked up and read once, so that
//   a load takes one state of each file, and its dozens of keys cost one read.
// - A write is done under a lock file beside the file (<name>.lock), so that two instances writing at
//   once cannot undo each other's change; the file itself is only ever replaced whole, and only when
//   its bytes change. Inside a ProfileWriteBatch the writes share the batch's lock and change the
//   file in memory; the batch's end replaces it once, so that a program killed in the middle of a
//   save leaves the old file or the new one. The lock is let go only once the file is in place. A
//   batch one of whose writes is refused leaves the file as it was: a save writes all its keys or
//   none (a count raised for a project that could not be stored would show an empty entry).
// - A write that fails says why once on standard error: the callers never look at the result. A
//   batch (a save) says it again, if it fails for the same reason as an earlier one.
#include "platform/profile/profile.h"

#include "platform/profile/profile_file.h"
#include "platform/profile/profile_lock.h"
#include "platform/profile/profile_replace.h"
#include "platform/profile/profile_rules.h"
#include "platform/profile/profile_text.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>
#include <optional>

namespace {
QString& lastRefusal()
{
    static QString message;
    return message;
}

// Says once why a write failed; a save writes many keys, and one reason is enough.
bool refuse(const QString& path, const QString& reason)
{
    const QString message = QStringLiteral("Settings not saved in %1: %2").arg(path, reason);
    if (message != lastRefusal())
        qWarning("%s", qUtf8Printable(message));
    lastRefusal() = message;
    return false;
}

// The file a write of fileName changes, its folder made if need be; empty (and said why) when there
// is none.
QString writablePath(const QString& fileName)
{
    if (IsBareProfileName(fileName) && !QDir().mkpath(ProfileDirectory())) {
        refuse(ProfileDirectory(), QStringLiteral("the folder cannot be made"));
        return {};
    }
    const QString path = ProfileWritePath(fileName);
    if (path.isEmpty())
        refuse(fileName, QStringLiteral("no folder for settings"));
    return path;
}

// What the open read batches have looked up and read: the file each name stands for, the bytes of
// each file.
struct ReadFiles {
    int depth = 0;
    std::map<QString, QString> paths;
    std::map<QString, ProfileFileBytes> files;
};

ReadFiles& readFiles()
{
    static ReadFiles reads;
    return reads;
}

// A write changes what the reads after it see, and may make a file that a name did not stand for.
void forgetReads()
{
    readFiles().paths.clear();
    readFiles().files.clear();
}

QString readPath(const QString& fileName)
{
    ReadFiles& reads = readFiles();
    if (reads.depth == 0)
        return ProfileReadPath(fileName);
    const auto known = reads.paths.find(fileName);
    return known != reads.paths.end() ? known->second : reads.paths.emplace(fileName, ProfileReadPath(fileName)).first->second;
}

ProfileFileBytes readFile(const QString& path)
{
    ReadFiles& reads = readFiles();
    if (reads.depth == 0)
        return ReadProfileFile(path);
    const auto known = reads.files.find(path);
    return known != reads.files.end() ? known->second : reads.files.emplace(path, ReadProfileFile(path)).first->second;
}

// A file inside an open batch: read once under the batch's lock, the batch's writes applied to it in
// memory, and put in place once, when the outermost batch ends, so that a save is one replace of
// the file and an end at any moment leaves the old file or the new one.
struct PendingFile {
    std::unique_ptr<ProfileLock> lock;
    ProfileFileBytes file;
    bool changed = false;
    bool refused = false; // one of its writes was: the file is left as it was
    int depth = 1;
};

int& openBatches()
{
    static int count = 0;
    return count;
}

std::map<QString, PendingFile>& pendingFiles()
{
    static std::map<QString, PendingFile> files;
    return files;
}

PendingFile* pendingFile(const QString& path)
{
    const auto it = pendingFiles().find(path);
    return it == pendingFiles().end() ? nullptr : &it->second;
}

// The file whose batch has ended and whose new copy is being put in place, while the window's
// events run (see ReplaceProfileFile): reads see its new bytes, and a batch begun by such an event
// waits for the copy to be in place and goes on under the same lock.
struct Replacing {
    QString path;
    const ProfileFileBytes* file;
    std::unique_ptr<ProfileLock>* lock;
};

std::optional<Replacing>& replacing()
{
    static std::optional<Replacing> file;
    return file;
}

PendingFile& beginBatch(const QString& path)
{
    if (PendingFile* pending = pendingFile(path)) {
        ++pending->depth;
        return *pending;
    }
    PendingFile& pending = pendingFiles()[path];
    if (replacing() && replacing()->path == path && *replacing()->lock) {
        WaitForProfileReplacement();
        pending.lock = std::move(*replacing()->lock);
        replacing()->file = nullptr; // in place now, and this batch's reads come from its own
    } else {
        pending.lock = std::make_unique<ProfileLock>(path);
    }
    if (pending.lock->held())
        pending.file = ReadProfileFile(path);
    return pending;
}

// Ends a batch: the outermost one puts the file in place and then lets the lock go. Returns why the
// file could not be put in place, or empty text.
QString endBatch(const QString& path)
{
    PendingFile* open = pendingFile(path);
    if (!open || --open->depth > 0)
        return {};
    PendingFile pending = std::move(pendingFiles().extract(path).mapped());
    if (!pending.changed || pending.refused)
        return {};
    forgetReads();
    const std::optional<Replacing> outer = replacing();
    replacing() = Replacing{path, &pending.file, &pending.lock};
    const QString reason = ReplaceProfileFile(path, pending.file.bytes);
    replacing() = outer;
    return reason;
}

// Applies one change to a file, in its batch, or in one of its own.
template <typename Change>
bool changeFile(const QString& fileName, Change change)
{
    const QString path = writablePath(fileName);
    if (path.isEmpty())
        return false;
    forgetReads();
    const bool ownBatch = pendingFile(path) == nullptr;
    PendingFile& pending = ownBatch ? beginBatch(path) : *pendingFile(path);
    bool done = false;
    if (!pending.lock->held()) {
        refuse(path, pending.lock->failure());
    } else if (ProfileChange result = change(pending.file); result.failed()) {
        pending.refused = true;
        if (!result.silent)
            refuse(path, result.refusal);
    } else {
        if (result.bytes != pending.file.bytes) {
            pending.changed = true;
            pending.file = {true, true, std::move(result.bytes), false};
        }
        done = true;
    }
    if (!ownBatch)
        return done;
    const QString reason = endBatch(path);
    return reason.isEmpty() ? done : refuse(path, reason);
}
} // namespace

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                            QString& buffer, int capacity, const QString& fileName)
{
    const QString path = readPath(fileName);
    const PendingFile* pending = pendingFile(path);
    ProfileFileBytes file;
    if (pending && pending->lock->held())
        file = pending->file;
    else if (replacing() && replacing()->path == path && replacing()->file)
        file = *replacing()->file;
    else
        file = readFile(path);
    if (file.readable) {
        const ProfileText text(std::move(file.bytes));
        const ProfileSpot spot = text.find(QStringView(section).trimmed(), QStringView(key).trimmed());
        if (spot.keyFound)
            return DeliverProfileText(text.value(spot), capacity, buffer);
    }
    return DeliverProfileText(ProfileDefaultText(defaultText), capacity, buffer);
}

bool ProfileFileExists(const QString& fileName)
{
    // In a read batch, as the batch has read it: its reads and this answer see one state of the file.
    const QString path = readPath(fileName);
    return readFiles().depth > 0 ? readFile(path).exists : QFileInfo::exists(path);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName)
{
    const QStringView sectionName = QStringView(section).trimmed();
    const QStringView keyName = QStringView(key).trimmed();
    if (!IsWritableProfileName(sectionName, keyName))
        return false;
    return changeFile(fileName, [&](const ProfileFileBytes& file) {
        return WriteProfileValue(file, sectionName, keyName, value);
    });
}

bool WritePrivateProfileString(const QString& section, const QString& key, std::nullptr_t,
                               const QString& fileName)
{
    const QStringView sectionName = QStringView(section).trimmed();
    const QStringView keyName = QStringView(key).trimmed();
    if (!IsWritableProfileName(sectionName, keyName))
        return false;
    return changeFile(fileName, [&](const ProfileFileBytes& file) {
        return DeleteProfileKey(file, sectionName, keyName);
    });
}

bool CopyPrivateProfileString(const QString& section, const QString& fromKey, const QString& toKey,
                              const QString& fileName)
{
    const QStringView sectionName = QStringView(section).trimmed();
    const QStringView fromName = QStringView(fromKey).trimmed();
    const QStringView toName = QStringView(toKey).trimmed();
    if (!IsWritableProfileName(sectionName, fromName) || !IsWritableProfileName(sectionName, toName))
        return false;
    return changeFile(fileName, [&](const ProfileFileBytes& file) {
        return CopyProfileValue(file, sectionName, fromName, toName);
    });
}

ProfileWriteBatch::ProfileWriteBatch(const QString& fileName)
{
    // Each save that fails says why, even when an earlier one failed alike; a nested batch is
    // part of the same save.
    if (openBatches()++ == 0)
        lastRefusal().clear();
    m_path = writablePath(fileName);
    if (!m_path.isEmpty())
        beginBatch(m_path);
}

ProfileWriteBatch::~ProfileWriteBatch()
{
    --openBatches();
    if (m_path.isEmpty())
        return;
    if (const QString reason = endBatch(m_path); !reason.isEmpty())
        refuse(m_path, reason);
}

ProfileReadBatch::ProfileReadBatch()
{
    ++readFiles().depth;
}

ProfileReadBatch::~ProfileReadBatch()
{
    if (--readFiles().depth == 0)
        forgetReads();
}
