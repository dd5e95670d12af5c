// The host bridge: fire-and-forget calls from the game to the activity that hosts it. The game
// calls host(); the Android build installs the JNI implementation, the desktop runner the desktop
// one (which prints the calls), tests a RecordingHost. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vn {

class Host {
  public:
    virtual ~Host() = default;
    virtual void exitByBackKey() = 0;
    virtual void share(std::string_view title, std::string_view link, std::string_view text1,
                       std::string_view text2, std::string_view path) = 0;
    virtual void openURL(std::string_view text) = 0;
};

struct HostCall {
    std::string method;  // "exitByBackKey", "Share", "openURL"
    std::vector<std::string> args;
};

class RecordingHost : public Host {
  public:
    void exitByBackKey() override;
    void share(std::string_view title, std::string_view link, std::string_view text1,
               std::string_view text2, std::string_view path) override;
    void openURL(std::string_view text) override;
    std::vector<HostCall> calls;
};

// Never null: a RecordingHost until another is installed. The caller keeps ownership.
[[nodiscard]] Host& host();
void setHost(Host* h);

}  // namespace vn
