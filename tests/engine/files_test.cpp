// Files, the random generator, the log and the recording audio.
#include "engine/files.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

namespace files = eng::files;
namespace fs = std::filesystem;

class FilesTest : public EngineTest {
  protected:
    // Makes missing parent folders first, and writes in binary so the bytes on disk are exactly
    // those given. The stream is a temporary, closed by the end of the statement, so the file can
    // be read straight away.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(FilesTest, AssetsAreFoundInSearchOrder) {
    const fs::path first = writable / "first", second = writable / "second";
    // The second folder is filled first, so the order of creation can't be what makes the first
    // one win.
    write(second / "fonts/face.txt", "second");
    write(second / "only.txt", "only");
    write(first / "fonts/face.txt", "first");
    files::setSearchPaths({first, second});
    const auto face = files::readAsset("fonts/face.txt");
    ASSERT_TRUE(face);
    EXPECT_EQ(std::string(face->begin(), face->end()), "first");
    // A name missing from the first folder falls through to the next.
    EXPECT_EQ(files::fullPath("only.txt"), second / "only.txt");
    EXPECT_FALSE(files::fullPath("missing.png"));
    EXPECT_FALSE(files::readAsset("missing.png"));
}

TEST_F(FilesTest, NamesThatLeaveTheAssetFoldersAreRefused) {
    write(writable / "assets/inside.txt", "in");
    // The file really exists, so a refusal below can't be mistaken for a file that isn't there.
    write(writable / "secret.txt", "secret");
    files::setSearchPaths({writable / "assets"});
    // Climbing out directly, climbing out after stepping into a subfolder, absolute paths, and the
    // empty name.
    const std::vector<std::string> refused = {"../secret.txt", "sub/../../secret.txt",
                                              (writable / "secret.txt").string(), "/etc/passwd",
                                              ""};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files::fullPath(name));
        EXPECT_FALSE(files::readAsset(name));
    }
    EXPECT_TRUE(logged("files: refused asset name \"../secret.txt\""));
    EXPECT_TRUE(files::readAsset("inside.txt"));
    // A dot segment that stays inside the folder is still accepted.
    EXPECT_TRUE(files::readAsset("./inside.txt"));
}

TEST_F(FilesTest, AnUnusableWritableFolderIsRefusedAndThePreviousOneStays) {
    write(writable / "plain-file", "x");
    // No folder can be made beneath a regular file, so this fails whatever the user's rights are.
    EXPECT_FALSE(files::setWritableFolder(writable / "plain-file" / "sub"));
    EXPECT_EQ(files::writableFolder(), writable);
    EXPECT_TRUE(logged("cannot use"));

    // Two levels are missing here, and both are created.
    EXPECT_TRUE(files::setWritableFolder(writable / "nested/new"));
    EXPECT_TRUE(fs::is_directory(writable / "nested/new"));
    EXPECT_EQ(files::writableFolder(), writable / "nested/new");
}

