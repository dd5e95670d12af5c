// layout-check DUMP.json...: prints the overlaps between the touchable controls of each dump;
// exits 1 when one of them is not a known overlap, 2 when a dump cannot be read.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/layout_check/layout_check.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: layout-check DUMP.json...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const layout::SceneLayout scene = layout::checkDump(text.str());
        if (!in || !scene.error.empty()) {
            std::fprintf(stderr, "layout-check: %s: %s\n", argv[i],
                         scene.error.empty() ? "cannot read the file" : scene.error.c_str());
            return 2;
        }
        for (const layout::Overlap& o : scene.overlaps) {
            std::printf("%s\n", layout::describe(o, scene.scene).c_str());
            if (o.knownBecause.empty()) status = 1;
        }
    }
    return status;
}
