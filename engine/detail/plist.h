// A reader for XML property lists (the format Particle Designer saves), used by the particle
// loader. Only the root dictionary is read: numbers (<real>, <integer>), strings and booleans are
// kept with their values; any other value (a nested container, data, a date) is kept as Other.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng::plist {

struct Value {
    enum class Kind { Number, String, Bool, Other };
    Kind kind = Kind::Other;
    double number = 0;  // Number, Bool (0 or 1), String (NaN unless the text is a number)
    std::string text;   // String, and the element's text for Number
};

using Dict = std::map<std::string, Value, std::less<>>;

// The root dictionary, or nullopt with `why` set when the bytes are not XML or not a property list
// whose root is a dictionary.
[[nodiscard]] std::optional<Dict> parseDict(const std::vector<std::uint8_t>& bytes,
                                            std::string& why);

}  // namespace eng::plist
