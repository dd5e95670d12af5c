// Checks the built asset pack against the hand-written asset list: every listed file and every
// number of its ranges is there and decodes, the pictures the layouts depend on have the sizes and
// pixels they need, and every picture, sound, particle and font name the game's sources spell out
// is in the list.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/asset_list.h"

namespace fs = std::filesystem;
using vn::assets::Entry;
using vn::assets::list;
using vn::assets::namesOf;

namespace {

fs::path pack(const std::string& name) { return fs::path(VN_ASSET_PACK) / name; }

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] std::array<int, 4> at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

std::optional<Image> readPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Image out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
    return out;
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Length in bytes of the MPEG audio frame whose header starts at b[at], or 0 if there is none.
std::size_t mp3FrameLength(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return 0;
    int version = (b[at + 1] >> 3) & 3, layer = (b[at + 1] >> 1) & 3;
    int bitrateIndex = b[at + 2] >> 4, rateIndex = (b[at + 2] >> 2) & 3,
        padding = (b[at + 2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int mpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[3][3] = {
        {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    bool v1 = version == 3;
    int bitrate = (v1 ? mpeg1 : mpeg2)[bitrateIndex] * 1000;
    int rate = rates[version == 3 ? 2 : version == 2 ? 1 : 0][rateIndex];
    return static_cast<std::size_t>((v1 ? 144 : 72) * bitrate / rate + padding);
}

// Seconds of audio in an MP3, from its frame headers (the leading info frame counts as one).
double mp3Seconds(const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    double seconds = 0;
    while (std::size_t length = mp3FrameLength(b, at)) {
        int version = (b[at + 1] >> 3) & 3, rateIndex = (b[at + 2] >> 2) & 3;
        static const int rates[3][3] = {
            {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
        int rate = rates[version == 3 ? 2 : version == 2 ? 1 : 0][rateIndex];
        seconds += (version == 3 ? 1152.0 : 576.0) / rate;
        at += length;
    }
    return seconds;
}

std::string checkDecodes(const std::string& name) {
    fs::path file = pack(name);
    if (!fs::exists(file)) return "missing";
    auto ext = file.extension().string();
    if (ext == ".png") {
        auto img = readPng(file);
        if (!img || img->width == 0 || img->height == 0) return "not a readable PNG";
    } else if (ext == ".mp3") {
        auto b = readBytes(file);
        std::size_t at = 0;
        if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
            at = 10 +
                 ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
        std::size_t first = mp3FrameLength(b, at);
        if (first == 0) return "no MPEG layer III frame header";
        if (mp3FrameLength(b, at + first) == 0) return "the first frame is not followed by another";
    } else if (ext == ".ttf") {
        auto b = readBytes(file);
        if (b.size() < 12 || !((b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 0) ||
                               std::string(b.begin(), b.begin() + 4) == "true"))
            return "not a TrueType file";
        if ((b[4] << 8 | b[5]) == 0) return "TrueType file without tables";
    } else if (ext == ".plist") {
        pugi::xml_document doc;
        if (!doc.load_file(file.c_str())) return "not XML";
        pugi::xml_node dict = doc.child("plist").child("dict");
        if (!dict) return "no plist dictionary";
        std::map<std::string, pugi::xml_node> values;
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            values[k.text().get()] = k.next_sibling();
        for (auto& [key, value] : values)
            if (std::string(value.name()) == "integer")
                return key + " is an <integer>, not a <real>";
        for (const char* key :
             {"maxParticles", "particleLifespan", "duration", "emitterType", "startParticleSize"})
            if (!values.count(key) || std::string(values[key].name()) != "real")
                return std::string("no <real> ") + key;
        if (values["duration"].text().as_double() <= 0)
            return "an endless system, not a finite burst";
        if (!values.count("textureFileName")) return "no textureFileName";
        std::string texture = values["textureFileName"].text().get();
        if (!values.count("textureImageData") && !fs::exists(pack(texture)))
            return "its texture " + texture + " is not in the pack";
    }
    return "";
}

TEST(AssetPack, EveryListedFileAndNumberIsThereAndDecodes) {
    ASSERT_FALSE(list().empty()) << "cannot read " << VN_ASSET_LIST;
    for (const Entry& e : list()) {
        for (const std::string& name : namesOf(e)) {
            std::string fault = checkDecodes(name);
            EXPECT_EQ(fault, "") << name;
        }
    }
}

// The premultiplied channels of a picture (0-255), averaged over `factor` x `factor` pixels.
struct Premultiplied {
    int width = 0, height = 0;
    std::vector<float> channels;
};

Premultiplied premultipliedDown(const Image& img, int factor) {
    Premultiplied out{img.width / factor, img.height / factor, {}};
    out.channels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0.0f);
    const float share = 1.0f / static_cast<float>(factor * factor);
    const float colourShare = share / 255;
    for (int y = 0; y < out.height * factor; ++y) {
        const std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y) * img.width * 4];
        float* row = &out.channels[static_cast<std::size_t>(y / factor) * out.width * 4];
        for (int x = 0; x < out.width * factor; ++x, p += 4) {
            float* o = row + static_cast<std::size_t>(x / factor) * 4;
            const float alpha = static_cast<float>(p[3]) * colourShare;
            o[0] += static_cast<float>(p[0]) * alpha;
            o[1] += static_cast<float>(p[1]) * alpha;
            o[2] += static_cast<float>(p[2]) * alpha;
            o[3] += static_cast<float>(p[3]) * share;
        }
    }
    return out;
}

struct Offset {
    int dx, dy;
};
// Unshifted first, then one pixel to each side.
constexpr std::array<Offset, 5> kOffsets = {{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// The mean absolute difference of the channels of two pictures of one size, the second read at
// each offset, over the part away from a one-pixel border.
std::array<double, kOffsets.size()> meanDifferences(const Premultiplied& a,
                                                    const Premultiplied& b) {
    std::array<double, kOffsets.size()> totals{};
    const std::size_t stride = static_cast<std::size_t>(a.width) * 4;
    for (int y = 1; y + 1 < a.height; ++y) {
        const float* p = &a.channels[y * stride + 4];
        for (std::size_t k = 0; k < kOffsets.size(); ++k) {
            const float* q = &b.channels[(y + kOffsets[k].dy) * stride + (1 + kOffsets[k].dx) * 4];
            double total = 0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(a.width - 2) * 4; ++i)
                total += std::abs(p[i] - q[i]);
            totals[k] += total;
        }
    }
    const double count = std::max(1.0, 4.0 * (a.width - 2) * (a.height - 2));
    for (double& t : totals) t /= count;
    return totals;
}

// Each 2x picture is the same drawing at twice the pixels: averaged down to the 1x size it is
// close to the 1x picture, and closer where it lies than one pixel to any side.
TEST(AssetPack, EveryDrawnPictureHasATwoXPictureOfTwiceItsSizeShowingTheSame) {
    int checked = 0;
    for (const Entry& e : list()) {
        if (!e.copyFrom.empty()) continue;
        for (const std::string& name : namesOf(e)) {
            if (fs::path(name).extension() != ".png") continue;
            auto one = readPng(pack(name));
            auto two = readPng(pack("2x/" + name));
            ASSERT_TRUE(one) << name;
            ASSERT_TRUE(two) << "2x/" << name;
            ASSERT_EQ(two->width, 2 * one->width) << name;
            ASSERT_EQ(two->height, 2 * one->height) << name;
            const auto differences =
                meanDifferences(premultipliedDown(*one, 1), premultipliedDown(*two, 2));
            EXPECT_LT(differences[0], 2.0) << name;
            for (std::size_t k = 1; k < kOffsets.size(); ++k)
                EXPECT_LE(differences[0], differences[k])
                    << name << " matches better shifted by (" << kOffsets[k].dx << ", "
                    << kOffsets[k].dy << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
}

TEST(AssetPack, FullScreenPicturesCoverTheDesignSpace) {
    for (const char* name :
         {"Loading_bg.png", "MainScreen_bg.png", "levelscreenbg.png", "Levelscreen_close_eye.png",
          "Writtingpage_bg.png", "KneetingSeletion_bg.png", "frame.png", "flash.png"}) {
        auto img = readPng(pack(name));
        ASSERT_TRUE(img) << name;
        EXPECT_EQ(img->width, 768) << name;
        EXPECT_EQ(img->height, 1024) << name;
    }
}

// Pictures drawn over one another by progress bars or layers must share one frame.
TEST(AssetPack, LayeredPicturesShareTheirFrame) {
    const std::vector<std::vector<std::string>> groups = {
        {"Loadindbar_1.png", "Loadindbar_2.png"},
        {"back.png", "front.png"},
        {"Pattern_1_1.png", "Pattern_3_3.png", "UseKnitting_1_1_1.png", "UseKnitting_2_3_4.png",
         "UseKnitting_3_2_5.png"},
        // Face features of the makeup, hair and dress-up scenes, all centred on the same point.
        {"makeup_def_whiteeye.png", "use_eyeball_0.png", "use_eyeliner_3.png", "use_maskara_6.png",
         "use_eyebrow_2.png", "use_lips_0.png", "use_eyeshadow_5.png", "use_blusher_1.png",
         "use_earring_4.png"},
        {"makeup_char.png", "makeup_def_hair.png", "Use_Hair_3.png", "Use_HairColor_5.png"},
        {"dressup_character.png", "Dressup_whiteeye.png", "use_Top_2.png", "use_Skirt_6.png",
         "use_dress_5.png", "use_necklash_1.png", "Use_Soacks_3.png", "use_shoes_4.png"},
        {"Cover_1.png", "Cover_2.png", "Cover_3.png", "Use_Shaden_2.png", "Use_Border_4.png",
         "Use_Patern_6.png", "Use_Stamp_1.png"},
        {"Box.png", "Box_close.png", "Box_Open.png"},
    };
    for (const auto& group : groups) {
        auto first = readPng(pack(group[0]));
        ASSERT_TRUE(first) << group[0];
        for (const std::string& name : group) {
            auto img = readPng(pack(name));
            ASSERT_TRUE(img) << name;
            EXPECT_EQ(img->width, first->width) << name << " against " << group[0];
            EXPECT_EQ(img->height, first->height) << name << " against " << group[0];
        }
    }
}

TEST(AssetPack, SidePanelItemsFitTheirCell) {
    const std::regex item(R"((Panel_|Makeup_Pnl_|SidePanel_|sidepanel_).*|none\.png|SideColor_.*)");
    int checked = 0;
    for (const Entry& e : list())
        for (const std::string& name : namesOf(e)) {
            if (!std::regex_match(name, item)) continue;
            auto img = readPng(pack(name));
            ASSERT_TRUE(img) << name;
            EXPECT_LE(img->width, 130) << name;
            EXPECT_LE(img->height, 105) << name;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

// Everything a finger taps is at least 60 points across its narrow side; only the key (340) and the
// big cards of the things to knit are longer than a side-panel cell.
TEST(AssetPack, ButtonsAndToolsAreFingerSized) {
    const std::regex tappable(
        R"((settings|sound|mute|Main_sound|Main_mute|refresh|level|camera|home|cancle|nextlevelButton|)"
        R"(nextprev|Btm_next|More_games|share|skip|main_Key|Pnl_.*|btmtool.*|MainButton_\d|)"
        R"(Dressup_MainButton_\d|LevelButton_\d|Selection_\d|pnl_Pattern_\d_\d)\.png)");
    int checked = 0;
    for (const std::string& name : vn::assets::listedNames(".png")) {
        if (!std::regex_match(name, tappable)) continue;
        auto img = readPng(pack(name));
        ASSERT_TRUE(img) << name;
        EXPECT_GE(std::min(img->width, img->height), 60) << name;
        EXPECT_LE(std::max(img->width, img->height), name.rfind("Selection_", 0) == 0 ? 620 : 340)
            << name;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// The tune loops through a whole scene; effects and cheers answer a tap and are over quickly.
TEST(AssetPack, SoundsLastWhatTheirUseNeeds) {
    for (const std::string& name : vn::assets::listedNames(".mp3")) {
        double seconds = mp3Seconds(readBytes(pack(name)));
        if (name == "BG_Sound.mp3") {
            EXPECT_GE(seconds, 60) << name;
            EXPECT_LE(seconds, 90) << name;
        } else {
            EXPECT_GE(seconds, 0.05) << name;
            EXPECT_LE(seconds, 2.0) << name;
        }
    }
}

struct PixelProbe {
    const char* picture;
    double fx, fy;  // fraction of width and height, from the top-left
    int minAlpha, maxAlpha;
    const char* why;
};

TEST(AssetPack, PicturesThatWorkByTheirPixels) {
    const PixelProbe probes[] = {
        {"flash.png", 0.5, 0.5, 255, 255, "the flash is opaque in the middle"},
        {"flash.png", 0.01, 0.01, 150, 230, "the flash is softer toward its corners"},
        {"frame.png", 0.5, 0.5, 0, 0, "the snapshot frame leaves the middle clear"},
        {"frame.png", 0.01, 0.5, 255, 255, "the snapshot frame has an opaque border"},
        {"CloseNormal.png", 0.5, 0.5, 255, 255, "the hit zone doubles as an opaque eraser strip"},
        {"CloseNormal.png", 0.5, 0.02, 255, 255, "the eraser strip is opaque to its edge"},
        {"Main_Brush_1.png", 0.5, 0.5, 250, 255, "the brush is solid in the middle"},
        {"Main_Brush_1.png", 0.02, 0.5, 0, 20, "the brush is soft at the rim"},
    };
    for (const PixelProbe& p : probes) {
        auto img = readPng(pack(p.picture));
        ASSERT_TRUE(img) << p.picture;
        auto px = img->at(static_cast<int>(p.fx * (img->width - 1)),
                          static_cast<int>(p.fy * (img->height - 1)));
        EXPECT_GE(px[3], p.minAlpha) << p.picture << ": " << p.why;
        EXPECT_LE(px[3], p.maxAlpha) << p.picture << ": " << p.why;
    }
    // A warm light: cream, with red over green over blue, not white.
    auto flash = readPng(pack("flash.png"));
    ASSERT_TRUE(flash);
    const auto light = flash->at(flash->width / 2, flash->height / 2);
    EXPECT_EQ(light[0], 255);
    EXPECT_GT(light[0], light[2] + 15);
    EXPECT_GE(light[1], light[2]);
}

struct Rect {
    double minX, minY, maxX, maxY;
};

// The opaque part of a picture shown with its centre at (cx, cy), in design points (y up).
Rect opaqueBounds(const Image& img, double cx, double cy) {
    Rect r{1e9, 1e9, -1e9, -1e9};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] > 64) {
                double dx = cx - img.width / 2.0 + x, dy = cy + img.height / 2.0 - y;
                r = {std::min(r.minX, dx), std::min(r.minY, dy), std::max(r.maxX, dx),
                     std::max(r.maxY, dy)};
            }
    return r;
}

double overlapShare(const Rect& feature, const Rect& area) {
    double w = std::max(0.0, std::min(feature.maxX, area.maxX) - std::max(feature.minX, area.minX));
    double h = std::max(0.0, std::min(feature.maxY, area.maxY) - std::max(feature.minY, area.minY));
    return w * h / ((feature.maxX - feature.minX) * (feature.maxY - feature.minY));
}

// The makeup scene places its face layers at (407, 407) and its six target areas at fixed points;
// each area must lie over the feature its tool paints.
TEST(AssetPack, MakeupTargetAreasCoverTheirFeatures) {
    struct Target {
        int area;
        double x, y;
        const char* feature;
    };
    const Target targets[] = {
        {1, 394, 599, "use_eyebrow_1.png"},   {2, 386, 429, "use_blusher_1.png"},
        {3, 389, 540, "use_eyeshadow_1.png"}, {4, 388, 528, "use_eyeliner_1.png"},
        {5, 390, 567, "use_maskara_1.png"},   {6, 388, 387, "use_lips_1.png"}};
    for (const Target& t : targets) {
        auto feature = readPng(pack(t.feature));
        auto area = readPng(pack("DmyMakeup_" + std::to_string(t.area) + ".png"));
        ASSERT_TRUE(feature && area) << t.feature;
        Rect f = opaqueBounds(*feature, 407, 407);
        Rect a{t.x - area->width / 2.0, t.y - area->height / 2.0, t.x + area->width / 2.0,
               t.y + area->height / 2.0};
        EXPECT_GE(overlapShare(f, a), 0.5) << t.feature << " under DmyMakeup_" << t.area;
    }
}

// Through the face picture's eye holes the whites beneath show; the eyes sit at (290, 535) and
// (482, 535) in the makeup scene.
TEST(AssetPack, TheEyesShowThroughTheFace) {
    auto face = readPng(pack("makeup_char.png"));
    auto whites = readPng(pack("makeup_def_whiteeye.png"));
    ASSERT_TRUE(face && whites);
    for (double eyeX : {290.0, 482.0}) {
        auto at = [&](const Image& img) {
            return img.at(int(eyeX - 407 + img.width / 2.0), int(img.height / 2.0 - (535 - 407)));
        };
        EXPECT_EQ(at(*face)[3], 0) << "eye at x " << eyeX;
        EXPECT_EQ(at(*whites)[3], 255) << "eye at x " << eyeX;
    }
}

struct Point {
    double x, y;
};

int luma(const std::array<int, 4>& p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

// The loading screen shows its word at 0.7 about (342, 149) and three dots after it at x 523, 564
// and 614: the word ends before the first dot, and the word and the dots together are centred on
// the screen's 768 points.
TEST(AssetPack, TheLoadingWordAndItsDotsAreOneCentredGroup) {
    auto word = readPng(pack("loading_Text.png"));
    auto dot = readPng(pack("Loadinddot.png"));
    ASSERT_TRUE(word && dot);
    const Rect w = opaqueBounds(*word, 0, 0), d = opaqueBounds(*dot, 0, 0);
    const double left = 342 + 0.7 * w.minX, right = 342 + 0.7 * w.maxX;
    const double groupRight = 614 + d.maxX;
    std::printf("word %.0f..%.0f, dots to %.0f: centre %.0f\n", left, right, groupRight,
                (left + groupRight) / 2);
    EXPECT_LT(right, 523 + d.minX);
    EXPECT_NEAR((left + groupRight) / 2, 384, 10);
}

// The level map's buttons hang on its tree (their middles at these points of the 768 x 1024
// picture, y down) and swing about their anchors: no blossom lies under them or where they swing,
// and no button has a dot where it hangs.
TEST(AssetPack, TheLevelButtonsHangOnPlainLeaves) {
    auto tree = readPng(pack("levelscreenbg.png"));
    ASSERT_TRUE(tree);
    const Point middles[] = {{159, 424}, {176, 288}, {387, 243}, {554, 271}, {580, 405}};
    for (const Point& m : middles) {
        int blossom = 0;
        for (int y = int(m.y) - 60; y <= int(m.y) + 60; ++y)
            for (int x = int(m.x) - 60; x <= int(m.x) + 60; ++x) {
                const auto p = tree->at(x, y);
                // Every blossom is pale (pink, butter, white, lavender) and no greener than red;
                // leaves, sky and lines are not.
                if (std::hypot(x - m.x, y - m.y) <= 60 && p[0] > 200 && p[1] <= p[0] + 5) ++blossom;
            }
        EXPECT_EQ(blossom, 0) << "blossom under the button at " << m.x << ", " << m.y;
    }
    const Point anchors[] = {{0.8, 0.8}, {0.8, 0.2}, {0.5, 0.2}, {0.3, 0.2}, {0.2, 0.3}};
    for (int level = 1; level <= 5; ++level) {
        auto button = readPng(pack("LevelButton_" + std::to_string(level) + ".png"));
        ASSERT_TRUE(button);
        const Point a = anchors[level - 1];
        const int ax = int(a.x * (button->width - 1)), ay = int((1 - a.y) * (button->height - 1));
        int gold = 0;
        for (int y = ay - 3; y <= ay + 3; ++y)
            for (int x = ax - 3; x <= ax + 3; ++x) {
                const auto p = button->at(x, y);
                if (p[0] > 240 && p[1] > 190 && p[1] < 225 && p[2] < 130) ++gold;
            }
        EXPECT_EQ(gold, 0) << "a gold dot at the anchor of LevelButton_" << level;
    }
}

// WCAG's relative luminance of a colour and the contrast ratio of two.
double luminance(const std::array<int, 4>& p) {
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}
double contrast(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The card's tag panel shows each tag's words readably: inside the tag, its words contrast at least
// 4.5 : 1 with its fill (the median of their pixels) and stand at least 10 points tall, so they
// read at 768 x 1024.
TEST(AssetPack, TheTagWordsInTheCardPanelAreReadable) {
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "2x/Panel_Tag_" + std::to_string(n) + ".png";
        auto img = readPng(pack(name));
        ASSERT_TRUE(img) << name;
        // The words stand in the middle of the tile, the tag's pastel fill round them: in a band
        // across the middle, the fill is the commonest colour neither as light as white or the
        // tile's cream nor dark.
        const int x0 = int(0.42 * img->width), x1 = int(0.78 * img->width);
        std::map<std::array<int, 4>, int> count;
        for (int y = int(0.45 * img->height); y < int(0.8 * img->height); ++y)
            for (int x = x0; x < x1; ++x)
                if (const double l = luminance(img->at(x, y)); l > 0.3 && l < 0.9)
                    ++count[img->at(x, y)];
        const std::array<int, 4> fill =
            std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                return a.second < b.second;
            })->first;
        // Rows of the band where something other than the fill runs right across are the tag's
        // or the tile's outlines; the words are what differs from the fill between the two
        // outline rows nearest the band's middle.
        const auto differs = [&](int x, int y) { return contrast(img->at(x, y), fill) > 1.6; };
        int above = -1, below = img->height;
        const int middle = img->height * 3 / 5;
        for (int y = 0; y < img->height; ++y) {
            int other = 0;
            for (int x = x0; x < x1; ++x) other += differs(x, y);
            if (other == x1 - x0) {
                if (y < middle) above = std::max(above, y);
                if (y > middle) below = std::min(below, y);
            }
        }
        std::vector<double> letters;
        int top = img->height, bottom = -1;
        for (int y = above + 1; y < below; ++y)
            for (int x = x0; x < x1; ++x)
                if (differs(x, y)) {
                    letters.push_back(contrast(img->at(x, y), fill));
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_FALSE(letters.empty()) << name << " between rows " << above << " and " << below;
        std::sort(letters.begin(), letters.end());
        const double median = letters[letters.size() / 2], tall = (bottom - top + 1) / 2.0;
        std::printf("%s: words %.1f points tall, contrast %.1f : 1 (median)\n", name.c_str(), tall,
                    median);
        EXPECT_GE(median, 4.5) << name;
        EXPECT_GE(tall, 10) << name;
    }
}

// The hat's folded cuff lies in front of its crown: across the cuff (x 56 to 364, y 424 to 526 of
// the 420 x 555 piece) every pattern shows the same plain ribbing, so neither the crown's motifs
// nor its lower edge run over the cuff, in the knitted hat and in its see-through pattern wash.
TEST(AssetPack, TheHatsCrownStaysBehindItsCuff) {
    for (const char* kind : {"UseKnitting_3_%d_2.png", "Pattern_3_%d.png"}) {
        std::vector<Image> hats;
        for (int pattern = 1; pattern <= 3; ++pattern) {
            char name[64];
            std::snprintf(name, sizeof name, kind, pattern);
            auto img = readPng(pack(name));
            ASSERT_TRUE(img) << name;
            hats.push_back(*img);
        }
        int differing = 0;
        for (int y = 424; y <= 526; ++y)
            for (int x = 56; x <= 364; ++x)
                for (std::size_t i = 1; i < hats.size(); ++i)
                    if (hats[i].at(x, y) != hats[0].at(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << kind << ": pixels of the cuff that differ between patterns";
        // The crown's lower edge would cross the cuff as a dark line near y 440.
        for (int y = 432; y <= 448; ++y) {
            int dark = 0;
            for (int x = 80; x <= 340; ++x) dark += luma(hats[0].at(x, y)) < 140;
            EXPECT_LT(dark, 130) << kind << ": an outline across the cuff at y " << y;
        }
    }
}

// The writing page's skip button, at (685, 870), lies on the page, whose right edge runs at x 728.
TEST(AssetPack, TheSkipButtonLiesOnThePage) {
    auto skip = readPng(pack("skip.png"));
    ASSERT_TRUE(skip);
    const Rect r = opaqueBounds(*skip, 685, 870);
    EXPECT_LE(r.maxX, 728 - 8);
    EXPECT_GE(r.maxX - r.minX, 100) << "still large enough for a finger";
}

// The main menu's pot plant stands whole on the desk beside the diary (placed at (374, 436)).
TEST(AssetPack, TheMainMenuPlantStandsBesideTheDiary) {
    auto room = readPng(pack("MainScreen_bg.png"));
    auto diary = readPng(pack("main_diary.png"));
    ASSERT_TRUE(room && diary);
    const double diaryLeft = opaqueBounds(*diary, 374, 436).minX;
    int rightmost = -1;
    for (int y = 600; y < 820; ++y)
        for (int x = 0; x < 300; ++x) {
            const auto p = room->at(x, y);
            const bool pot = p[0] > 235 && p[1] > 130 && p[1] < 190 && p[2] > 100 && p[2] < 165;
            const bool leaf = p[1] > p[0] + 25 && p[1] > p[2] + 25;
            if (pot || leaf) rightmost = std::max(rightmost, x);
        }
    std::printf("plant to x %d, diary from x %.0f\n", rightmost, diaryLeft);
    EXPECT_GE(rightmost, 0) << "no plant found";
    EXPECT_LT(rightmost, diaryLeft);
}

// The hair scene's comb and brush rest on the shelf across its bottom (placed at (384, 72)): no
// part of either rises above the shelf's top edge.
TEST(AssetPack, TheHairToolsLieOnTheirShelf) {
    auto shelf = readPng(pack("HairView_BtmPanel.png"));
    ASSERT_TRUE(shelf);
    const Rect top = opaqueBounds(*shelf, 384, 72);
    struct Tool {
        const char* picture;
        double x, y;
    };
    for (const Tool& t : {Tool{"Pnl_Comb.png", 129, 139}, Tool{"Pnl_ColorBrush.png", 411, 154}}) {
        auto img = readPng(pack(t.picture));
        ASSERT_TRUE(img) << t.picture;
        const Rect r = opaqueBounds(*img, t.x, t.y);
        EXPECT_LE(r.maxY, top.maxY + 1) << t.picture << " rises above the shelf";
        EXPECT_GE(r.minY, top.minY) << t.picture;
    }
}

// The pixel of a picture shown with its centre at (cx, cy) that shows design point (x, y), in a
// pack of `density` pixels a point.
std::array<int, 4> showing(const Image& img, double cx, double cy, double x, double y,
                           int density = 1) {
    return img.at(int(std::lround((x - cx) * density + img.width / 2.0)),
                  int(std::lround(img.height / 2.0 - (y - cy) * density)));
}

// Every face has ears where the earrings hang (their sparkles sit at (231, 431) and (548, 427),
// just below the lobes), in front of every hair: in the makeup and hair scenes, whose hair pictures
// sit at (407, 407) and (391, 386), and shrunk to 0.24 in the dress-up scene.
TEST(AssetPack, EarsShowWhereTheEarringsHang) {
    const Point ears[] = {{206, 472}, {568, 468}};
    auto face = readPng(pack("makeup_char.png"));
    auto girl = readPng(pack("2x/dressup_character.png"));
    ASSERT_TRUE(face && girl);
    const auto dressup = [](Point p) {
        return Point{378.84 + (p.x - 407) * 0.24, 792.12 + (p.y - 407) * 0.24};
    };
    for (Point ear : ears) {
        const auto skin = showing(*face, 407, 407, ear.x, ear.y);
        EXPECT_EQ(skin[3], 255) << "makeup face at x " << ear.x;
        EXPECT_GT(luma(skin), 190) << "makeup face at x " << ear.x;
        const Point d = dressup(ear);
        EXPECT_GT(luma(showing(*girl, 384, 461, d.x, d.y, 2)), 190) << "dress-up girl at x " << d.x;
        struct HairPicture {
            std::string name;
            double cx, cy;
            bool dressup;
        };
        std::vector<HairPicture> hairs{{"makeup_def_hair.png", 407, 407, false}};
        for (int i = 1; i <= 6; ++i) {
            hairs.push_back({"Use_Hair_" + std::to_string(i) + ".png", 391, 386, false});
            hairs.push_back({"Use_HairColor_" + std::to_string(i) + ".png", 391, 386, false});
            hairs.push_back({"2x/use_Dressup_hair_" + std::to_string(i) + ".png", 379, 819, true});
        }
        for (const HairPicture& h : hairs) {
            auto hair = readPng(pack(h.name));
            ASSERT_TRUE(hair) << h.name;
            const Point at = h.dressup ? dressup(ear) : ear;
            EXPECT_LT(showing(*hair, h.cx, h.cy, at.x, at.y, h.dressup ? 2 : 1)[3], 64)
                << h.name << " hides the ear at x " << ear.x;
        }
    }
}

// A brow painted on in the makeup scene lies over the bare brow: none of the bare one shows.
TEST(AssetPack, AChosenBrowCoversTheBareOne) {
    auto bare = readPng(pack("2x/use_eyebrow_0.png"));
    ASSERT_TRUE(bare);
    for (int n = 1; n <= 6; ++n) {
        auto brow = readPng(pack("2x/use_eyebrow_" + std::to_string(n) + ".png"));
        ASSERT_TRUE(brow && brow->width == bare->width && brow->height == bare->height);
        int showing = 0;
        for (int y = 0; y < bare->height; ++y)
            for (int x = 0; x < bare->width; ++x)
                if (bare->at(x, y)[3] > 128 && brow->at(x, y)[3] < 200) ++showing;
        EXPECT_EQ(showing, 0) << "pixels of the bare brow beside use_eyebrow_" << n;
    }
}

// The real numbers of a particle description, by key.
std::map<std::string, double> particleReals(const std::string& name) {
    pugi::xml_document doc;
    std::map<std::string, double> values;
    if (!doc.load_file(pack(name).c_str())) return values;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k;
         k = k.next_sibling("key"))
        if (std::string(k.next_sibling().name()) == "real")
            values[k.text().get()] = k.next_sibling().text().as_double();
    return values;
}

// The glints over an earring (a few points wide, tinier still at 0.24 in the dress-up) are few,
// small and brief, so that the earring just put on shows at once.
TEST(AssetPack, EarringGlintsLeaveTheEarringInSight) {
    auto p = particleReals("Earrings.plist");
    ASSERT_TRUE(p.count("maxParticles") && p.count("particleLifespan") &&
                p.count("startParticleSize"));
    EXPECT_LE(p["maxParticles"], 12);
    EXPECT_LE(p["particleLifespan"] + p["particleLifespanVariance"], 0.75);
    EXPECT_LE(p["startParticleSize"] + p["startParticleSizeVariance"], 24);
}

// What a horizontal cut from outside a part of the dress-up girl in to its middle shows: how wide
// its outline is and how far its skin goes from shade to light.
struct SkinCut {
    double lineWidth = 0;  // points
    int darkest = 255, lightest = 0;
};

// Along y (dress-up design points) from x `outside` to x `middle`, in the 2x dress-up girl, whose
// 440 x 920 frame is centred on (384, 461).
SkinCut cutAcross(const Image& girl, double y, double outside, double middle) {
    constexpr int kScale = 2;
    constexpr int kDarkLine = 190;  // outlines are darker than any skin tone
    const auto px = [&](double x) { return int(std::lround((x - 164) * kScale)); };
    const int row = int(std::lround((921 - y) * kScale)), step = middle > outside ? 1 : -1;
    SkinCut cut;
    int x = px(outside);
    const auto before = [&](int at) { return step * (px(middle) - at) > 0; };
    while (before(x) && girl.at(x, row)[3] < 128) x += step;
    for (; before(x) && luma(girl.at(x, row)) < kDarkLine; x += step) cut.lineWidth += 1.0 / kScale;
    for (x += step; before(x); x += step) {
        cut.darkest = std::min(cut.darkest, luma(girl.at(x, row)));
        cut.lightest = std::max(cut.lightest, luma(girl.at(x, row)));
    }
    return cut;
}

// The girl's arms, legs and neck are her face's skin: outlined as thinly and shaded as much.
TEST(AssetPack, TheDressupGirlsBodyHasHerFacesSkin) {
    auto girl = readPng(pack("2x/dressup_character.png"));
    ASSERT_TRUE(girl);
    // The face is shaded toward its jaw and lit at its forehead.
    const SkinCut jaw = cutAcross(*girl, 785, 326, 378), forehead = cutAcross(*girl, 838, 326, 378);
    const SkinCut face{forehead.lineWidth, jaw.darkest, forehead.lightest};
    std::printf("face: line %.1f pt, skin %d..%d\n", face.lineWidth, face.darkest, face.lightest);
    ASSERT_GT(face.lineWidth, 0);
    struct Part {
        const char* name;
        double y, outside, middle;
    };
    const Part parts[] = {{"right forearm", 580, 480, 449},
                          {"left forearm", 580, 278, 309},
                          {"left thigh", 350, 320, 351},
                          {"right shin", 250, 452, 409},
                          {"neck", 760, 362, 379}};
    for (const Part& p : parts) {
        const SkinCut cut = cutAcross(*girl, p.y, p.outside, p.middle);
        std::printf("%s: line %.1f pt, skin %d..%d\n", p.name, cut.lineWidth, cut.darkest,
                    cut.lightest);
        EXPECT_NEAR(cut.lineWidth, face.lineWidth, 0.75) << p.name;
        EXPECT_NEAR(cut.darkest, face.darkest, 8) << p.name;
        EXPECT_NEAR(cut.lightest, face.lightest, 8) << p.name;
    }
}

// The opaque part of a picture of the dress-up girl's 440 x 920 frame, centred on (384, 461).
Rect inBodyFrame(const std::string& picture) {
    auto img = readPng(pack(picture));
    return img ? opaqueBounds(*img, 384, 461) : Rect{0, 0, 0, 0};
}

// She is a young girl: her head, from the chin of the face drawn at 0.24 (makeup y 300 shows at
// 792.12 + (300 - 407) * 0.24 = 766.4) to the top of her hair, is a fifth of her height
// from her soles; and her clothes are outlined as finely as she is.
TEST(AssetPack, TheDressupGirlHasAChildsProportionsAndFineClothes) {
    const Rect body = inBodyFrame("dressup_character.png");
    auto hair = readPng(pack("use_Dressup_hair_1.png"));
    ASSERT_TRUE(hair);
    const double hairTop = opaqueBounds(*hair, 379, 819).maxY, chin = 766.4;
    const double share = (hairTop - chin) / (hairTop - body.minY);
    std::printf("head %.0f of %.0f points, %.3f\n", hairTop - chin, hairTop - body.minY, share);
    EXPECT_NEAR(share, 1.0 / 5, 0.01);
    // The clothes' outline against her skin's, both measured at 2x across a side.
    auto girl = readPng(pack("2x/dressup_character.png"));
    ASSERT_TRUE(girl);
    const double skinLine = cutAcross(*girl, 838, 326, 378).lineWidth;
    struct Cut {
        const char* picture;
        double y, outside, middle;
    };
    const Cut cuts[] = {{"2x/use_Top_3.png", 640, 440, 379},
                        {"2x/use_Skirt_6.png", 560, 470, 379},
                        {"2x/use_dress_4.png", 560, 480, 379}};
    for (const Cut& c : cuts) {
        auto img = readPng(pack(c.picture));
        ASSERT_TRUE(img) << c.picture;
        const double line = cutAcross(*img, c.y, c.outside, c.middle).lineWidth;
        std::printf("%s: outline %.1f pt, skin %.1f pt\n", c.picture, line, skinLine);
        EXPECT_NEAR(line, skinLine, 0.75) << c.picture;
    }
}

// A side-panel garment shows whole in its tile: along the edges of the box it is drawn in (tile
// points (9, 8) to (107, 88), the tile at 0.92 in the lower middle of its 116 x 104 frame), every
// pixel is still the tile's cream, as it is beside the box's corner on the same row or column.
TEST(AssetPack, SidePanelGarmentsShowWhole) {
    const auto px = [](double tileX) { return int(2 * (116 * 0.04 + 0.92 * tileX)); };
    const auto py = [](double tileY) { return int(2 * (104 - 96 * 0.92 + 0.92 * tileY)); };
    const auto apart = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        int most = 0;
        for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(a[c] - b[c]));
        return most;
    };
    for (const char* kind : {"Top", "Skirt", "dress", "soacks", "shoes"})
        for (int n = 1; n <= 6; ++n) {
            const std::string name =
                "2x/sidepanel_" + std::string(kind) + "_" + std::to_string(n) + ".png";
            auto img = readPng(pack(name));
            ASSERT_TRUE(img) << name;
            int worst = 0;
            for (double edgeY : {8.6, 87.4}) {
                const std::array<int, 4> cream = img->at(px(20), py(edgeY));
                for (int x = px(30); x <= px(86); ++x)
                    worst = std::max(worst, apart(img->at(x, py(edgeY)), cream));
            }
            for (auto [edgeX, besideX] : {std::pair{9.6, 8.0}, std::pair{106.4, 108.0}})
                for (int y = py(28); y <= py(68); ++y)
                    worst = std::max(worst, apart(img->at(px(edgeX), y), img->at(px(besideX), y)));
            EXPECT_LE(worst, 24) << name << " runs over the edge of its box";
        }
}

// The scarf's seven tassels hang below its body (which ends 494 points down its 420 x 556 frame)
// in plain yarn: across any row of the fringe they show one colour, whatever the pattern.
TEST(AssetPack, TheScarfsFringeIsPlainYarn) {
    int checked = 0;
    for (const std::string& name : vn::assets::listedNames(".png")) {
        if (name.rfind("Pattern_2_", 0) != 0 && name.rfind("UseKnitting_2_", 0) != 0) continue;
        auto scarf = readPng(pack(name));
        ASSERT_TRUE(scarf) << name;
        int spread = 0, worstRow = 0;
        for (int y = 500; y <= 538; y += 2) {
            std::array<int, 4> lowest = scarf->at(135, y), highest = lowest;
            for (int tassel = 1; tassel < 7; ++tassel) {
                const std::array<int, 4> p = scarf->at(135 + 24 * tassel, y);
                for (int c = 0; c < 4; ++c) {
                    lowest[c] = std::min(lowest[c], p[c]);
                    highest[c] = std::max(highest[c], p[c]);
                }
            }
            for (int c = 0; c < 4; ++c)
                if (highest[c] - lowest[c] > spread) {
                    spread = highest[c] - lowest[c];
                    worstRow = y;
                }
        }
        EXPECT_LE(spread, 6) << name << ": the tassels differ by " << spread << " in row "
                             << worstRow;
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

// The knitted piece is revealed from the bottom of its picture as it moves down, so its newest row
// always lies at design y 860, below the hands. At the hands' resting places each needle's tip
// reaches that row inside every piece, even the narrow scarf, half-way through the knitting.
TEST(AssetPack, TheKnittingNeedlesMeetThePiecesTopRow) {
    constexpr double kTopRow = 860, kPieceX = 345, kPieceScale = 0.9;
    struct Hand {
        const char* picture;
        double x, y;
    };
    const Hand hands[] = {{"leftHand.png", 187, 741}, {"rightHand.png", 552, 747}};
    for (int thing = 1; thing <= 3; ++thing) {
        char name[64];
        std::snprintf(name, sizeof name, "UseKnitting_%d_1_1.png", thing);
        auto piece = readPng(pack(name));
        ASSERT_TRUE(piece) << name;
        const int row = piece->height * 48 / 100;
        double left = 1e9, right = -1e9;
        for (int x = 0; x < piece->width; ++x)
            if (piece->at(x, row)[3] > 64) {
                const double at = kPieceX + (x - piece->width / 2.0) * kPieceScale;
                left = std::min(left, at);
                right = std::max(right, at);
            }
        ASSERT_LT(left, right) << name;
        for (const Hand& hand : hands) {
            auto img = readPng(pack(hand.picture));
            ASSERT_TRUE(img) << hand.picture;
            int onTheRow = 0;
            for (int y = 0; y < img->height; ++y) {
                const double dy = hand.y + img->height / 2.0 - y;
                if (std::abs(dy - kTopRow) > 4) continue;
                for (int x = 0; x < img->width; ++x) {
                    const double dx = hand.x - img->width / 2.0 + x;
                    onTheRow += img->at(x, y)[3] > 64 && dx > left + 10 && dx < right - 10;
                }
            }
            EXPECT_GT(onTheRow, 0) << hand.picture << " does not reach the top row of " << name
                                   << " (x " << left << " to " << right << ")";
        }
    }
}

// The knitted pieces are shown centred on whole points: with even sides they land on whole pixels
// at one pixel a point and are copied, not filtered across half a pixel, in every frame that
// redraws them.
TEST(AssetPack, TheKnittedPiecesHaveEvenSides) {
    int checked = 0;
    for (const std::string& name : vn::assets::listedNames(".png")) {
        if (name.rfind("Pattern_", 0) != 0 && name.rfind("UseKnitting_", 0) != 0) continue;
        auto piece = readPng(pack(name));
        ASSERT_TRUE(piece) << name;
        EXPECT_EQ(piece->width % 2, 0) << name << " is " << piece->width << " wide";
        EXPECT_EQ(piece->height % 2, 0) << name << " is " << piece->height << " high";
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

// The bead border's corners meet as its sides do: along the line through the beads' middles, 22
// points in from each edge of the card's 470 x 600 frame, every bead shows the same width of fill
// between its outlines, the corner beads too (two beads piled on a corner show slivers).
TEST(AssetPack, TheBeadBordersCornersMeetAsItsSidesDo) {
    auto beads = readPng(pack("2x/Use_Border_1.png"));
    ASSERT_TRUE(beads);
    constexpr int kScale = 2, kDarkOutline = 150, kInset = 22 * kScale;
    const auto fills = [&](int x0, int y0, int dx, int dy, int steps) {
        std::vector<int> lengths;
        int run = 0;
        bool seenOutline = false;
        for (int i = 0; i < steps; ++i) {
            const std::array<int, 4> p = beads->at(x0 + dx * i, y0 + dy * i);
            if (p[3] > 128 && luma(p) < kDarkOutline) {
                if (seenOutline && run > 0) lengths.push_back(run);
                seenOutline = true;
                run = 0;
            } else {
                ++run;
            }
        }
        return lengths;
    };
    const std::pair<const char*, std::vector<int>> sides[] = {
        {"top", fills(0, kInset, 1, 0, beads->width)},
        {"bottom", fills(0, beads->height - 1 - kInset, 1, 0, beads->width)},
        {"left", fills(kInset, 0, 0, 1, beads->height)},
        {"right", fills(beads->width - 1 - kInset, 0, 0, 1, beads->height)}};
    for (const auto& [side, lengths] : sides) {
        ASSERT_GE(lengths.size(), 10u) << side;
        const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
        EXPECT_LE(*longest - *shortest, 4 * kScale)
            << side << ": beads show " << *shortest / kScale << " to " << *longest / kScale
            << " points of fill";
    }
}

// A literal name from the sources is known when it is a listed name or pattern, or one of a
// pattern's numbers filled in ("use_lips_0.png", "Pattern_%d_2.png").
bool listed(const std::string& literal) {
    for (const Entry& e : list()) {
        std::string expr;
        for (char c : e.pattern)
            expr += std::string(std::strchr(".^$|()[]{}*+?\\", c) ? "\\" : "") + c;
        expr = std::regex_replace(expr, std::regex("%d"), "(%d|-?[0-9]+)");
        std::smatch m;
        if (!std::regex_match(literal, m, std::regex(expr))) continue;
        bool inRange = true;
        for (std::size_t g = 1; g < m.size(); ++g)
            if (m[g] != "%d" && g - 1 < e.ranges.size()) {
                int v = std::stoi(m[g]);
                inRange = inRange && v >= e.ranges[g - 1].first && v <= e.ranges[g - 1].second;
            }
        if (inRange) return true;
    }
    return false;
}

TEST(AssetPack, EveryNameInTheGameSourcesIsListed) {
    const std::regex literal(
        R"re("([A-Za-z0-9_ %/-]*[A-Za-z0-9_%][A-Za-z0-9_ %/-]*\.(png|plist|mp3|ttf))")re");
    std::set<std::string> unlisted;
    int files = 0;
    for (const char* area : {"app", "scenes", "engine", "platform"}) {
        fs::path root = fs::path(VN_SOURCE_ROOT) / area;
        if (!fs::exists(root)) continue;
        for (const auto& f : fs::recursive_directory_iterator(root)) {
            auto ext = f.path().extension();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            ++files;
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                if (!listed((*it)[1]))
                    unlisted.insert((*it)[1].str() + " (" +
                                    fs::relative(f.path(), VN_SOURCE_ROOT).string() + ")");
        }
    }
    EXPECT_GT(files, 0);
    for (const std::string& name : unlisted)
        ADD_FAILURE() << "not in assets/asset-list.txt: " << name;
}

TEST(AssetPack, NameMatchingFillsInNumbersWithinTheirRanges) {
    struct Case {
        const char* literal;
        bool known;
    };
    const Case cases[] = {
        {"LevelButton_%d.png", true},  {"LevelButton_5.png", true},
        {"LevelButton_6.png", false},  {"UseKnitting_%d_%d_1.png", true},
        {"Pattern_%d_2.png", true},    {"Pattern_%d_4.png", false},
        {"Indication Hand.png", true}, {"screenshot%d.png", true},
        {"nothing.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.literal), c.known) << c.literal;
}

}  // namespace
