#pragma once
// 2D affine transform: maps (x, y) to (a x + c y + tx, b x + d y + ty). Pure functions.

#include <cstddef>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCMatrix4.h"

namespace cocos2d {

struct CCAffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
};

CCAffineTransform makeAffine(float a, float b, float c, float d, float tx, float ty);
inline CCAffineTransform identityAffine() {
    return CCAffineTransform();
}

CCPoint applyAffineToPoint(const CCPoint& point, const CCAffineTransform& t);
CCSize applyAffineToSize(const CCSize& size, const CCAffineTransform& t);
/// Bounding box of the four mapped corners.
CCRect applyAffineToRect(const CCRect& rect, const CCAffineTransform& t);
/// Smallest rectangle holding the points (the zero rectangle for none).
CCRect boundingRect(const CCPoint* points, std::size_t count);

/// Translation applied in the transform's own frame.
CCAffineTransform translateAffine(const CCAffineTransform& t, float u, float v);
CCAffineTransform rotateAffine(const CCAffineTransform& t, float angleRadians);
CCAffineTransform scaleAffine(const CCAffineTransform& t, float sx, float sy);
/// t1 followed by t2.
CCAffineTransform concatAffine(const CCAffineTransform& t1, const CCAffineTransform& t2);
/// Inverse; a singular transform gives infinities (no check).
CCAffineTransform invertAffine(const CCAffineTransform& t);
/// Column-major 4 x 4 GL matrix.
CCMatrix4 affineToGL(const CCAffineTransform& t);

}  // namespace cocos2d
