// The node dump. Numbers are written with at most three decimals so that float noise from the
// scale factors does not make dumps of equal scenes differ.
#include "engine/dump.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

void appendNumber(std::string& out, float value) {
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(value)) value = 0;
    // The longest finite float needs a sign, 39 digits, the point, three decimals and the
    // terminator: 45 bytes.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(value));
    // The format always writes a point, which stops the loop before it can eat zeros of the whole
    // part: "100.000" becomes "100." and then "100", while "12.500" becomes "12.5".
    std::string_view text(buffer);
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    // A tiny negative such as -0.0001 prints as "-0.000" and is trimmed to "-0", which would
    // differ from the dump of a true zero.
    if (text == "-0") text = "0";
    out.append(text);
}

void appendString(std::string& out, std::string_view text) {
    out.push_back('"');
    out.append(jsonEscape(text));
    out.push_back('"');
}

// Appends one complete object and recurses for the children, so the call depth follows the depth
// of the tree.
void appendNode(std::string& out, const Node& node) {
    out.append("{\"kind\":");
    appendString(out, node.kind());
    out.append(",\"picture\":");
    appendString(out, node.picture());
    // Writes its own leading comma, so something must already stand in the object. The name goes
    // in unescaped and has to be plain text.
    const auto field = [&out](const char* name, float value) {
        out.append(",\"").append(name).append("\":");
        appendNumber(out, value);
    };
    field("x", node.position().x);
    field("y", node.position().y);
    field("anchorX", node.anchorPoint().x);
    field("anchorY", node.anchorPoint().y);
    field("scaleX", node.scaleX());
    field("scaleY", node.scaleY());
    field("rotation", node.rotation());
    out.append(",\"opacity\":").append(std::to_string(node.opacity()));
    out.append(",\"visible\":").append(node.isVisible() ? "true" : "false");
    out.append(",\"z\":").append(std::to_string(node.zOrder()));
    out.append(",\"flipX\":").append(node.flipX() ? "true" : "false");
    // The object is still open here. An override adds its members with a leading comma, as Label
    // does with its text, and must leave the braces balanced.
    node.appendDumpFields(out);
    const Rect box = node.worldBoundingBox();
    out.append(",\"box\":[");
    appendNumber(out, box.minX());
    out.push_back(',');
    appendNumber(out, box.minY());
    out.push_back(',');
    appendNumber(out, box.maxX());
    out.push_back(',');
    appendNumber(out, box.maxY());
    out.append("],\"children\":[");
    bool first = true;
    for (const Node* child : node.childrenInDrawOrder()) {
        if (!first) out.push_back(',');
        first = false;
        appendNode(out, *child);
    }
    out.append("]}");
}

}  // namespace

std::string dumpScene(const Scene& scene) {
    std::string out = "{\"scene\":";
    appendString(out, scene.name());
    out.append(",\"root\":");
    appendNode(out, scene);
    out.push_back('}');
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts text[i] (1 to 4), or 0 when the bytes
// there are not one: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, or a code point above U+10FFFF.
std::size_t utf8SequenceAt(std::string_view text, std::size_t i) {
    // Plain char may be signed, and the range checks below need values from 0 to 255.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Narrowed for four lead bytes: after e0 and f0 it shuts out overlong forms, after ed the
    // surrogates, and after f4 anything above U+10FFFF.
    unsigned low = 0x80, high = 0xbf;  // the range of the second byte
    // Leads c0 and c1 could only spell code points below U+0080 in two bytes, which is overlong,
    // so they fall through to 0.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Has to come before the reads below, which would otherwise run past the end of the view.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

void appendUnicodeEscape(std::string& out, unsigned char byte) {
    // The escape is always six characters, so eight bytes hold it and its terminator.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(byte));
    out.append(buffer);
}

}  // namespace

std::string jsonEscape(std::string_view text) {
    std::string out;
    // A lower bound only; escapes make the result longer than the input.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (static_cast<unsigned char>(ch) >= 0x80) {
            const std::size_t length = utf8SequenceAt(text, i);
            if (length == 0) {
                appendUnicodeEscape(out, static_cast<unsigned char>(ch));
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        // Every case below consumes exactly this one byte, so the index moves on once here.
        ++i;
        switch (ch) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20)
                    appendUnicodeEscape(out, static_cast<unsigned char>(ch));
                else
                    out.push_back(ch);
        }
    }
    return out;
}

}  // namespace eng
