// The trace of a run: one JSON object a line, each with the time "t" (seconds of the director's
// clock, 3 decimals) and a "type": scene, music, sound, host, file, log. The runners own the Trace
// and hand it to the tracing audio and host; writing nothing is the default (no --trace given).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"

namespace vn::platform {

class Trace {
  public:
    using Clock = std::function<double()>;

    // Writes nothing.
    Trace();
    // Writes to `out`, which must outlive the trace; `clock` gives "t".
    Trace(std::ostream& out, Clock clock);
    // Opens (truncates) the file; false when it cannot be written.
    [[nodiscard]] bool openFile(const std::filesystem::path& path, Clock clock);

    void scene(std::string_view name);
    void audio(const eng::AudioEvent& event);
    void host(std::string_view call, const std::vector<std::string>& args);
    void file(const std::filesystem::path& path);
    void log(std::string_view text);

  private:
    // `fields` continues the object after "type", starting with a comma (or empty).
    void write(std::string_view type, std::string_view fields);

    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_ = nullptr;
    Clock clock_;
};

// The director's virtual or real time since its reset.
[[nodiscard]] double directorClock();

// Opens the run's trace file, timed by the director's clock; nothing to do when `path` is empty.
// False, after one line on `err` saying which file and why, when it cannot be written.
[[nodiscard]] bool openRunTrace(Trace& trace, const std::filesystem::path& path, std::ostream& err);

}  // namespace vn::platform
