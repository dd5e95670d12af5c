/*
 * Turns the events of a run into lines of JSON. The event methods build only the fields that
 * follow "type" and pass them to write(), which puts the time in front, closes the object and
 * flushes the line. Strings go in through jsonString, which quotes and escapes them, so the pieces
 * can simply be joined. Until a stream is set, write() drops what it is given, so callers need not
 * ask whether a trace was requested.
 */
#include "platform/common/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/director.h"
#include "engine/dump.h"
#include "engine/number_text.h"

namespace vn::platform {
namespace {

std::string jsonString(std::string_view text) { return "\"" + eng::jsonEscape(text) + "\""; }

// The shortest text that reads back as the same float ("0.3", not "0.300000012").
std::string number(float value) { return eng::shortestText(value); }

}  // namespace

Trace::Trace() = default;

Trace::Trace(std::ostream& out, Clock clock) : out_(&out), clock_(std::move(clock)) {}

// Members change only once the new stream is known to be open, so a failed call leaves the trace
// as it was. file_ owns the stream that out_ points to.
bool Trace::openFile(const std::filesystem::path& path, Clock clock) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) return false;
    file_ = std::move(file);
    out_ = file_.get();
    clock_ = std::move(clock);
    return true;
}

void Trace::scene(std::string_view name) { write("scene", ",\"name\":" + jsonString(name)); }

void Trace::audio(const eng::AudioEvent& e) {
    using Kind = eng::AudioEvent::Kind;
    // Music events share one type and are told apart by "op"; a played effect carries just its
    // "file".
    switch (e.kind) {
        case Kind::MusicPlay:
            write("music", ",\"op\":\"play\",\"file\":" + jsonString(e.file) +
                               ",\"loop\":" + (e.loop ? "true" : "false"));
            break;
        case Kind::MusicVolume:
            write("music", ",\"op\":\"volume\",\"value\":" + number(e.value));
            break;
        case Kind::MusicPause:
            write("music", ",\"op\":\"pause\"");
            break;
        case Kind::MusicResume:
            write("music", ",\"op\":\"resume\"");
            break;
        case Kind::MusicStop:
            write("music", ",\"op\":\"stop\"");
            break;
        case Kind::Effect:
            write("sound", ",\"file\":" + jsonString(e.file));
            break;
        case Kind::StopAllEffects:
            write("sound", ",\"op\":\"stopAll\"");
            break;
    }
}

void Trace::host(std::string_view call, const std::vector<std::string>& args) {
    std::string fields = ",\"call\":" + jsonString(call) + ",\"args\":[";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The comma goes before each element but the first, so no arguments give "args":[].
        if (i) fields += ',';
        fields += jsonString(args[i]);
    }
    fields += ']';
    write("host", fields);
}

void Trace::file(const std::filesystem::path& path) {
    write("file", ",\"path\":" + jsonString(path.string()));
}

void Trace::log(std::string_view text) { write("log", ",\"text\":" + jsonString(text)); }

void Trace::write(std::string_view type, std::string_view fields) {
    if (!out_) return;
    char time[48];
    // A clock reading of 2.5 is written as 2.500; with no clock set the time is 0.000.
    std::snprintf(time, sizeof time, "%.3f", clock_ ? clock_() : 0.0);
    std::string line = "{\"t\":";
    line += time;
    line += ",\"type\":\"";
    line += type;
    line += '"';
    line += fields;
    line += "}\n";
    // Flushed line by line, so the trace is whole up to the last event however the run ends.
    *out_ << line << std::flush;
}

double directorClock() { return eng::director().time(); }

bool openRunTrace(Trace& trace, const std::filesystem::path& path, std::ostream& err) {
    if (path.empty()) return true;
    // Cleared first, so that an error left by some earlier call is not reported as the reason this
    // file failed to open.
    errno = 0;
    if (trace.openFile(path, directorClock)) return true;
    err << "velvet-notebook: cannot write the trace " << path.string();
    if (errno != 0) err << " (" << std::strerror(errno) << ")";
    err << '\n';
    return false;
}

}  // namespace vn::platform
