/*
 * Builds, combines and applies 2D transforms of the form x' = a*x + c*y + tx, y' = b*x + d*y + ty.
 * The translate, rotate and scale functions put their step in front, so a point passes through the
 * new step first and through t afterwards. Each function returns a new value and leaves its
 * arguments alone.
 */
#include "engine/base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

CCAffineTransform makeAffine(float a, float b, float c, float d, float tx, float ty) {
    CCAffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

CCPoint applyAffineToPoint(const CCPoint& p, const CCAffineTransform& t) {
    const double x = static_cast<double>(t.a) * p.x + static_cast<double>(t.c) * p.y + t.tx;
    const double y = static_cast<double>(t.b) * p.x + static_cast<double>(t.d) * p.y + t.ty;
    return CCPoint(static_cast<float>(x), static_cast<float>(y));
}

// Leaves out tx and ty, as a size has no position. Mirroring gives negative results: a = -1 turns
// width 10 into -10.
CCSize applyAffineToSize(const CCSize& s, const CCAffineTransform& t) {
    const double w = static_cast<double>(t.a) * s.width + static_cast<double>(t.c) * s.height;
    const double h = static_cast<double>(t.b) * s.width + static_cast<double>(t.d) * s.height;
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

// Rotation can make any corner the outermost, so all four are mapped. A quarter turn (a 0, b 1, c
// -1, d 0) takes a 10 by 20 rectangle at the origin to x -20..0, y 0..10.
CCRect applyAffineToRect(const CCRect& r, const CCAffineTransform& t) {
    const CCPoint p[4] = {
        applyAffineToPoint(CCPoint(r.getMinX(), r.getMinY()), t),
        applyAffineToPoint(CCPoint(r.getMaxX(), r.getMinY()), t),
        applyAffineToPoint(CCPoint(r.getMinX(), r.getMaxY()), t),
        applyAffineToPoint(CCPoint(r.getMaxX(), r.getMaxY()), t),
    };
    return boundingRect(p, 4);
}

CCRect boundingRect(const CCPoint* points, std::size_t count) {
    if (count == 0) return CCRect();
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

// The offset passes through t: under a scale of 2, u = 5 moves tx by 10.
CCAffineTransform translateAffine(const CCAffineTransform& t, float u, float v) {
    return makeAffine(t.a, t.b, t.c, t.d, t.a * u + t.c * v + t.tx, t.b * u + t.d * v + t.ty);
}

// The angle is in radians.
CCAffineTransform rotateAffine(const CCAffineTransform& t, float angle) {
    const float s = std::sin(angle);
    const float k = std::cos(angle);
    return makeAffine(t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s, t.d * k - t.b * s, t.tx, t.ty);
}

CCAffineTransform scaleAffine(const CCAffineTransform& t, float sx, float sy) {
    return makeAffine(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

// Applies t1 first, then t2. Scaling by 2 and then moving by 5 gives tx 5; the reverse order gives
// 10.
CCAffineTransform concatAffine(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    return makeAffine(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                      t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                      t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

// Requires a determinant other than zero, so neither scale may be 0.
CCAffineTransform invertAffine(const CCAffineTransform& t) {
    const float q = 1.f / (t.a * t.d - t.b * t.c);
    return makeAffine(t.d * q, -t.b * q, -t.c * q, t.a * q, (t.c * t.ty - t.d * t.tx) * q,
                      (t.b * t.tx - t.a * t.ty) * q);
}

// Column-major order, which puts the translation at 12 and 13; z passes through unchanged.
CCMatrix4 affineToGL(const CCAffineTransform& t) {
    CCMatrix4 m;
    for (float& v : m.m) v = 0.f;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    m.m[10] = 1.f;
    m.m[15] = 1.f;
    return m;
}

}  // namespace cocos2d
