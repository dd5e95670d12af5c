// Files, the random generator, the log and the recording audio.
#include "engine/files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

namespace files = eng::files;
namespace fs = std::filesystem;

// Exercises the engine's file functions against real files in the fixture's writable folder, then
// its random numbers, log and audio through the same fixture. Cases lay out files, links or
// folders first, call the engine, and then look at both the result and what is left on disk.
// Several plant links to a file outside the writable folder and check that its text survives,
// which shows that nothing was written through them. The log and audio cases read back what the
// fixture recorded.
class FilesTest : public EngineTest {
  protected:
    // Makes missing parent folders first, as a stream does not create them. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement and can be read at
    // once.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing with a non-empty text
    // also fails when the file is gone.
    static std::string contents(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
    // A file outside the writable folder that links planted in it point at.
    fs::path victim() {
        // The name is derived from the writable folder's own, so fixtures with different folders
        // under one parent do not share a victim.
        const fs::path path = writable.parent_path() / (writable.filename().string() + "-victim");
        write(path, "keep me");
        victims_.push_back(path);
        return path;
    }
    // Victims lie beside the writable folder, not in it, so they are removed one by one here.
    void TearDown() override {
        for (const fs::path& path : victims_) fs::remove(path);
        EngineTest::TearDown();
    }

  private:
    std::vector<fs::path> victims_;
};

// The id of a process that has ended.
pid_t endedProcess() {
    // Negative when no process can be started; the caller must check before using it as an id.
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing the test runner's copied
    // output buffers.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now. Without that it would linger as a zombie, whose id
    // still counts as existing.
    return child;
}

TEST_F(FilesTest, AssetsAreFoundInSearchOrder) {
    const fs::path first = writable / "first", second = writable / "second";
    write(second / "fonts/face.txt", "second");
    write(second / "only.txt", "only");
    write(first / "fonts/face.txt", "first");
    // The second folder was filled first, so finding "first" below shows that the list decides,
    // not the age of the files.
    files::setSearchPaths({first, second});
    const auto face = files::readAsset("fonts/face.txt");
    ASSERT_TRUE(face);
    EXPECT_EQ(std::string(face->begin(), face->end()), "first");
    EXPECT_EQ(files::fullPath("only.txt"), second / "only.txt");
    EXPECT_FALSE(files::fullPath("missing.png"));
    EXPECT_FALSE(files::readAsset("missing.png"));
}

TEST_F(FilesTest, NamesThatLeaveTheAssetFoldersAreRefused) {
    write(writable / "assets/inside.txt", "in");
    write(writable / "secret.txt", "secret");
    files::setSearchPaths({writable / "assets"});
    // The first three names lead to a file that does exist, so their refusal cannot be mistaken
    // for a file that was not found.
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
    // A dot component stays inside the folder and is accepted; it is leaving the folder that is
    // refused, not every dotted name.
    EXPECT_TRUE(files::readAsset("./inside.txt"));
}

TEST_F(FilesTest, AnUnusableWritableFolderIsRefusedAndThePreviousOneStays) {
    write(writable / "plain-file", "x");
    // A folder cannot be made below a plain file, whatever the user's permissions, so this fails
    // everywhere.
    EXPECT_FALSE(files::setWritableFolder(writable / "plain-file" / "sub"));
    EXPECT_EQ(files::writableFolder(), writable);
    EXPECT_TRUE(logged("cannot use"));

    EXPECT_TRUE(files::setWritableFolder(writable / "nested/new"));
    EXPECT_TRUE(fs::is_directory(writable / "nested/new"));
    EXPECT_EQ(files::writableFolder(), writable / "nested/new");
}

TEST_F(FilesTest, TheWritableCheckWritesThroughNoLinkAndNoFolderOfItsOldNameStopsIt) {
    const fs::path target = victim();
    struct Case {
        const char* name;
        void (*plant)(const fs::path& at, const fs::path& target);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const Case cases[] = {
        {"a link", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        const fs::path folder = writable / c.name;
        fs::create_directory(folder);
        c.plant(folder / ".vn-write-probe", target);
        EXPECT_TRUE(files::setWritableFolder(folder)) << c.name;
        EXPECT_EQ(contents(target), "keep me") << c.name;
        // The one entry left is the planted link or folder itself.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << c.name << ": the check leaves nothing behind";
    }
}

TEST_F(FilesTest, ASavedFileIsWrittenThroughNoLinkPlantedBesideIt) {
    const fs::path target = writable / "screenshot1.png", planted = victim();
    // The names the next temporaries would take: links to the victim, then a file of its own.
    std::string stem;
    // Learnt from a probe, since the number depends on how many temporaries came before. If the
    // probe's name ends in "-7", the stem runs up to and including that dash and next is 8: links
    // then take 8 to 12 and a plain file takes 13. The last dash is searched for because the
    // folder's path may hold others.
    unsigned next = 0;
    {
        files::TemporaryFile probe(target);
        ASSERT_TRUE(probe.file()) << probe.failure();
        const std::string name = probe.path().string();
        stem = name.substr(0, name.rfind('-') + 1);
        next = unsigned(std::stoul(name.substr(stem.size()))) + 1;
    }
    for (unsigned n = next; n < next + 5; ++n)
        fs::create_symlink(planted, stem + std::to_string(n));
    write(stem + std::to_string(next + 5), "someone else's");
    // The snapshot's own name is a link too: the new file takes the link's place.
    fs::create_symlink(planted, target);

    const std::vector<std::uint32_t> pixels(16 * 8, 0xff3366ccu);
    ASSERT_TRUE(eng::writePng(target, 16, 8, pixels.data()));
    EXPECT_EQ(contents(planted), "keep me");
    EXPECT_EQ(contents(stem + std::to_string(next + 5)), "someone else's");
    // symlink_status looks at the entry itself; status would follow a surviving link and report
    // the victim's regular file.
    EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
    const auto saved = eng::decodePng(*files::readFile(target), "screenshot1.png");
    ASSERT_TRUE(saved);
    // The last pixel of the 16 x 8 picture, so the rows were written to the end. The colour is
    // opaque, so alpha does not alter it on the way through the file.
    EXPECT_EQ(saved->pixel(15, 7), 0xff3366ccu);
    for (unsigned n = next; n < next + 5; ++n)
        EXPECT_TRUE(fs::is_symlink(stem + std::to_string(n))) << "planted links are left alone";
}

TEST_F(FilesTest, TheUnfinishedFilesOfInterruptedSavesAreRemovedAtStart) {
    const fs::path folder = writable / "game", planted = victim();
    fs::create_directory(folder);
    const pid_t endedPid = endedProcess();
    if (endedPid < 0) GTEST_SKIP() << "this build cannot start a process (WebAssembly)";
    const std::string ended = std::to_string(endedPid);
    const std::string self = std::to_string(::getpid());
    // The second name carries this process's own id, but no temporary of that name is open here,
    // so it is left over as well.
    const std::vector<std::string> stale = {"screenshot1.png.part" + ended + "-3",
                                            "screenshot2.png.part" + self + "-17"};
    // Another copy of the game may be saving (process 1 runs); a link, a folder and other names
    // are not the game's temporaries.
    const std::vector<std::string> kept = {"screenshot3.png.part1-0",
                                           "screenshot1.png",
                                           "notes.part",
                                           "notes.partial",
                                           "x.part12-",
                                           "x.part-3",
                                           ".part5-5",
                                           "x.part12-3b",
                                           "x.part0-1"};
    for (const std::string& name : stale) write(folder / name, "half a picture");
    for (const std::string& name : kept) write(folder / name, "mine");
    // This link and the folder below have names that match and an ended process, so only their
    // type can spare them.
    fs::create_symlink(planted, folder / ("screenshot4.png.part" + ended + "-4"));
    fs::create_directory(folder / ("screenshot5.png.part" + ended + "-5"));

    ASSERT_TRUE(files::setWritableFolder(folder));
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(contents(folder / name), "mine") << name;
    EXPECT_TRUE(fs::is_symlink(folder / ("screenshot4.png.part" + ended + "-4")));
    EXPECT_EQ(contents(planted), "keep me");
    EXPECT_TRUE(fs::is_directory(folder / ("screenshot5.png.part" + ended + "-5")));
    // The count covers the two stale files alone, not the link or the folder that were passed
    // over.
    EXPECT_TRUE(logged("removed 2 unfinished file"));

    // A temporary this process has open is its own save going on.
    files::TemporaryFile saving(folder / "screenshot6.png");
    ASSERT_TRUE(saving.file());
    // Choosing the same folder again repeats the cleaning, this time with a temporary of this
    // process still open.
    ASSERT_TRUE(files::setWritableFolder(folder));
    EXPECT_TRUE(fs::exists(saving.path()));
}

TEST_F(FilesTest, ReadFileReadsWholeFiles) {
    std::string big(100000, 'v');
    // A distinct last byte shows up a read that stops early or pads the end, which the size alone
    // might not.
    big[99999] = '!';
    write(writable / "big.bin", big);
    const auto bytes = files::readFile(writable / "big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), big.size());
    EXPECT_EQ(bytes->back(), '!');
    EXPECT_FALSE(files::readFile(writable / "nothing.bin"));
}

TEST_F(FilesTest, ReadFileRefusesWhatIsNotARegularFileOfSaneSize) {
    fs::create_directory(writable / "screenshot1.png");
    EXPECT_FALSE(files::readFile(writable / "screenshot1.png")) << "a folder";
    // Sparse, so the test costs no disk: one byte past the cap.
    {
        std::ofstream huge(writable / "huge.bin", std::ios::binary);
        // Seeking to the cap and writing one byte makes the file kMaxReadBytes + 1 long.
        huge.seekp(std::streamoff(files::kMaxReadBytes));
        huge.put('x');
    }
    EXPECT_FALSE(files::readFile(writable / "huge.bin")) << "over the cap";
    write(writable / "empty.bin", "");
    const auto empty = files::readFile(writable / "empty.bin");
    // An empty file is a success holding no bytes, distinct from the empty result that means
    // failure.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(FilesTest, RandomIntegersCoverTheClosedRangeAndRepeatUnderASeed) {
    std::set<int> seen;
    std::vector<int> firstRun;
    // With 400 draws from six values, missing one by chance is practically impossible, so all six
    // can be demanded.
    for (int i = 0; i < 400; ++i) {
        const int v = eng::randomInt(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
        firstRun.push_back(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // The second run matches only if the fixture seeded the generator with this same value and
    // nothing drew from it before the first loop.
    eng::seedRandom(seed);
    std::vector<int> again;
    for (int i = 0; i < 400; ++i) again.push_back(eng::randomInt(1, 6));
    EXPECT_EQ(again, firstRun);
    // Equal bounds are allowed and leave a single possible value.
    EXPECT_EQ(eng::randomInt(5, 5), 5);
    EXPECT_GE(eng::randomInt(-3, -1), -3);
    for (int i = 0; i < 100; ++i) {
        const float f = eng::random01(), g = eng::randomMinus1To1();
        // Both ranges are half open: the lower bound can occur, 1 cannot.
        ASSERT_TRUE(f >= 0 && f < 1);
        ASSERT_TRUE(g >= -1 && g < 1);
    }
}

TEST_F(FilesTest, LogOnceSpeaksOncePerName) {
    eng::logOnce("texture", "a.png", "cannot load a.png");
    eng::logOnce("texture", "a.png", "cannot load a.png");
    eng::logOnce("texture", "b.png", "cannot load b.png");
    eng::logLine("audio", "plain");
    // The whole log is compared, so the repeated a.png line must have added nothing, and b.png
    // must not be silenced by it.
    EXPECT_EQ(logs(), (std::vector<std::string>{"texture: cannot load a.png",
                                                "texture: cannot load b.png", "audio: plain"}));
}

TEST_F(FilesTest, ASinkMayItselfLog) {
    std::vector<std::string> lines;
    eng::setLogSink([&](std::string_view tag, std::string_view text) {
        lines.push_back(std::string(tag) + ": " + std::string(text));
        // The nested call comes back into this same sink with another tag, so it stops after one
        // level. The outer line is stored before it, which fixes the order expected below.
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
    // One event for each of the four calls above, volume and pause included; the first is the
    // looping music.
    ASSERT_EQ(audio.events().size(), 4u);
    EXPECT_TRUE(audio.events()[0].loop);
    // With no audio installed, eng::audio() can still be called, and the recorder's count stays at
    // 4.
    eng::setAudio(nullptr);
    eng::audio().playEffect("elsewhere.mp3");
    EXPECT_EQ(audio.events().size(), 4u);
    // Puts the fixture's recorder back, so the rest of the fixture's life runs with the audio it
    // had at the start.
    eng::setAudio(&audio);
}

}  // namespace
}  // namespace vn::test
