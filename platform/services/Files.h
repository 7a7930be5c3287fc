#pragma once
// Files and folders: the persistent data folder, the packed assets, and every write of the game.
//
// Rules:
// - A name that comes from outside (a catalogue's Path, a server's answer, a downloaded file's
//   name) touches the disk only after IsPlainFileName has accepted it.
// - Whole files are written to a temporary file in the same folder and renamed into place, so a
//   crash leaves either the old file or the new one, never half of one.
// - Every write goes through this class, so a test can make writes fail with a chosen error
//   ("no space left", "permission denied"): tests run as root, where a read-only folder refuses
//   nothing.
// - A read takes only a regular file (a folder, a FIFO or a device in a file's place is an error,
//   and a FIFO never blocks the read) of at most the cap of its kind, and never throws.
// - A path under the data folder must stay inside it once links are followed: a link, or a
//   "Songs" folder that is a link, leading out of the data folder is refused for reads and writes.

#include "platform/engine/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Files {
public:
    // dataFolder: the persistent data folder (created when missing).
    // assetsFolder: the packed assets of the application (read only).
    Files(std::string dataFolder, std::string assetsFolder);

    // A plain file name: not empty, not "." or "..", at most 255 bytes, no '/', '\\' or NUL.
    static bool IsPlainFileName(std::string_view name);
    // The last part of an address or path, after its last '/' (all of it when there is none).
    static std::string_view LastPathPart(std::string_view pathOrUrl);
    // The default data folder: $XDG_DATA_HOME/hueroll, else $HOME/.local/share/hueroll.
    static std::string DefaultDataFolder();
    // The packed assets: $HUEROLL_ASSETS, else "assets" beside the executable.
    static std::string DefaultAssetsFolder();

    const std::string& DataFolder() const { return dataFolder_; }
    const std::string& AssetsFolder() const { return assetsFolder_; }
    // Joins a relative path under the data folder or the assets folder. The relative part is
    // the program's own (a constant or a name already checked by IsPlainFileName).
    std::string DataPath(std::string_view relative) const;
    std::string AssetPath(std::string_view relative) const;
    // dataFolder/folder/name when `name` is a plain file name; an error naming it otherwise.
    [[nodiscard]] Result<std::string> SafeJoin(const std::string& folder, std::string_view name) const;

    // Caps of a whole-file read, by kind. The largest real catalogue or localization table is
    // well under 1 MB; a song's content file is a few hundred KB, its audio a few MB.
    static constexpr int64_t kMaxTextBytes = int64_t(8) << 20;
    static constexpr int64_t kMaxBinaryBytes = int64_t(64) << 20;

    // The whole file; an error naming the file when it is not a regular file, is longer than
    // `maxBytes`, cannot be read, or (under the data folder) leads out of it.
    [[nodiscard]] Result<std::string> ReadText(const std::string& path, int64_t maxBytes = kMaxTextBytes) const;
    [[nodiscard]] Result<std::vector<uint8_t>> ReadBytes(const std::string& path,
                                                         int64_t maxBytes = kMaxBinaryBytes) const;
    // An error naming `path` when it lies under the data folder but leads out of it once links
    // are followed (the file itself for a read, its folder for a write).
    [[nodiscard]] Status CheckInsideDataFolder(const std::string& path, bool forWrite) const;

    // Writes the whole file through a temporary file and a rename.
    [[nodiscard]] Status WriteAtomic(const std::string& path, std::string_view bytes);
    [[nodiscard]] Status WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
    // Streams a regular file of any size to `to` through a temporary file and a rename.
    [[nodiscard]] Status Copy(const std::string& from, const std::string& to);
    // Renames within one file system (replaces `to`).
    [[nodiscard]] Status Move(const std::string& from, const std::string& to);
    // Deleting a file that does not exist succeeds.
    [[nodiscard]] Status Delete(const std::string& path);
    [[nodiscard]] Status CreateFolder(const std::string& path);

    bool Exists(const std::string& path) const;
    bool IsFolder(const std::string& path) const;
    // True for a regular file (after links); false for a folder, a FIFO, a device or nothing.
    bool IsRegularFile(const std::string& path) const;
    // Size in bytes, or -1 when the file does not exist.
    int64_t Size(const std::string& path) const;
    // Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
    [[nodiscard]] Result<std::vector<std::string>> List(const std::string& folder) const;

    // Why what the game writes is not kept (the data folder or the preferences store cannot be
    // made or written), for the one notice that says so; empty when it is kept.
    const std::string& NotKept() const { return notKept_; }
    void SetNotKept(std::string why) { notKept_ = std::move(why); }

    // Makes every later write fail with this errno (ENOSPC, EACCES, ...); 0 restores writes.
    // The error message of an injected failure reads as a real one would ("No space left on
    // device"), and ErrorCode() tells it apart without reading the text.
    void InjectWriteFailure(int errnoValue) { injectedErrno_ = errnoValue; }
    // The errno of the last failed write (0 when the last write succeeded).
    int LastWriteErrno() const { return lastWriteErrno_; }
    // Makes every later folder listing fail with this errno (EACCES, ...); 0 restores listings.
    // Tests run as root, where a folder without read permission still lists.
    void InjectListFailure(int errnoValue) { injectedListErrno_ = errnoValue; }

private:
    // Reads a regular file into `out` (std::string or std::vector<uint8_t>).
    template <class Buffer>
    [[nodiscard]] Status ReadWhole(const std::string& path, int64_t maxBytes, std::string_view what,
                                   Buffer& out) const;
    // `why`, when given, replaces the errno's text in the message.
    [[nodiscard]] Status FailWrite(std::string_view what, const std::string& path, int err,
                                   std::string_view why = {});

    std::string dataFolder_;
    std::string assetsFolder_;
    std::string notKept_;
    int injectedErrno_ = 0;
    int lastWriteErrno_ = 0;
    int injectedListErrno_ = 0;
};

// A lock on a data folder for the life of the program: a second instance on the same folder would
// lose half its writes to the first ("database is locked"), so it stops instead. The lock is the
// kernel's on the folder's "lock" file: it ends with the process, however the process ends.
class FolderLock {
public:
    static constexpr std::string_view kFileName = "lock";

    // The lock, or an error saying the folder is in use. A folder where no lock file can be made
    // (read only) cannot be written by a second instance either: a warning, and a null lock.
    [[nodiscard]] static Result<std::unique_ptr<FolderLock>> Acquire(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace hr
