#pragma once
// Plain geometry values of the engine: points, sizes and rectangles, copied by value.

namespace cocos2d {

struct CCPoint {
    float x = 0.f;
    float y = 0.f;

    CCPoint() = default;
    CCPoint(float x_, float y_) : x(x_), y(y_) {}

    /// Exact float comparison; a NaN component makes points unequal.
    bool equals(const CCPoint& other) const { return x == other.x && y == other.y; }
};

struct CCSize {
    float width = 0.f;
    float height = 0.f;

    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}

    bool equals(const CCSize& other) const { return width == other.width && height == other.height; }
};

struct CCRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    CCRect() = default;
    CCRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    void setZero() { x = y = width = height = 0.f; }

    bool equals(const CCRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }

    /// Both edges are inside; not normalised (a negative extent contains nothing); NaN gives false.
    bool containsPoint(const CCPoint& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }

    float getMinX() const { return x; }
    float getMaxX() const { return x + width; }
    float getMinY() const { return y; }
    float getMaxY() const { return y + height; }
};

inline const CCPoint kZeroPoint(0.f, 0.f);
inline const CCSize kZeroSize(0.f, 0.f);
inline const CCRect kZeroRect(0.f, 0.f, 0.f, 0.f);

}  // namespace cocos2d
