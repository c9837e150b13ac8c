#pragma once
// A colour field of static-data records: one 0xRRGGBB value (red in bits 16-23, green in
// bits 8-15, blue in bits 0-7); 0 by default.

#include <cstdint>

struct HtmlColor {
    std::uint32_t value = 0;

    HtmlColor() = default;
    explicit HtmlColor(std::uint32_t rgb) : value(rgb) {}
};

inline bool operator==(const HtmlColor& a, const HtmlColor& b) {
    return a.value == b.value;
}
inline bool operator!=(const HtmlColor& a, const HtmlColor& b) {
    return a.value != b.value;
}
