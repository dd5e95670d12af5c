#pragma once
// Floating-point numbers as text, the same whichever standard library the engine is built with:
// the shortest text that reads back as the same value, written in the form std::to_chars gives it
// (plain or scientific, whichever is shorter; "0.3", "1e-05", "inf"), and the reading of such text
// with std::from_chars's rules. Not every library has the floating-point std::to_chars and
// std::from_chars, and node dumps and traces must be byte for byte the same everywhere.
#include <charconv>
#include <string>

namespace eng {

// As std::to_chars(first, last, value): {end, errc()} or {last, errc::value_too_large}.
std::to_chars_result writeShortest(char* first, char* last, float value);
std::to_chars_result writeShortest(char* first, char* last, double value);

std::string shortestText(float value);

// As std::from_chars(first, last, value) in its general format: a leading '-' but no '+' or
// space; digits with an optional point and exponent, or inf, infinity, nan. A value too large or
// too small for the type is errc::result_out_of_range and leaves `value` as it was.
std::from_chars_result readNumber(const char* first, const char* last, float& value);
std::from_chars_result readNumber(const char* first, const char* last, double& value);

}  // namespace eng
