// The host bridges besides JNI: the desktop one prints each call as one line and quits on exit;
// the recording one keeps the calls; host() falls back to a recording host when none is set.
#include "app/host/host.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/host/desktop_host.h"

namespace {

TEST(DesktopHost, PrintsEachCallAsOneEscapedLineAndQuitsOnExit) {
    std::ostringstream out;
    int quits = 0;
    vn::DesktopHost host([&] { ++quits; }, &out);
    host.openURL("moreshow");
    host.share("Velvet Notebook", "https://store.example", "", "", "/tmp/a \"b\"\nscreenshot1.png");
    EXPECT_EQ(quits, 0);
    host.exitByBackKey();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(out.str(),
              "host: openURL(\"moreshow\")\n"
              "host: Share(\"Velvet Notebook\", \"https://store.example\", \"\", \"\", "
              "\"/tmp/a \\\"b\\\"\\nscreenshot1.png\")\n"
              "host: exitByBackKey()\n");
}

TEST(DesktopHost, WithoutAQuitCallBackExitIsOnlyPrinted) {
    std::ostringstream out;
    vn::DesktopHost host({}, &out);
    host.exitByBackKey();
    EXPECT_EQ(out.str(), "host: exitByBackKey()\n");
}

TEST(RecordingHost, KeepsTheCallsInOrderAndIsTheFallback) {
    vn::setHost(nullptr);
    auto* fallback = dynamic_cast<vn::RecordingHost*>(&vn::host());
    ASSERT_NE(fallback, nullptr);
    fallback->calls.clear();

    vn::RecordingHost mine;
    vn::setHost(&mine);
    vn::host().share("t", "l", "", "", "p");
    vn::host().exitByBackKey();
    vn::setHost(nullptr);
    vn::host().openURL("moreshow");

    ASSERT_EQ(mine.calls.size(), 2u);
    EXPECT_EQ(mine.calls[0].method, "Share");
    EXPECT_EQ(mine.calls[0].args, (std::vector<std::string>{"t", "l", "", "", "p"}));
    EXPECT_EQ(mine.calls[1].method, "exitByBackKey");
    ASSERT_EQ(fallback->calls.size(), 1u);
    EXPECT_EQ(fallback->calls[0].args, std::vector<std::string>{"moreshow"});
}

}  // namespace
