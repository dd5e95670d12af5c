// Canvas files being encoded and written on the worker thread. The director reports finished saves
// from its frame (main thread), so the call-backs of Canvas::saveToFile never run on the worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace eng::saves {

// `pixels` are the saved ones, which the call-back may take; what it leaves is kept for
// spareBuffer().
using Done = std::function<void(bool ok, const std::filesystem::path& path,
                                std::vector<std::uint32_t>& pixels)>;

// Hands premultiplied ARGB32 pixels to the worker, which writes them as a PNG at `path`. `done`
// runs on the main thread from deliverFinished(); a successful save is also reported to the
// director's observer (fileSaved).
void start(std::filesystem::path path, int width, int height, std::vector<std::uint32_t> pixels,
           Done done);
// Runs the call-backs of saves that have finished since the last call; their pixel buffers are kept
// for spareBuffer().
void deliverFinished();
// A buffer of an earlier save to copy the next pixels into (its memory is already mapped), or an
// empty one. Main thread.
[[nodiscard]] std::vector<std::uint32_t> spareBuffer();
// Blocks until every save started so far has finished, then delivers them.
void finishAll();
// True while a save is being encoded or written.
[[nodiscard]] bool pending();

// Whether saves are encoded and written on the worker thread (the default where the build has
// threads) or at once inside start(), as a build without threads must; their call-backs run from
// deliverFinished() either way. Asking for the thread in a build without threads changes nothing.
void useWorkerThread(bool use);

}  // namespace eng::saves
