// Where files come from and where they go: an ordered list of asset folders searched by file name,
// and one writable folder for what the game saves. Asset names are relative paths such as
// "fonts/arial.ttf"; names that are absolute or climb out with ".." are refused, because particle
// descriptions name their own texture files and must not reach outside the asset folders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

void setSearchPaths(std::vector<std::filesystem::path> folders);
void addSearchPath(std::filesystem::path folder);
[[nodiscard]] const std::vector<std::filesystem::path>& searchPaths();

// The first existing file of that name in the search folders.
[[nodiscard]] std::optional<std::filesystem::path> fullPath(std::string_view name);
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name);
// The largest file readFile returns; the biggest asset is a few MiB.
inline constexpr std::uintmax_t kMaxReadBytes = 64u << 20;
// Reads a regular file by path (the writable folder's own files, for example); nothing for a
// folder, a missing or unreadable file, or one larger than kMaxReadBytes. Does not log: callers
// name what they could not read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path);

// A host that brings the asset pack in while the game already runs (the web page fetches it
// behind the loading screen) answers here whether every file has arrived; without one, the pack
// is always whole. An empty function removes the query.
void setPackArrivalQuery(std::function<bool()> arrived);
[[nodiscard]] bool packHasArrived();

// Creates the folder when needed and checks that it can be written; false (with a log line) if not,
// in which case the previous folder stays. An empty path unsets the folder (nothing can be saved).
// The temporary files that saves cut short (by a crash or a kill) left in it are removed.
[[nodiscard]] bool setWritableFolder(const std::filesystem::path& folder);
// Why setWritableFolder would refuse the folder, in a few words; nothing when it can be used. Also
// creates the folder when needed.
[[nodiscard]] std::optional<std::string> whyNotWritable(const std::filesystem::path& folder);
[[nodiscard]] const std::filesystem::path& writableFolder();

// A file written beside `target` under a name of its own, TARGET.part<pid>-<n>, created afresh and
// never through a symbolic link, then flushed to the disk and renamed onto `target`: a reader, or
// the disk after a power cut, finds the old file or the new one, never part of one. Removed when
// destroyed uncommitted. Any thread; does not log.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::filesystem::path target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Open for writing; null when the file could not be made (failure() says why).
    [[nodiscard]] std::FILE* file() const { return file_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] const std::string& failure() const { return failure_; }
    // Flushes the file to the disk, closes it and renames it onto the target; false, with
    // failure() set, when any of that fails (the file is then removed).
    [[nodiscard]] bool commit();

  private:
    std::filesystem::path target_, path_;
    std::FILE* file_ = nullptr;
    std::string failure_;
    bool committed_ = false;
};

}  // namespace eng::files
