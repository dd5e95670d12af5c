// The node dump. Numbers are written with at most three decimals so that float noise from the
// scale factors does not make dumps of equal scenes differ.
#include "engine/dump.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// Appends the shortest form of the value at three decimals: 1.5 is printed as "1.500" and becomes
// "1.5".
void appendNumber(std::string& out, float value) {
    // JSON has no spelling for NaN or infinity, so both are written as 0.
    if (!std::isfinite(value)) value = 0;
    // The largest float needs 39 digits, a sign, the point, three decimals and the terminator, 45
    // bytes in all.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(value));
    std::string_view text(buffer);
    while (text.back() == '0') text.remove_suffix(1);
    // The point goes only after the zeros behind it: 10.000 becomes "10." and then "10", keeping
    // the zero before the point.
    if (text.back() == '.') text.remove_suffix(1);
    // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0"; it must read the
    // same as zero.
    if (text == "-0") text = "0";
    out.append(text);
}

void appendString(std::string& out, std::string_view text) {
    out.push_back('"');
    out.append(jsonEscape(text));
    out.push_back('"');
}

// Writes one node as a JSON object and recurses into its children, keys in a fixed order so that
// dumps compare as text.
void appendNode(std::string& out, const Node& node) {
    out.append("{\"kind\":");
    appendString(out, node.kind());
    out.append(",\"picture\":");
    appendString(out, node.picture());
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
    // Whatever this adds lands inside the open object between two fields, so each extra field must
    // bring its own leading comma and leave none behind.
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

// Escapes the content only; the caller adds the quotes. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 text intact.
std::string jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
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
                // Where char is signed, byte 0xC3 is -61 and would be taken for a control
                // character without the cast.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x",
                                  unsigned(static_cast<unsigned char>(ch)));
                    out.append(buffer);
                } else {
                    out.push_back(ch);
                }
        }
    }
    return out;
}

}  // namespace eng
