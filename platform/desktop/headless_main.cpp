// velvet-notebook-headless: the runner of a build without a window (WebAssembly run by node),
// which plays scripts only (--headless --script FILE), as the window runner does.
#include "platform/desktop/command_line.h"

int main(int argc, char** argv) {
    return vn::desktop::runCommandLine(argc, argv, VN_DEFAULT_ASSET_DIR, {});
}
