/*
 * Splits dotted versions into integers and compares those, so "3.10" ranks above "3.9", which a
 * text comparison would reverse.
 */
#include "resources/ClientVersion.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Leaves out untouched when it returns false.
bool readPiece(const std::string& piece, int& out) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    std::size_t digits = i;
    if (digits < piece.size() && (piece[digits] == '+' || piece[digits] == '-')) ++digits;
    // strtol returns 0 for text without digits, which would otherwise pass for a real component.
    if (digits >= piece.size() || !std::isdigit(static_cast<unsigned char>(piece[digits]))) return false;
    // strtol sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    const long value = std::strtol(piece.c_str() + i, nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::vector<int> splitVersion(const std::string& version) {
    std::vector<int> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = version.find('.', begin);
        const std::string piece =
            version.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        int value = 0;
        // A dropped piece leaves no gap: "3.x.9" gives {3, 9}.
        if (!piece.empty() && readPiece(piece, value)) parts.push_back(value);
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return parts;
}

bool isVersionAtLeast(const std::string& a, const std::string& b) {
    const std::vector<int> left = splitVersion(a);
    const std::vector<int> right = splitVersion(b);
    const std::size_t n = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (left[i] > right[i]) return true;
        if (left[i] < right[i]) return false;
    }
    // Extra components do not count: "3.8" against "3.8.9" compares two pairs and returns true.
    return true;
}