TEST_F(FilesTest, ReadFileReadsWholeFiles) {
    std::string big(100000, 'v');
    // A distinct last byte shows that the read reached the very end, not merely that the size is
    // right.
    big[99999] = '!';
    write(writable / "big.bin", big);
    const auto bytes = files::readFile(writable / "big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), big.size());
    EXPECT_EQ(bytes->back(), '!');
    EXPECT_FALSE(files::readFile(writable / "nothing.bin"));
}

TEST_F(FilesTest, ReadFileRefusesWhatIsNotARegularFileOfSaneSize) {
    // Named like a picture, so only the kind of entry on disk can give it away.
    fs::create_directory(writable / "screenshot1.png");
    EXPECT_FALSE(files::readFile(writable / "screenshot1.png")) << "a folder";
    // Sparse, so the test costs no disk: one byte past the cap.
    {
        std::ofstream huge(writable / "huge.bin", std::ios::binary);
        // Seeking to the cap and writing one byte gives a size of the cap plus one. The enclosing
        // block closes the stream before the file is read.
        huge.seekp(std::streamoff(files::kMaxReadBytes));
        huge.put('x');
    }
    EXPECT_FALSE(files::readFile(writable / "huge.bin")) << "over the cap";
    write(writable / "empty.bin", "");
    // An empty file is a successful read of zero bytes, distinct from the empty result that means
    // failure.
    const auto empty = files::readFile(writable / "empty.bin");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(FilesTest, RandomIntegersCoverTheClosedRangeAndRepeatUnderASeed) {
    std::set<int> seen;
    std::vector<int> firstRun;
    // With 400 draws the chance of missing one of six values is negligible, so the count of 6
    // checks that both ends can come up.
    for (int i = 0; i < 400; ++i) {
        const int v = eng::randomInt(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
        firstRun.push_back(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // The replay matches only if the fixture started the generator from this same seed and nothing
    // drew from it before the first loop.
    eng::seedRandom(seed);
    std::vector<int> again;
    for (int i = 0; i < 400; ++i) again.push_back(eng::randomInt(1, 6));
    EXPECT_EQ(again, firstRun);
    // A range of one value is allowed and gives that value.
    EXPECT_EQ(eng::randomInt(5, 5), 5);
    EXPECT_GE(eng::randomInt(-3, -1), -3);
    for (int i = 0; i < 100; ++i) {
        const float f = eng::random01(), g = eng::randomMinus1To1();
        // Both ranges are half open: the lower end may occur, 1 may not.
        ASSERT_TRUE(f >= 0 && f < 1);
        ASSERT_TRUE(g >= -1 && g < 1);
    }
}

TEST_F(FilesTest, LogOnceSpeaksOncePerName) {
    eng::logOnce("texture", "a.png", "cannot load a.png");
    eng::logOnce("texture", "a.png", "cannot load a.png");
    // Same tag but another name, so it is logged; the repeat above it is not.
    eng::logOnce("texture", "b.png", "cannot load b.png");
    eng::logLine("audio", "plain");
    EXPECT_EQ(logs(), (std::vector<std::string>{"texture: cannot load a.png",
                                                "texture: cannot load b.png", "audio: plain"}));
}

TEST_F(FilesTest, ASinkMayItselfLog) {
    std::vector<std::string> lines;
    eng::setLogSink([&](std::string_view tag, std::string_view text) {
        lines.push_back(std::string(tag) + ": " + std::string(text));
        // Calls back into the log from inside the sink. The nested line has another tag, which
        // ends the recursion, and the outer line is stored first, which fixes the expected order.
        if (tag == "trace") eng::logLine("sink", "cannot write the trace");
    });
    eng::logLine("trace", "line");
    EXPECT_EQ(lines, (std::vector<std::string>{"trace: line", "sink: cannot write the trace"}));
}

TEST_F(FilesTest, TheGameCallsTheInstalledAudio) {
    eng::audio().playMusic("BG_Sound.mp3", true);
    eng::audio().setMusicVolume(0.3f);
    eng::audio().playEffect("tapbutton.mp3");
    eng::audio().pauseMusic();
    EXPECT_EQ(audio.music(), "BG_Sound.mp3");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_TRUE(audio.musicPaused());
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    // Music, volume, effect and pause are recorded as one event each, in the order of the calls.
    ASSERT_EQ(audio.events().size(), 4u);
    EXPECT_TRUE(audio.events()[0].loop);
    // With no audio installed the call must still be possible, and the detached recorder must not
    // hear of it: its count stays at 4.
    eng::setAudio(nullptr);
    eng::audio().playEffect("elsewhere.mp3");
    EXPECT_EQ(audio.events().size(), 4u);
    // Puts the fixture's recorder back, since the installed audio is shared state that outlives
    // this test's body.
    eng::setAudio(&audio);
}

}  // namespace
}  // namespace vn::test
