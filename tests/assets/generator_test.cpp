// The generator as the build runs it: a file it cannot put in place is reported, fails the run
// and leaves nothing half-made in the pack; --only remakes a subset, at both densities, and keeps
// the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A scratch folder of this process, emptied.
fs::path scratch(const std::string& name) {
    const fs::path work =
        fs::temp_directory_path() / ("vn-generator-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "pack");
    return work;
}

// Runs the generator on work/list.txt into work/pack; returns its exit status.
int generate(const fs::path& work, const std::string& extra) {
    const std::string command = std::string("\"") + VN_ARTGEN + "\" --generate --list \"" +
                                (work / "list.txt").string() + "\" --sources \"" + work.string() +
                                "\" --out \"" + (work / "pack").string() + "\" --jobs 1 " + extra +
                                " >/dev/null 2>\"" + (work / "errors.txt").string() + "\"";
    return std::system(command.c_str());
}

TEST(Generator, AFileItCannotPutInPlaceFailsTheRunAndLeavesNoTemporary) {
    const fs::path work = scratch("write");
    fs::create_directories(work / "pack" / "flash.png");  // a folder where the picture goes
    std::ofstream(work / "pack" / "flash.png" / "keep") << "x";
    std::ofstream(work / "list.txt") << "flash.png\n";

    const int status = generate(work, "");

    std::ifstream errorsFile(work / "errors.txt");
    const std::string errors((std::istreambuf_iterator<char>(errorsFile)),
                             std::istreambuf_iterator<char>());

    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("flash.png: cannot write"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(work / "pack" / "flash.png.part"));
    EXPECT_TRUE(fs::is_directory(work / "pack" / "flash.png"));
    fs::remove_all(work);
}

TEST(Generator, OnlyRemakesTheMatchingFilesAndKeepsTheRestOfThePack) {
    const fs::path work = scratch("only");
    std::ofstream(work / "list.txt") << "flash.png\ncamera.png\n";
    std::ofstream(work / "pack" / "old.png") << "kept";

    ASSERT_EQ(generate(work, "--only 'fl*.png'"), 0);
    EXPECT_TRUE(fs::is_regular_file(work / "pack" / "flash.png"));
    EXPECT_TRUE(fs::is_regular_file(work / "pack" / "2x" / "flash.png")) << "both densities";
    EXPECT_FALSE(fs::exists(work / "pack" / "camera.png"));
    EXPECT_FALSE(fs::exists(work / "pack" / "2x" / "camera.png"));
    EXPECT_TRUE(fs::exists(work / "pack" / "old.png"));  // a full run would drop it as unlisted

    EXPECT_NE(generate(work, "--only 'nothing*.png'"), 0);
    fs::remove_all(work);
}

}  // namespace
