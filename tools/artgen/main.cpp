// artgen: draws every picture and makes every sound of the asset pack from the asset list, and
// copies the hand-written files into it. Every drawn picture is made twice: at one pixel a point,
// and at two into the pack's 2x folder.
//   artgen --generate [--list FILE] [--sources DIR] [--out DIR] [--jobs N] [--only PATTERN]
//     (--only makes just the files whose listed name matches the shell pattern, "use_Top_*.png",
//     at both densities, and keeps the rest of the pack)
//   artgen --contact-sheet FILE [--list FILE] [--out DIR] [--filter TEXT]
//     (one PNG of every listed picture in the pack, each with its name)
// Pictures are drawn on --jobs threads, each into its own surface and context.
#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/audio.h"
#include "tools/artgen/registry.h"
#include "tools/asset_list/asset_list.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    fs::path list = ARTGEN_DEFAULT_LIST;
    fs::path sources = ARTGEN_DEFAULT_SOURCES;
    fs::path out = ARTGEN_DEFAULT_OUT;
    fs::path sheet;
    std::string filter;
    std::string only;
    unsigned jobs = 2;
    bool generate = false;
};

using assetlist::Entry;

bool endsWith(const std::string& s, const char* tail) {
    std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The 2x pack sits in this folder of the pack: the picture NAME at two pixels a point is
// "2x/NAME", the same drawing as NAME at twice the pixel size.
constexpr const char* kDensePack = "2x/";

// A file to make: its place in the pack, the name the list gives it, the numbers it is made from,
// the list entry that names it and, for a picture, its pixels a point.
struct ListedFile {
    std::string name;
    std::string listedName;
    Index index{};
    const Entry* entry = nullptr;
    int pixelsPerPoint = 1;
};

// Every file an entry stands for: a drawn picture once for each pack.
std::vector<ListedFile> filesOf(const Entry& entry) {
    std::vector<ListedFile> files;
    const bool drawn = entry.copyFrom.empty() && endsWith(entry.pattern, ".png");
    for (const assetlist::ListedName& n : assetlist::expand(entry)) {
        files.push_back({n.name, n.name, n.index, &entry, 1});
        if (drawn) files.push_back({kDensePack + n.name, n.name, n.index, &entry, 2});
    }
    return files;
}

// Writes next to the target and renames, so a reader never sees half a file; a failed write
// leaves no temporary behind.
bool writeAtomically(const fs::path& target, const std::function<bool(const fs::path&)>& write) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += ".part";
    if (write(temp)) {
        fs::rename(temp, target, ec);
        if (!ec) return true;
    }
    fs::remove(temp, ec);
    return false;
}

bool writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string makeOne(const Registry& registry, const Options& opt, const ListedFile& f) {
    fs::path target = opt.out / f.name;
    const Entry& e = *f.entry;
    if (!e.copyFrom.empty()) {
        fs::path from =
            fs::path(e.copyFrom).is_absolute() ? fs::path(e.copyFrom) : opt.sources / e.copyFrom;
        bool ok = writeAtomically(target, [&](const fs::path& temp) {
            std::error_code ec;
            fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
            return !ec;
        });
        return ok ? "" : "cannot copy " + from.string();
    }
    if (endsWith(f.name, ".png")) {
        const Registry::DrawFn* draw = registry.findPicture(e.pattern);
        if (!draw) return "no picture family draws " + e.pattern;
        const PackDensity density(f.pixelsPerPoint);
        Picture pic = (*draw)(f.index);
        cairo_surface_flush(pic.surface());
        bool ok = writeAtomically(target, [&](const fs::path& temp) {
            return cairo_surface_write_to_png(pic.surface(), temp.c_str()) == CAIRO_STATUS_SUCCESS;
        });
        return ok ? "" : "cannot write " + target.string();
    }
    if (endsWith(f.name, ".mp3")) {
        const Registry::SoundFn* make = registry.findSound(e.pattern);
        if (!make) return "no sound family makes " + e.pattern;
        Pcm pcm = (*make)(f.index);
        int kbps = pcm.samples.size() > static_cast<std::size_t>(pcm.rate) * 5 ? 96 : 64;
        bool ok = writeAtomically(
            target, [&](const fs::path& temp) { return writeBytes(temp, encodeMp3(pcm, kbps)); });
        return ok ? "" : "cannot write " + target.string();
    }
    return "nothing makes " + f.name + " (copy it with '<-')";
}

// A file the list no longer names would hide a broken name from the game's tests: drop it.
void removeStale(const fs::path& out, const std::vector<ListedFile>& files) {
    std::set<std::string> listed;
    for (const ListedFile& f : files) listed.insert(f.name);
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(out, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = fs::relative(it->path(), out, ec).generic_string();
        bool ours = endsWith(name, ".png") || endsWith(name, ".mp3") || endsWith(name, ".plist") ||
                    endsWith(name, ".ttf");
        if (it->is_regular_file() && ours && !listed.count(name)) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) {
        std::printf("artgen: removing %s, which the list no longer names\n", p.c_str());
        fs::remove(p, ec);
    }
}

