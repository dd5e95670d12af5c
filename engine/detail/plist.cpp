// The property-list reader over pugixml: the root dictionary's scalars, numbers parsed strictly.
#include "engine/detail/plist.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/number_text.h"

namespace eng::plist {
namespace {

// Parses the whole text as a number; NaN when it is not one (so bad values reach the caller's
// range checks instead of turning silently into 0).
double parseNumber(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = readNumber(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12px" stops at the p and gives NaN, as does text
    // that was only spaces.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        return std::numeric_limits<double>::quiet_NaN();
    // The text is not empty here and its spaces and plus are gone, so its first character tells
    // the sign of the infinity.
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    return value;
}

// An element with any other name keeps the defaults: kind Other, number 0 and no text.
Value readValue(const pugi::xml_node& node) {
    Value value;
    const std::string_view name = node.name();
    if (name == "real" || name == "integer") {
        value.kind = Value::Kind::Number;
        value.text = node.child_value();
        value.number = parseNumber(value.text);
    } else if (name == "string") {
        value.kind = Value::Kind::String;
        value.text = node.child_value();
        value.number = parseNumber(value.text);
    } else if (name == "true" || name == "false") {
        value.kind = Value::Kind::Bool;
        value.number = name == "true" ? 1 : 0;
    }
    return value;
}

}  // namespace

std::optional<Dict> parseDict(const std::vector<std::uint8_t>& bytes, std::string& why) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        why = std::string("not XML (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    // In pugixml a child of a null node is null too, so this one test catches a missing plist as
    // well as a missing dict.
    if (!root) {
        why = "not a property list with a dictionary at its root";
        return std::nullopt;
    }
    Dict dict;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings paired only by order, so a key's value is the next element
        // after it, past any text between.
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A key with no value is left out: in key a, key b, real 2, only b is stored, as 2.
        if (!value || std::string_view(value.name()) == "key") continue;
        // A repeated key keeps its last value. The strings are copied, so the dictionary outlives
        // the document.
        dict.insert_or_assign(key.child_value(), readValue(value));
    }
    return dict;
}

}  // namespace eng::plist
