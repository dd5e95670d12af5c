// The host calls as a page makes them. More games opens the store page in a new tab and share
// offers the snapshot (the browser's share sheet with the file where it has one, else a download);
// both leave the game, so the page first asks a grown-up through its gate and does nothing when
// the gate is declined. The advert request is only recorded; leaving the game shows a "tap to play
// again" page. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "app/host/host.h"

namespace vn::web {

class WebHost : public vn::Host {
  public:
    // `more` is the text the game sends for more games; `storeLink` the page it opens; `leave`
    // is called when the game is left, before the page shows its last screen.
    WebHost(std::string more, std::string storeLink, std::function<void()> leave);

    void exitByBackKey() override;
    void share(std::string_view title, std::string_view link, std::string_view text1,
               std::string_view text2, std::string_view path) override;
    void openURL(std::string_view text) override;

  private:
    std::string more_;
    std::string storeLink_;
    std::function<void()> leave_;
};

}  // namespace vn::web
