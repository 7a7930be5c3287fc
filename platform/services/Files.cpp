/*
 * Resolves paths under the data and assets folders, reads whole files up to a cap, and replaces
 * files through a temporary copy. Reading a file's content, and the calls that create or replace
 * something, first ask CheckInsideDataFolder whether links lead out of the data folder. The
 * writing calls return an injected errno before they touch the disk, and leave 0 in
 * lastWriteErrno_ after a success or the errno after a failed write. FolderLock stands apart: it
 * holds a kernel lock on a folder for as long as the object lives.
 */
#include "platform/services/Files.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hr {
namespace {

// Drops the leading slashes of the relative part, so "/d" and "/x/y" give "/d/x/y" and an
// absolute-looking part cannot replace the base. When one part is empty the other comes back
// unchanged.
std::string JoinPath(std::string_view base, std::string_view relative) {
    if (relative.empty())
        return std::string(base);
    if (base.empty())
        return std::string(relative);
    std::string out(base);
    if (out.back() != '/')
        out += '/';
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    out += relative;
    return out;
}

// Writes all bytes to fd, retrying short writes. Returns 0 or the errno.
int WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            // A signal before any byte was written is no failure; the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// True when `inner` is `outer` or lies below it, part by part ("/a/bc" is not below "/a/b").
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Both walks stop at the first part that differs. With outer "/a/b" and inner "/a/b/c" outer
    // is used up, so inner lies below it. An outer written "/a/b/" ends in an empty part, which
    // the second test accepts as its end.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// Removes "." and ".." from the text alone, without following links, so that IsWithin can compare
// part by part. The path is taken as given when it cannot be made absolute.
fs::path Lexical(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal();
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

} // namespace

// A folder that cannot be made does not stop the program: the object stays usable and the reason
// is kept for NotKept() to report.
Files::Files(std::string dataFolder, std::string assetsFolder)
    : dataFolder_(std::move(dataFolder)), assetsFolder_(std::move(assetsFolder)) {
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    if (ec) {
        notKept_ = fmt::format("Files: cannot create the data folder '{}': {}", dataFolder_, ec.message());
        Log::Error("{}", notKept_);
    }
}

bool Files::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

// The result is a view into the caller's text and lives no longer than it. "a/b.ogg" gives
// "b.ogg", "a/" gives an empty view, and a query after the name stays on it.
std::string_view Files::LastPathPart(std::string_view pathOrUrl) {
    size_t slash = pathOrUrl.rfind('/');
    return slash == std::string_view::npos ? pathOrUrl : pathOrUrl.substr(slash + 1);
}

std::string Files::DefaultDataFolder() {
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return JoinPath(xdg, "hueroll");
    if (const char* home = std::getenv("HOME"); home && *home)
        return JoinPath(home, ".local/share/hueroll");
    return "hueroll-data";
}

std::string Files::DefaultAssetsFolder() {
    if (const char* env = std::getenv("HUEROLL_ASSETS"); env && *env)
        return env;
    return JoinPath(ExecutableFolder(), "assets");
}

std::string Files::DataPath(std::string_view relative) const { return JoinPath(dataFolder_, relative); }

std::string Files::AssetPath(std::string_view relative) const { return JoinPath(assetsFolder_, relative); }

// Only the name is tested as a plain file name; the folder is the caller's own relative path. The
// link check resolves the folder that will hold the entry, and ReadWhole later resolves the entry
// itself.
Result<std::string> Files::SafeJoin(const std::string& folder, std::string_view name) const {
    if (!IsPlainFileName(name))
        return MakeError("Files::SafeJoin: '{}' is not a plain file name", name);
    std::string path = JoinPath(DataPath(folder), name);
    if (Status inside = CheckInsideDataFolder(path, true); !inside)
        return MakeError("Files::SafeJoin: {}", inside.ErrorMessage());
    return path;
}

// The text of the path decides first whether it lies under the data folder at all; only then are
// links resolved. With data folder /d and /d/Songs a link to /mnt/x, a write to /d/Songs/a
// resolves to the folder /mnt/x, which is not within /d, and is refused.
Status Files::CheckInsideDataFolder(const std::string& path, bool forWrite) const {
    const fs::path data = Lexical(dataFolder_);
    const fs::path target = Lexical(path);
    // The packed assets are the program's own, wherever they lie (a test's data folder may hold
    // a link to them).
    if (!IsWithin(target, data) || (!assetsFolder_.empty() && IsWithin(target, Lexical(assetsFolder_))))
        return {};
    std::error_code ec;
    // The data folder may itself be reached through a link, so both sides are resolved before they
    // are compared.
    const fs::path realData = fs::weakly_canonical(data, ec);
    if (ec)
        return {};
    // A write replaces the entry itself (a link in its place included): only its folder matters.
    const fs::path real = fs::weakly_canonical(forWrite ? target.parent_path() : target, ec);
    if (ec)
        return MakeError("Files: '{}': cannot resolve its path: {}", path, ec.message());
    if (!IsWithin(real, realData))
        return MakeError("Files: '{}' leads out of the data folder (to '{}'); refused", path, real.string());
    return {};
}

template <class Buffer>
Status Files::ReadWhole(const std::string& path, int64_t maxBytes, std::string_view what, Buffer& out) const {
    if (Status inside = CheckInsideDataFolder(path, false); !inside)
        return MakeError("Files::{}: {}", what, inside.ErrorMessage());
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return MakeError("Files::{}: cannot open '{}': {}", what, path, std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asking the open descriptor and not the path makes sure that the file judged is the file
    // read.
    if (::fstat(fd, &st) != 0)
        return MakeError("Files::{}: cannot read '{}': {}", what, path, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return MakeError("Files::{}: '{}' is not a regular file", what, path);
    if (st.st_size > maxBytes)
        return MakeError("Files::{}: '{}' is {} bytes, more than the {} a file of its kind may hold", what, path,
                         st.st_size, maxBytes);
    out.clear();
    out.resize(static_cast<size_t>(st.st_size));
    size_t filled = 0;
    // The reported size is only a first guess. For 10 bytes and a cap of 100, the first read fills
    // the 10, the buffer grows to min(65546, 101) = 101, and the next read returns 0 and ends the
    // loop. The one byte past the cap is what shows that a file has grown too long.
    for (;;) {
        if (filled == out.size()) {
            // A file that grows while it is read is read on, up to the cap.
            if (static_cast<int64_t>(out.size()) >= maxBytes + 1)
                break;
            out.resize(std::min<size_t>(out.size() + 65536, static_cast<size_t>(maxBytes) + 1));
        }
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return MakeError("Files::{}: read of '{}' failed: {}", what, path, std::strerror(errno));
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    if (static_cast<int64_t>(filled) > maxBytes)
        return MakeError("Files::{}: '{}' grew past the {} bytes a file of its kind may hold", what, path, maxBytes);
    out.resize(filled);
    return {};
}

Result<std::string> Files::ReadText(const std::string& path, int64_t maxBytes) const {
    std::string text;
    if (Status s = ReadWhole(path, maxBytes, "ReadText", text); !s)
        return s.GetError();
    return text;
}

Result<std::vector<uint8_t>> Files::ReadBytes(const std::string& path, int64_t maxBytes) const {
    std::vector<uint8_t> bytes;
    if (Status s = ReadWhole(path, maxBytes, "ReadBytes", bytes); !s)
        return s.GetError();
    return bytes;
}

// Keeps err for LastWriteErrno() even when `why` replaces its text, as when a path is refused with
// EACCES.
Status Files::FailWrite(std::string_view what, const std::string& path, int err, std::string_view why) {
    lastWriteErrno_ = err;
    if (!why.empty())
        return MakeError("Files::{}: {}", what, why);
    return MakeError("Files::{}: '{}': {}", what, path, std::strerror(err));
}

// The order is write, fsync, close, rename. With the rename last, the path shows the old content
// until the new bytes are on disk, and an error before it leaves the old file as it was.
Status Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    if (injectedErrno_)
        return FailWrite("WriteAtomic", path, injectedErrno_);
    if (Status inside = CheckInsideDataFolder(path, true); !inside)
        return FailWrite("WriteAtomic", path, EACCES, inside.ErrorMessage());
    // The same folder means the same file system, which rename needs. A ".tmp" left by an earlier
    // crash is emptied by O_TRUNC and used again.
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return FailWrite("WriteAtomic", path, errno);
    int err = WriteAll(fd, bytes.data(), bytes.size());
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && std::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    // err was copied from errno earlier because unlink may change errno.
    if (err) {
        ::unlink(temp.c_str());
        return FailWrite("WriteAtomic", path, err);
    }
    lastWriteErrno_ = 0;
    return {};
}

Status Files::WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Trouble on the writing side goes through FailWrite. A source that cannot be opened or read gives
// an error too, but leaves lastWriteErrno_ alone, so that it keeps telling of writes.
Status Files::Copy(const std::string& from, const std::string& to) {
    if (injectedErrno_)
        return FailWrite("Copy", to, injectedErrno_);
    if (Status inside = CheckInsideDataFolder(from, false); !inside)
        return MakeError("Files::Copy: {}", inside.ErrorMessage());
    if (Status inside = CheckInsideDataFolder(to, true); !inside)
        return FailWrite("Copy", to, EACCES, inside.ErrorMessage());
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return MakeError("Files::Copy: cannot open '{}': {}", from, std::strerror(errno));
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return MakeError("Files::Copy: '{}' is not a regular file", from);
    }
    const std::string temp = to + ".tmp";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return FailWrite("Copy", to, err);
    }
    int err = 0;
    bool readFailed = false;
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            // Both sides share err; the flag tells which of them failed when the message is made.
            readFailed = true;
            break;
        }
        if (n == 0)
            break;
        if ((err = WriteAll(out, chunk.data(), static_cast<size_t>(n))) != 0)
            break;
    }
    ::close(in);
    if (!err && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && !err)
        err = errno;
    if (!err && std::rename(temp.c_str(), to.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        if (readFailed)
            return MakeError("Files::Copy: read of '{}' failed: {}", from, std::strerror(err));
        return FailWrite("Copy", to, err);
    }
    lastWriteErrno_ = 0;
    return {};
}

