/*
 * Cuts a description text into blocks and reads a key's value out of a block as text, integer,
 * real or flag. The typed readers go through value, so an absent key ends up as 0, 0.0 or false; a
 * caller that must tell absence from zero has to test the text first.
 */
#include "modules/location/MapDescription.h"

#include <climits>
#include <cstdlib>

#include "core/utils/Format.h"

namespace MapDescription {

std::string nextBlock(std::string& rest) {
    const std::size_t end = rest.find('}');
    if (end == std::string::npos) {
        std::string block;
        // The swap leaves rest empty, which tells the caller that nothing follows.
        block.swap(rest);
        return block;
    }
    std::string block = rest.substr(0, end);
    rest.erase(0, end + 1);
    return block;
}

std::string nextBlock(const std::string& text, std::size_t& pos) {
    if (pos >= text.size()) {
        pos = text.size();
        return std::string();
    }
    const std::size_t end = text.find('}', pos);
    if (end == std::string::npos) {
        std::string block = text.substr(pos);
        pos = text.size();
        return block;
    }
    std::string block = text.substr(pos, end - pos);
    // For "a}b}" the first call gives "a" with pos 2, the second "b" with pos 4, the text's size,
    // so no empty block follows the last "}".
    pos = end + 1;
    return block;
}

std::string value(const std::string& block, const std::string& key) {
    return getCommandLineValue(block, key, kSeparators);
}

std::string text(const std::string& block, const std::string& key) {
    std::string v = value(block, key);
    return Utils::trim(v);
}

int toInt(const std::string& value) {
    const long n = std::strtol(value.c_str(), nullptr, 10);
    // Where long is wider than int, the cast alone could change the value, so it is clamped first.
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

double toReal(const std::string& value) {
    // Decimal only: a hexadecimal or "inf"/"nan" text reads up to where the decimal form ends.
    const char* s = value.c_str();
    const char* p = s;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        number += *p++;
        digits = true;
    }
    if (*p == '.') {
        number += *p++;
        while (*p >= '0' && *p <= '9') {
            number += *p++;
            digits = true;
        }
    }
    // A lone sign or "." counts as no number.
    if (!digits) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // The exponent is built aside and joined only when it has a digit: "2e+" reads as 2,
        // "1.5e2x" as 150.
        std::string exponent(1, *p);
        const char* q = p + 1;
        if (*q == '+' || *q == '-') exponent += *q++;
        if (*q >= '0' && *q <= '9') {
            while (*q >= '0' && *q <= '9') exponent += *q++;
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

int intValue(const std::string& block, const std::string& key) {
    return toInt(value(block, key));
}

double realValue(const std::string& block, const std::string& key) {
    return toReal(value(block, key));
}

bool flag(const std::string& block, const std::string& key) {
    return intValue(block, key) == 1;
}

}  // namespace MapDescription
