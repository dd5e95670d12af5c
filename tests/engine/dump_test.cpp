// The node dump's format and JSON escaping.
#include "engine/dump.h"

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

// Builds small scenes by hand, dumps them with eng::dumpScene and compares the JSON, once as a
// whole string and once by a fragment. The whole-string case fixes key order, number format and
// child order together, so a change to the dump's layout has to be made in the expected text too.
// The escaping cases call eng::jsonEscape directly and need no engine fixture.
class DumpTest : public EngineTest {};

TEST_F(DumpTest, TheTreeIsWrittenInDrawingOrder) {
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    eng::Ref<eng::Node> front = eng::Node::create();
    front->setContentSize({10, 20});
    front->setPosition(100, 50.5f);
    front->setAnchorPoint({0.5f, 0.5f});
    front->setScale(2, 0.5f);
    front->setOpacity(254);
    front->setFlipX(true);
    eng::Ref<eng::Node> back = eng::Node::create();
    back->setVisible(false);
    back->setRotation(-45.25f);
    layer->addChild(front, 15);
    // Added second but with the lower z, so it has to come first in the children array: -1 before
    // 15.
    layer->addChild(back, -1);
    const eng::Ref<eng::Scene> scene = eng::Scene::create(layer, "Dumped");
    // A box is written as left, bottom, right, top. The front node is 10 x 20 scaled by 2 and 0.5,
    // so 20 x 10, and centred on (100, 50.5), which gives 90, 45.5, 110, 55.5. The flip does not
    // move it.
    const std::string expected =
        R"({"scene":"Dumped","root":{"kind":"Scene","picture":"","x":0,"y":0,"anchorX":0,"anchorY":0,)"
        R"("scaleX":1,"scaleY":1,"rotation":0,"opacity":255,"visible":true,"z":0,"flipX":false,)"
        R"("box":[0,0,768,1024],"children":[)"
        R"({"kind":"Layer","picture":"","x":0,"y":0,"anchorX":0,"anchorY":0,"scaleX":1,"scaleY":1,)"
        R"("rotation":0,"opacity":255,"visible":true,"z":0,"flipX":false,"box":[0,0,768,1024],"children":[)"
        R"({"kind":"Node","picture":"","x":0,"y":0,"anchorX":0,"anchorY":0,"scaleX":1,"scaleY":1,)"
        R"("rotation":-45.25,"opacity":255,"visible":false,"z":-1,"flipX":false,"box":[0,0,0,0],"children":[]},)"
        R"({"kind":"Node","picture":"","x":100,"y":50.5,"anchorX":0.5,"anchorY":0.5,"scaleX":2,"scaleY":0.5,)"
        R"("rotation":0,"opacity":254,"visible":true,"z":15,"flipX":true,"box":[90,45.5,110,55.5],"children":[]})"
        R"(]}]}})";
    EXPECT_EQ(eng::dumpScene(*scene), expected);
}

TEST_F(DumpTest, SpritesNameTheirPicture) {
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    layer->addChild(eng::Sprite::create(vn::test::solidTexture(2, 2, 0), "dot.png"));
    const std::string dump = eng::dumpScene(*eng::Scene::create(layer, "Pictures"));
    // Only the start of the sprite's object is matched, so this case does not depend on its
    // position or box.
    EXPECT_NE(dump.find(R"({"kind":"Sprite","picture":"dot.png")"), std::string::npos) << dump;
}

TEST(JsonEscape, EscapesQuotesBackslashesControlsAndBytesThatAreNotUtf8) {
    // The string with a NUL inside is given its length, 9, because a constructor taking only the
    // pointer would stop at the NUL after three characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"line\nfeed\ttab\r", "line\\nfeed\\ttab\\r"},
        {std::string("nul\0bell\x07", 9), "nul\\u0000bell\\u0007"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xe2\x9c\x8f \xf0\x9f\x8e\x80 \xef\xbf\xbf",
         "\xe2\x9c\x8f \xf0\x9f\x8e\x80 \xef\xbf\xbf"},
        // Bytes that are not UTF-8 (a Latin-1 file name, a stray or cut-short sequence, overlong
        // forms, surrogates, beyond U+10FFFF) become \u00XX each.
        {"caf\xe9.png", "caf\\u00e9.png"},
        {"\xff\xfe", "\\u00ff\\u00fe"},
        {"\x80x", "\\u0080x"},
        {"end\xc3", "end\\u00c3"},
        {"\xe2\x9c", "\\u00e2\\u009c"},
        {"\xc0\xaf", "\\u00c0\\u00af"},
        {"\xe0\x80\xaf", "\\u00e0\\u0080\\u00af"},
        {"\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},
        {"\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"},
        {"\xc3\xa9\xc3(", "\xc3\xa9\\u00c3("},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(eng::jsonEscape(in), out);
}

}  // namespace
}  // namespace vn::test
