/*
 * Defines byte and float colour values with their constructors, conversions and comparisons, all
 * held by value with no shared state. Byte channels run 0 to 255, and the float conversions map
 * that range onto 0 to 1, so 51 becomes 0.2.
 */
#pragma once
// Plain engine colour structs (cocos2d). Aggregates: ccColor3B{r, g, b} works, as do the
// helpers ccc3 / ccc4 / ccc4f and the conversions below.

namespace cocos2d {

struct ccColor3B {
    unsigned char r = 0, g = 0, b = 0;
};

struct ccColor4B {
    unsigned char r = 0, g = 0, b = 0, a = 0;
};

struct ccColor4F {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
};

inline ccColor3B ccc3(unsigned char r, unsigned char g, unsigned char b) {
    return ccColor3B{r, g, b};
}
inline ccColor4B ccc4(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return ccColor4B{r, g, b, a};
}
inline ccColor4F ccc4f(float r, float g, float b, float a) {
    return ccColor4F{r, g, b, a};
}

/// Bytes divided by 255.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) {
    // A three-byte colour carries no alpha, so the result is fully opaque.
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}
inline ccColor4F ccc4FFromccc4B(ccColor4B c) {
    return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
// Alpha is not part of the source colour; left out, it is 255, which is opaque.
inline ccColor4B ccc4BFromccc3B(ccColor3B c, unsigned char a = 255) {
    return ccColor4B{c.r, c.g, c.b, a};
}

inline bool operator==(ccColor3B x, ccColor3B y) {
    return x.r == y.r && x.g == y.g && x.b == y.b;
}
inline bool operator!=(ccColor3B x, ccColor3B y) {
    return !(x == y);
}
inline bool operator==(ccColor4B x, ccColor4B y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(ccColor4B x, ccColor4B y) {
    return !(x == y);
}
// Channels are compared exactly, with no tolerance: two results that differ only by rounding are
// unequal, and a NaN channel makes a colour unequal even to itself.
inline bool operator==(const ccColor4F& x, const ccColor4F& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const ccColor4F& x, const ccColor4F& y) {
    return !(x == y);
}

// Common constants.
static const ccColor3B ccWHITE = {255, 255, 255};
static const ccColor3B ccBLACK = {0, 0, 0};
static const ccColor3B ccRED = {255, 0, 0};
static const ccColor3B ccGREEN = {0, 255, 0};
static const ccColor3B ccBLUE = {0, 0, 255};
static const ccColor3B ccYELLOW = {255, 255, 0};
static const ccColor3B ccGRAY = {166, 166, 166};

}  // namespace cocos2d
