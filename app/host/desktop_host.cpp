/*
 * Turns each host call into one line of text on a stream, built by a shared helper; the back-key
 * call then also runs the quit call-back.
 */
#include "app/host/desktop_host.h"

#include <initializer_list>
#include <iostream>
#include <string>

#include "engine/dump.h"

namespace vn {
namespace {

// One line: host: Method("arg", ...), the texts escaped so a path cannot break the line.
void print(std::ostream& out, std::string_view method,
           std::initializer_list<std::string_view> args) {
    // Built whole, then written and flushed at once, so the line is out before a quit that follows
    // it.
    std::string line = "host: ";
    line += method;
    line += '(';
    bool first = true;
    for (std::string_view a : args) {
        if (!first) line += ", ";
        first = false;
        line += '"';
        line += eng::jsonEscape(a);
        line += '"';
    }
    line += ")\n";
    out << line << std::flush;
}

}  // namespace

// Null selects standard error; a given stream is only borrowed and must outlive this object.
DesktopHost::DesktopHost(std::function<void()> quit, std::ostream* out)
    : quit_(std::move(quit)), out_(out ? out : &std::cerr) {}

void DesktopHost::exitByBackKey() {
    print(*out_, "exitByBackKey", {});
    // Calling an empty std::function would throw.
    if (quit_) quit_();
}

void DesktopHost::share(std::string_view title, std::string_view link, std::string_view text1,
                        std::string_view text2, std::string_view path) {
    print(*out_, "Share", {title, link, text1, text2, path});
}

void DesktopHost::openURL(std::string_view text) { print(*out_, "openURL", {text}); }

}  // namespace vn
