// Asset search paths and the writable folder. Main thread only, apart from readFile and
// TemporaryFile.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace eng::files {
namespace fs = std::filesystem;
namespace {

struct FileState {
    std::vector<fs::path> searchPaths;
    fs::path writable;
    std::function<bool()> packArrived;
};

FileState& state() {
    // Built on first use, so it is ready even for a call made during static initialization.
    static FileState s;
    return s;
}

// An asset name must stay inside the folder it is looked up in.
bool isSafeAssetName(std::string_view name) {
    if (name.empty()) return false;
    const fs::path path(name);
    // Joining a rooted path would replace the folder instead of extending it. On Windows "C:a" and
    // "\a" are not absolute yet have a root, hence the separate tests.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Compared part by part, so "a..b.png" passes and "a/../b.png" does not.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

std::string lastError() { return std::system_category().message(errno); }

// The temporaries of this process: the next name's number, and how many are open now.
std::atomic<unsigned> temporaryNumber{0};
std::atomic<int> temporariesOpen{0};
// A name taken already (a file or a link planted there) moves on to the next number this often.
constexpr int kTemporaryNameTries = 64;

// The process id in a name TemporaryFile makes (anything, ".part", digits, "-", digits), or 0.
pid_t temporaryOwner(std::string_view name) {
    const std::size_t part = name.rfind(".part");
    if (part == 0 || part == std::string_view::npos) return 0;
    const std::string_view rest = name.substr(part + 5);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    const auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    long pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || pid <= 0 || pid > INT_MAX) return 0;
    return pid_t(pid);
}

// A temporary is in use while its process runs (this one's while any of its temporaries is open):
// another copy of the game may be saving into the same folder.
bool temporaryInUse(pid_t owner) {
    if (owner == ::getpid()) return temporariesOpen.load() > 0;
    return ::kill(owner, 0) == 0 || errno == EPERM;
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        std::error_code entry;
        if (!owner || it->symlink_status(entry).type() != fs::file_type::regular ||
            temporaryInUse(owner))
            continue;
        if (fs::remove(it->path(), entry)) ++removed;
    }
    if (removed > 0)
        logLine("files", "removed " + std::to_string(removed) +
                             " unfinished file(s) that saves cut short left in \"" +
                             folder.string() + "\"");
}

// Whether a file can be made in the folder: a new file of a name no one else has, removed at once.
bool canCreateFilesIn(const fs::path& folder) {
    std::string probe = (folder / ".vn-write-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    const bool written = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return written;
}

}  // namespace

void setSearchPaths(std::vector<fs::path> folders) { state().searchPaths = std::move(folders); }

void addSearchPath(fs::path folder) { state().searchPaths.push_back(std::move(folder)); }

const std::vector<fs::path>& searchPaths() { return state().searchPaths; }

std::optional<fs::path> fullPath(std::string_view name) {
    if (!isSafeAssetName(name)) {
        logOnce("files", name,
                "refused asset name \"" + std::string(name) +
                    "\": it must be a relative path inside the asset folders");
        return std::nullopt;
    }
    for (const fs::path& folder : state().searchPaths) {
        fs::path candidate = folder / fs::path(name);
        std::error_code ec;
        // With the error code, a folder that cannot be examined counts as a miss and the search
        // goes on.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name) {
    const std::optional<fs::path> path = fullPath(name);
    if (!path) return std::nullopt;
    return readFile(*path);
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    // Only regular files: a folder opens as a stream whose size reads as the largest offset.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    // Tested before the buffer is allocated; a file of exactly kMaxReadBytes still passes.
    if (ec || size > kMaxReadBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank since its size was read is refused rather than returned short.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> whyNotWritable(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return "it cannot be created";
    if (!canCreateFilesIn(folder)) return "it is not writable";
    return std::nullopt;
}

bool setWritableFolder(const fs::path& folder) {
    if (folder.empty()) {
        state().writable.clear();
        return true;
    }
    if (const auto why = whyNotWritable(folder)) {
        logLine("files", "cannot use \"" + folder.string() + "\" as the writable folder: " + *why);
        return false;
    }
    removeStaleTemporaries(folder);
    state().writable = folder;
    return true;
}

const fs::path& writableFolder() { return state().writable; }

TemporaryFile::TemporaryFile(fs::path target) : target_(std::move(target)) {
    const std::string stem = target_.string() + ".part" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        fs::path candidate = stem + std::to_string(temporaryNumber++);
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            failure_ = lastError();
            return;
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            failure_ = lastError();
            ::close(fd);
            ::unlink(candidate.c_str());
            return;
        }
        path_ = std::move(candidate);
        ++temporariesOpen;
        return;
    }
    failure_ = "every name for its temporary file is taken";
}

TemporaryFile::~TemporaryFile() {
    if (file_) std::fclose(file_);
    if (path_.empty()) return;
    if (!committed_) ::unlink(path_.c_str());
    --temporariesOpen;
}

bool TemporaryFile::commit() {
    if (!file_) return false;
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    if (!ok) failure_ = lastError();
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        failure_ = lastError();
    }
    file_ = nullptr;
    if (ok && ::rename(path_.c_str(), target_.c_str()) != 0) {
        ok = false;
        failure_ = lastError();
    }
    committed_ = ok;
    return ok;
}

void setPackArrivalQuery(std::function<bool()> arrived) {
    state().packArrived = std::move(arrived);
}

bool packHasArrived() { return !state().packArrived || state().packArrived(); }

}  // namespace eng::files
