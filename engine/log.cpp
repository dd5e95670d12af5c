// The log sink and the once-per-name filter. A mutex guards both so that logging from any thread is
// safe (the save worker itself hands its failures to the main thread); it is recursive so that a
// sink which itself logs does not deadlock.
#include "engine/log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace eng {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    LogSink sink;
    std::set<std::string> seen;
};

LogState& state() {
    static LogState s;
    return s;
}

void writeStandardError(std::string_view tag, std::string_view text) {
    std::fprintf(stderr, "[%.*s] %.*s\n", int(tag.size()), tag.data(), int(text.size()),
                 text.data());
}

}  // namespace

void logLine(std::string_view tag, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink)
        s.sink(tag, text);
    else
        writeStandardError(tag, text);
}

void logOnce(std::string_view tag, std::string_view key, std::string_view text) {
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        std::string id;
        id.reserve(tag.size() + 1 + key.size());
        id.append(tag).push_back('\0');
        id.append(key);
        if (!s.seen.insert(std::move(id)).second) return;
    }
    logLine(tag, text);
}

void resetLogOnce() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.seen.clear();
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace eng
