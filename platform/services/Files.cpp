#include "platform/services/Files.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hr {
namespace {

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
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

} // namespace

Files::Files(std::string dataFolder, std::string assetsFolder)
    : dataFolder_(std::move(dataFolder)), assetsFolder_(std::move(assetsFolder)) {
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    if (ec)
        Log::Error("Files: cannot create the data folder '{}': {}", dataFolder_, ec.message());
}

bool Files::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

std::string_view Files::LastPathPart(std::string_view pathOrUrl) {
    size_t slash = pathOrUrl.rfind('/');
    return slash == std::string_view::npos ? pathOrUrl : pathOrUrl.substr(slash + 1);
}

std::string Files::DefaultDataFolder() {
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

Result<std::string> Files::SafeJoin(const std::string& folder, std::string_view name) const {
    if (!IsPlainFileName(name))
        return MakeError("Files::SafeJoin: '{}' is not a plain file name", name);
    return JoinPath(DataPath(folder), name);
}

Result<std::string> Files::ReadText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return MakeError("Files::ReadText: cannot open '{}': {}", path, std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return MakeError("Files::ReadText: read of '{}' failed", path);
    return text;
}

Result<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return MakeError("Files::ReadBytes: cannot open '{}': {}", path, std::strerror(errno));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return MakeError("Files::ReadBytes: read of '{}' failed", path);
    return bytes;
}

Status Files::FailWrite(std::string_view what, const std::string& path, int err) {
    lastWriteErrno_ = err;
    return MakeError("Files::{}: '{}': {}", what, path, std::strerror(err));
}

Status Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    if (injectedErrno_)
        return FailWrite("WriteAtomic", path, injectedErrno_);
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

Status Files::Copy(const std::string& from, const std::string& to) {
    auto bytes = ReadBytes(from);
    if (!bytes)
        return Error{bytes.ErrorMessage()};
    return WriteAtomic(to, *bytes);
}

Status Files::Move(const std::string& from, const std::string& to) {
    if (injectedErrno_)
        return FailWrite("Move", to, injectedErrno_);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return FailWrite("Move", from, errno);
    lastWriteErrno_ = 0;
    return {};
}

Status Files::Delete(const std::string& path) {
    if (injectedErrno_)
        return FailWrite("Delete", path, injectedErrno_);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec)
        return FailWrite("Delete", path, ec.value());
    lastWriteErrno_ = 0;
    return {};
}

Status Files::CreateFolder(const std::string& path) {
    if (injectedErrno_)
        return FailWrite("CreateFolder", path, injectedErrno_);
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
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return MakeError("Files::List: cannot read '{}': {}", folder, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace hr
