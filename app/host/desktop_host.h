// The host bridge of the desktop runner: there is no activity, so each call is printed as one line
// on a stream (standard error by default), and leaving the app asks the runner to quit through the
// call-back it supplies. The runner owns it; main thread only.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/host/host.h"

namespace vn {

class DesktopHost : public Host {
  public:
    explicit DesktopHost(std::function<void()> quit, std::ostream* out = nullptr);

    void exitByBackKey() override;
    void share(std::string_view title, std::string_view link, std::string_view text1,
               std::string_view text2, std::string_view path) override;
    void openURL(std::string_view text) override;

  private:
    std::function<void()> quit_;
    std::ostream* out_;
};

}  // namespace vn
