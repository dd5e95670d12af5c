// Asset search paths and the writable folder. Main thread only, apart from readFile.
#include "engine/files.h"

#include <fstream>
#include <system_error>

#include "engine/log.h"

namespace eng::files {
namespace fs = std::filesystem;
namespace {

// Keeps the asset folders and the writable folder in one process-wide state that the functions
// below share. readAsset resolves a name through fullPath, which vets it and takes the first
// folder holding such a file, then hands the path to readFile. readFile itself does not vet paths,
// so names coming from data belong in readAsset. setWritableFolder changes the state only once a
// trial write has worked.
struct FileState {
    std::vector<fs::path> searchPaths;
    fs::path writable;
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

bool setWritableFolder(const fs::path& folder) {
    if (folder.empty()) {
        state().writable.clear();
        return true;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not the error from creating, so a folder that already exists is accepted.
    if (!fs::is_directory(folder, ec)) {
        logLine("files", "cannot use \"" + folder.string() +
                             "\" as the writable folder: it cannot be created");
        return false;
    }
    const fs::path probe = folder / ".vn-write-probe";
    {
        // The enclosing block closes the stream before the probe is removed, since Windows does
        // not normally delete an open file.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // Flushing forces the byte out of the buffer, so a failed write shows here.
        if (!out || !(out << 'x') || !out.flush()) {
            logLine("files", "cannot use \"" + folder.string() +
                                 "\" as the writable folder: it is not writable");
            return false;
        }
    }
    fs::remove(probe, ec);
    state().writable = folder;
    return true;
}

const fs::path& writableFolder() { return state().writable; }

}  // namespace eng::files