// A single rename, so `to` changes in one step. Between two file systems the system refuses it
// (EXDEV) and nothing is moved.
Status Files::Move(const std::string& from, const std::string& to) {
    if (injectedErrno_)
        return FailWrite("Move", to, injectedErrno_);
    if (Status inside = CheckInsideDataFolder(to, true); !inside)
        return FailWrite("Move", to, EACCES, inside.ErrorMessage());
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return FailWrite("Move", from, errno);
    lastWriteErrno_ = 0;
    return {};
}

Status Files::Delete(const std::string& path) {
    if (injectedErrno_)
        return FailWrite("Delete", path, injectedErrno_);
    std::error_code ec;
    // remove reports no error when nothing is there. It takes away a link and not its target, and
    // an empty folder as well.
    fs::remove(path, ec);
    if (ec)
        return FailWrite("Delete", path, ec.value());
    lastWriteErrno_ = 0;
    return {};
}

Status Files::CreateFolder(const std::string& path) {
    if (injectedErrno_)
        return FailWrite("CreateFolder", path, injectedErrno_);
    // The read form of the check resolves the path itself, so an existing link in the folder's
    // place that leads out is refused; later files would land behind it.
    if (Status inside = CheckInsideDataFolder(path, false); !inside)
        return FailWrite("CreateFolder", path, EACCES, inside.ErrorMessage());
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        return FailWrite("CreateFolder", path, ec.value());
    lastWriteErrno_ = 0;
    return {};
}