int generate(const Options& opt, const std::vector<Entry>& entries) {
    Registry registry;
    addShellPictures(registry);
    addKitPictures(registry);
    addKnittingPictures(registry);
    addLetterPictures(registry);
    addBeautyPictures(registry);
    addGirlPictures(registry);
    addSounds(registry);

    std::vector<ListedFile> files;
    for (const Entry& e : entries)
        if (!e.writtenByGame)
            for (ListedFile& f : filesOf(e))
                if (opt.only.empty() || fnmatch(opt.only.c_str(), f.listedName.c_str(), 0) == 0)
                    files.push_back(std::move(f));
    if (files.empty()) {
        std::fprintf(stderr, "artgen: --only %s matches no listed file\n", opt.only.c_str());
        return 2;
    }
    // The slow ones first, so the threads finish together.
    std::stable_partition(files.begin(), files.end(),
                          [](const ListedFile& f) { return endsWith(f.name, ".mp3"); });

    std::atomic<std::size_t> next{0};
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            std::string error = makeOne(registry, opt, files[i]);
            if (!error.empty()) {
                std::lock_guard lock(errorsMutex);
                errors.push_back(files[i].name + ": " + error);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, opt.jobs); ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    for (const std::string& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    // A subset leaves the rest of the pack as it was.
    if (opt.only.empty()) removeStale(opt.out, files);
    std::printf("artgen: %zu files into %s\n", files.size(), opt.out.c_str());
    return errors.empty() ? 0 : 1;
}

int contactSheet(const Options& opt, const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries)
        if (!e.writtenByGame && endsWith(e.pattern, ".png"))
            for (const assetlist::ListedName& f : assetlist::expand(e))
                if (opt.filter.empty() || f.name.find(opt.filter) != std::string::npos)
                    names.push_back(f.name);
    constexpr int cell = 150, label = 26, columns = 12;
    int rows = static_cast<int>((names.size() + columns - 1) / columns);
    Picture sheet(columns * cell, std::max(1, rows) * (cell + label));
    cairo_t* cr = sheet.cr();
    setColor(cr, rgb(0xF4F0F8));
    cairo_paint(cr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        double x = (i % columns) * cell, y = (i / columns) * (cell + label);
        // A checkerboard shows what is transparent.
        for (int cy = 0; cy < cell - 8; cy += 12)
            for (int cx = 0; cx < cell - 8; cx += 12) {
                setColor(cr, ((cx + cy) / 12) % 2 ? rgb(0xDDD6E6) : rgb(0xFFFFFF));
                cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, std::min(12, cell - 8 - cx),
                                std::min(12, cell - 8 - cy));
                cairo_fill(cr);
            }
        cairo_surface_t* img = cairo_image_surface_create_from_png((opt.out / names[i]).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            double s = std::min((cell - 8) / w, (cell - 8) / h);
            cairo_save(cr);
            cairo_translate(cr, x + 4 + (cell - 8 - w * s) / 2, y + 4 + (cell - 8 - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            drawText(cr, "MISSING", x + cell / 2.0, y + cell / 2.0, 20, pal::red);
        }
        cairo_surface_destroy(img);
        std::string shown = names[i];
        double size = 11;
        while (size > 7 && textWidth(cr, shown, size, "Liberation Sans", false) > cell - 4)
            size -= 0.5;
        drawText(cr, shown, x + cell / 2.0, y + cell + 14, size, pal::ink, "Liberation Sans",
                 false);
    }
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), opt.sheet.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", opt.sheet.c_str());
        return 1;
    }
    std::printf("artgen: contact sheet of %zu pictures in %s\n", names.size(), opt.sheet.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--generate")
            opt.generate = true;
        else if (a == "--list")
            opt.list = value();
        else if (a == "--sources")
            opt.sources = value();
        else if (a == "--out")
            opt.out = value();
        else if (a == "--jobs") {
            std::string n = value();
            opt.jobs = static_cast<unsigned>(std::strtoul(n.c_str(), nullptr, 10));
            if (opt.jobs == 0 || opt.jobs > 64) {
                std::fprintf(stderr, "artgen: --jobs needs a number from 1 to 64, not '%s'\n",
                             n.c_str());
                return 2;
            }
        } else if (a == "--contact-sheet")
            opt.sheet = value();
        else if (a == "--filter")
            opt.filter = value();
        else if (a == "--only")
            opt.only = value();
        else {
            std::fprintf(
                stderr,
                "usage: artgen --generate [--list FILE] [--sources DIR] [--out DIR] [--jobs N]\n"
                "                       [--only PATTERN]\n"
                "       artgen --contact-sheet FILE [--list FILE] [--out DIR] [--filter TEXT]\n");
            return 2;
        }
    }
    if (!opt.generate && opt.sheet.empty()) {
        std::fprintf(stderr, "artgen: nothing to do (--generate or --contact-sheet FILE)\n");
        return 2;
    }
    std::string error;
    auto entries = assetlist::read(opt.list.string(), error);
    if (!entries) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    int status = 0;
    if (opt.generate) status = generate(opt, *entries);
    if (status == 0 && !opt.sheet.empty()) status = contactSheet(opt, *entries);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("artgen: done in %.1f s\n", seconds);
    return status;
}
