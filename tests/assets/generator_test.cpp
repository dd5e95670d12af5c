// The generator as the build runs it: a file it cannot put in place is reported, fails the run
// and leaves nothing half-made in the pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(Generator, AFileItCannotPutInPlaceFailsTheRunAndLeavesNoTemporary) {
    const fs::path work =
        fs::temp_directory_path() / ("vn-generator-test-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "pack" / "flash.png");  // a folder where the picture goes
    std::ofstream(work / "pack" / "flash.png" / "keep") << "x";
    std::ofstream(work / "list.txt") << "flash.png\n";

    const std::string command =
        std::string("\"") + VN_ARTGEN + "\" --generate --list \"" + (work / "list.txt").string() +
        "\" --sources \"" + work.string() + "\" --out \"" + (work / "pack").string() +
        "\" --jobs 1 >/dev/null 2>\"" + (work / "errors.txt").string() + "\"";
    const int status = std::system(command.c_str());

    std::ifstream errorsFile(work / "errors.txt");
    const std::string errors((std::istreambuf_iterator<char>(errorsFile)),
                             std::istreambuf_iterator<char>());

    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("flash.png: cannot write"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(work / "pack" / "flash.png.part"));
    EXPECT_TRUE(fs::is_directory(work / "pack" / "flash.png"));
    fs::remove_all(work);
}

}  // namespace
