// The shortest digits come from printf's correctly rounded "%.*e" at one digit more each time,
// stopping at the first that reads back as the value. At that length the nearest decimal can miss
// where a neighbour one unit away on the other side of the value still reads back (the gap to the
// next lower power of two is half the upper one): that neighbour is tried as well.
#include "engine/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

template <class T>
struct Limits;
template <>
struct Limits<float> {
    static constexpr int kMaxDigits = 9;
    // A type wide enough to compare a decimal near the value with the value itself.
    using Wide = double;
    static float read(const char* text, char** end) { return std::strtof(text, end); }
};
template <>
struct Limits<double> {
    static constexpr int kMaxDigits = 17;
    using Wide = long double;
    static double read(const char* text, char** end) { return std::strtod(text, end); }
};

// digits[0].digits[1..] times ten to the exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

std::string scientific(const Decimal& d) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

template <class T>
bool readsBack(const Decimal& d, T value) {
    return Limits<T>::read(scientific(d).c_str(), nullptr) == value;
}

// The decimal of the same length one unit lower or higher in its last digit.
Decimal neighbour(Decimal d, bool higher) {
    std::string& s = d.digits;
    if (higher) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            s[0] = '1';
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
    } else if (s[0] == '1' && s.find_first_not_of('0', 1) == std::string::npos) {
        s.assign(s.size(), '9');
        --d.exponent;
    } else {
        std::size_t i = s.size();
        while (s[i - 1] == '0') s[--i] = '9';
        --s[i - 1];
    }
    return d;
}

// The shortest decimal that reads back as `value` (finite, above zero), nearest to it of those.
template <class T>
Decimal shortestDecimal(T value) {
    using Wide = typename Limits<T>::Wide;
    char text[64];
    Decimal d;
    for (int length = 1;; ++length) {
        std::snprintf(text, sizeof text, "%.*e", length - 1, double(value));
        const char* e = std::strchr(text, 'e');
        d.digits.assign(1, text[0]);
        if (length > 1) d.digits.append(text + 2, std::size_t(e - (text + 2)));
        d.exponent = std::atoi(e + 1);
        if (length >= Limits<T>::kMaxDigits || readsBack(d, value)) break;
        const bool above = std::strtold(text, nullptr) > Wide(value);
        Decimal other = neighbour(d, !above);
        if (readsBack(other, value)) {
            d = std::move(other);
            break;
        }
    }
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 1 : last + 1);
    return d;
}

// The plain form. A whole number longer than its shortest digits is written exactly, as printf
// writes it, rather than padded with zeros.
template <class T>
std::string plain(const Decimal& d, T value) {
    const int count = int(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(std::size_t(-d.exponent - 1), '0') + d.digits;
    if (count <= d.exponent + 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(value));
        return whole;
    }
    const auto integerDigits = std::size_t(d.exponent) + 1;
    return d.digits.substr(0, integerDigits) + "." + d.digits.substr(integerDigits);
}

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal d = shortestDecimal(std::fabs(value));
    std::string fixed = plain(d, std::fabs(value));
    std::string exponential = scientific(d);
    return sign + (fixed.size() <= exponential.size() ? fixed : exponential);
}

template <class T>
std::to_chars_result write(char* first, char* last, T value) {
    const std::string text = shortest(value);
    if (std::size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

bool startsWithWord(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (std::size_t(last - first) < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((first[i] | 0x20) != word[i]) return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the number that starts at `first` ends, by std::from_chars's general format; `first` when
// none starts there. `special` tells whether it is inf or nan.
const char* numberEnd(const char* first, const char* last, bool& special) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    special = true;
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last &&
                   (isDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z')))
                ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    special = false;
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    if (!any) return first;
    if (p != last && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponentDigits = q;
        while (q != last && isDigit(*q)) ++q;
        if (q != exponentDigits) p = q;
    }
    return p;
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    bool special = false;
    const char* end = numberEnd(first, last, special);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    const T result = Limits<T>::read(text.c_str(), nullptr);
    if (!special && errno == ERANGE && (std::isinf(result) || result == 0))
        return {end, std::errc::result_out_of_range};
    value = result;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result writeShortest(char* first, char* last, float value) {
    return write(first, last, value);
}

std::to_chars_result writeShortest(char* first, char* last, double value) {
    return write(first, last, value);
}

std::string shortestText(float value) { return shortest(value); }

std::from_chars_result readNumber(const char* first, const char* last, float& value) {
    return read(first, last, value);
}

std::from_chars_result readNumber(const char* first, const char* last, double& value) {
    return read(first, last, value);
}

}  // namespace eng
