#include "platform/web/web_host.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, vn_js_host, (const char* call, const char* a, const char* b, const char* c), {
    vnPage.host(UTF8ToString(call), UTF8ToString(a), UTF8ToString(b), UTF8ToString(c));
});
// clang-format on

namespace vn::web {

WebHost::WebHost(std::string more, std::string storeLink, std::function<void()> leave)
    : more_(std::move(more)), storeLink_(std::move(storeLink)), leave_(std::move(leave)) {}

void WebHost::exitByBackKey() {
    if (leave_) leave_();
    vn_js_host("exit", "", "", "");
}

void WebHost::share(std::string_view title, std::string_view link, std::string_view,
                    std::string_view, std::string_view path) {
    const std::string t(title), l(link), p(path);
    vn_js_host("share", t.c_str(), l.c_str(), p.c_str());
}

void WebHost::openURL(std::string_view text) {
    // Only the game's own request for more games leads out, to the build's store page; any other
    // text (the advert's unit) is recorded and shows nothing.
    if (text == more_) {
        vn_js_host("moreGames", storeLink_.c_str(), "", "");
        return;
    }
    const std::string t(text);
    vn_js_host("advert", t.c_str(), "", "");
}

}  // namespace vn::web
