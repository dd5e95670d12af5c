/*
 * Keeps one borrowed pointer to the current host; while it is null, calls go to a recorder that
 * appends them to a list.
 */
#include "app/host/host.h"

namespace vn {
namespace {

Host* installed = nullptr;

RecordingHost& fallback() {
    static RecordingHost recording;
    return recording;
}

}  // namespace

void RecordingHost::exitByBackKey() { calls.push_back({"exitByBackKey", {}}); }

void RecordingHost::share(std::string_view title, std::string_view link, std::string_view text1,
                          std::string_view text2, std::string_view path) {
    // Copies the texts, since a view may not outlive the call.
    calls.push_back({"Share",
                     {std::string(title), std::string(link), std::string(text1), std::string(text2),
                      std::string(path)}});
}

void RecordingHost::openURL(std::string_view text) {
    calls.push_back({"openURL", {std::string(text)}});
}

Host& host() { return installed ? *installed : fallback(); }

// Null brings the recorder back, with its earlier calls still listed.
void setHost(Host* h) { installed = h; }

}  // namespace vn
