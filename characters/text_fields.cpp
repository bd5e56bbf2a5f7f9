#include "characters/text_fields.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <system_error>

#include "kit/data_file.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}   // namespace

std::vector<std::string> splitString(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(delimiter, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // An empty delimiter is found at every position, so this still ends after the last one.
        start = found + 1;
        if (start > text.size()) return pieces;
    }
}

bool readTextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool readDataText(const std::string& path, std::string& text) {
    return fk_ReadDataFile(path.c_str(), fk_TextFileMaxBytes, text) == fk_DataFile::Ready;
}

bool readTextFile(const std::string& path, std::vector<std::string>& lines) {
    // Read whole and cut in place: one pass over the bytes instead of a stream call per line.
    std::string text;
    if (!readDataText(path, text)) return false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return true;
}

TextInput::TextInput(const std::string& text) : std::istream(static_cast<std::streambuf*>(this)) {
    char* begin = const_cast<char*>(text.data());   // only ever read
    setg(begin, begin, begin + text.size());
}

std::string_view textWindow(std::string_view text, std::size_t first, std::size_t count) {
    if (first >= text.size()) return {};
    return text.substr(first, count);
}

double readReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // The longest prefix that forms a number: digits, an optional point and digits, then an
    // exponent only when a digit follows its letter and sign.
    const std::size_t begin = i;
    std::size_t integerDigits = 0, leadingZeros = 0, fractionZeros = 0;
    bool significant = false, fractionSignificant = false;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0') significant = true;
        if (significant) ++integerDigits;
        else ++leadingZeros;
        ++i;
    }
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            if (text[i] != '0') fractionSignificant = true;
            if (!fractionSignificant) ++fractionZeros;
            ++fractionDigits;
            ++i;
        }
    }
    if (integerDigits + leadingZeros + fractionDigits == 0) return 0.0;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponentNegative = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (exponentNegative) exponent = -exponent;
            i = j;
        }
    }

    double value = 0.0;
    const std::from_chars_result result =
        std::from_chars(text.data() + begin, text.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the decimal magnitude of the leading digit says
        // which (10^magnitude <= |value| < 10^(magnitude + 1)).
        const long magnitude = integerDigits > 0 ? static_cast<long>(integerDigits) - 1 + exponent
                                                 : -static_cast<long>(fractionZeros) - 1 + exponent;
        value = magnitude > 0 ? DBL_MAX : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int readInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Saturates far beyond the range of int, so any run of digits is read without overflow.
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (value < 10000000000LL) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
