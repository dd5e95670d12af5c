/*
 * Checks the exact text a Trace writes, one JSON object a line, and that the tracing wrappers for
 * audio and host write such a line as well as passing the call on. The fixture sends the trace to
 * a string and gives it a clock the test sets by hand, so times are predictable. Recorders stand
 * behind the wrappers and show what got through.
 */
#include "platform/common/trace.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/common/tracing.h"

namespace vn::platform {
namespace {

// The newline that ends the last event adds no empty entry, but a blank line between events would
// be kept and fail the comparison.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class TraceLines : public ::testing::Test {
  protected:
    double now = 0;
    std::ostringstream out;
    // The clock reads the member on each call, so assigning to now changes the time of later
    // events and leaves lines already written alone.
    Trace trace{out, [this] { return now; }};
    eng::RecordingAudio recordedAudio;
    vn::RecordingHost recordedHost;
    TracingAudio audio{recordedAudio, trace};
    TracingHost host{recordedHost, trace};
};

TEST_F(TraceLines, EveryEventIsOneJsonObjectWithTimeAndType) {
    trace.scene("LoadingScreen");
    // Times carry three decimals, so 10.0004 appears as 10.000.
    now = 10.0004;
    audio.playMusic("BG_Sound.mp3", true);
    // 0.3f is not exactly 0.3; the trace must show the short form and not the digits of its double
    // value.
    audio.setMusicVolume(0.3f);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic();
    now = 12.5;
    audio.playEffect("tapbutton.mp3");
    audio.stopAllEffects();
    host.openURL("moreshow");
    // This call is traced as "Share" with a capital, unlike the other host calls, which keep the
    // method's spelling.
    host.share("Velvet Notebook", "https://store", "text one", "text two", "/w/screenshot1.png");
    host.exitByBackKey();
    trace.file("/w/screenshot1.png");
    trace.log("texture: cannot load \"a\\b.png\"");

    // Whole lists are compared, so a missing, extra or reordered line fails as surely as a wrong
    // field.
    EXPECT_EQ(
        lines(out.str()),
        (std::vector<std::string>{
            R"({"t":0.000,"type":"scene","name":"LoadingScreen"})",
            R"({"t":10.000,"type":"music","op":"play","file":"BG_Sound.mp3","loop":true})",
            R"({"t":10.000,"type":"music","op":"volume","value":0.3})",
            R"({"t":10.000,"type":"music","op":"pause"})",
            R"({"t":10.000,"type":"music","op":"resume"})",
            R"({"t":10.000,"type":"music","op":"stop"})",
            R"({"t":12.500,"type":"sound","file":"tapbutton.mp3"})",
            R"({"t":12.500,"type":"sound","op":"stopAll"})",
            R"({"t":12.500,"type":"host","call":"openURL","args":["moreshow"]})",
            R"({"t":12.500,"type":"host","call":"Share","args":["Velvet Notebook","https://store","text one","text two","/w/screenshot1.png"]})",
            R"({"t":12.500,"type":"host","call":"exitByBackKey","args":[]})",
            R"({"t":12.500,"type":"file","path":"/w/screenshot1.png"})",
            R"({"t":12.500,"type":"log","text":"texture: cannot load \"a\\b.png\""})",
        }));
}

TEST_F(TraceLines, PathsThatAreNotUtf8StillMakeJsonLines) {
    trace.file("/w/caf\xe9/\xff screenshot1.png");
    host.share("t", "u", "", "", "/w/caf\xe9/screenshot1.png");
    EXPECT_EQ(
        lines(out.str()),
        (std::vector<std::string>{
            R"({"t":0.000,"type":"file","path":"/w/caf\u00e9/\u00ff screenshot1.png"})",
            R"({"t":0.000,"type":"host","call":"Share","args":["t","u","","","/w/caf\u00e9/screenshot1.png"]})",
        }));
}

// Looks at the recorders and not at the trace: a wrapper that wrote its line but forgot to forward
// the call would pass the tests above and fail here.
TEST_F(TraceLines, CallsStillReachTheBackends) {
    audio.playMusic("BG_Sound.mp3", true);
    audio.setMusicVolume(0);
    audio.playEffect("tapbutton.mp3");
    host.openURL("moreshow");
    host.exitByBackKey();
    EXPECT_EQ(recordedAudio.music(), "BG_Sound.mp3");
    EXPECT_EQ(recordedAudio.musicVolume(), 0);
    EXPECT_EQ(recordedAudio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    ASSERT_EQ(recordedHost.calls.size(), 2u);
    EXPECT_EQ(recordedHost.calls[0].method, "openURL");
    EXPECT_EQ(recordedHost.calls[0].args, std::vector<std::string>{"moreshow"});
    EXPECT_EQ(recordedHost.calls[1].method, "exitByBackKey");
}

TEST(Trace, AFileThatCannotBeOpenedIsRefused) {
    // Default-constructed, so it has no stream until openFile succeeds. The parent folder does not
    // exist, and openFile must report that by returning false.
    Trace trace;
    EXPECT_FALSE(trace.openFile("/nonexistent-folder/trace.jsonl", [] { return 0.0; }));
}

}  // namespace
}  // namespace vn::platform
