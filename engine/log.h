// The engine's log: one line per message, tagged with the subsystem that speaks ("texture",
// "audio", ...). Lines go to the sink (standard error by default); the runners install a sink that
// also traces them. Content failures use logOnce so that a missing picture is reported once per
// name, not every frame.
#pragma once

#include <functional>
#include <string_view>

namespace eng {

using LogSink = std::function<void(std::string_view tag, std::string_view text)>;

void logLine(std::string_view tag, std::string_view text);
// Logs only the first time this (tag, key) pair is seen since the last resetLogOnce().
void logOnce(std::string_view tag, std::string_view key, std::string_view text);
void resetLogOnce();
// An empty sink restores the standard-error sink.
void setLogSink(LogSink sink);

}  // namespace eng