bool Files::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFolder(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::IsRegularFile(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t Files::Size(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

Result<std::vector<std::string>> Files::List(const std::string& folder) const {
    if (injectedListErrno_)
        return MakeError("Files::List: cannot read '{}': {}", folder, std::strerror(injectedListErrno_));
    std::error_code ec;
    std::vector<std::string> names;
    // An error part way through ends the loop with ec set, and the names gathered so far are
    // dropped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return MakeError("Files::List: cannot read '{}': {}", folder, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

// There are three outcomes: a lock, an error when another holder has it, and a success holding a
// null pointer when locking is not possible. Callers have to allow for the null.
Result<std::unique_ptr<FolderLock>> FolderLock::Acquire(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = JoinPath(folder, kFileName);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("FolderLock: cannot make '{}': {}; the data folder is not locked", path, std::strerror(errno));
        return std::unique_ptr<FolderLock>();
    }
    // LOCK_NB answers at once instead of waiting. The lock belongs to this one open of the file,
    // so a second Acquire in the same process is refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return MakeError("the data folder '{}' is in use by another instance", folder);
        Log::Warning("FolderLock: cannot lock '{}': {}; the data folder is not locked", path, std::strerror(err));
        return std::unique_ptr<FolderLock>();
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor gives up the lock. The file stays, as its mere presence locks nothing.
FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace hr
