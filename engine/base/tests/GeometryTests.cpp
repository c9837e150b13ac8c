/*
 * Checks the geometry values, the affine transforms and the 4 x 4 matrix with small cases whose
 * results can be worked out by hand. The geometry tests pin exact comparison, edge inclusion and
 * NaN handling. The affine tests build transforms from the identity or from six numbers, push
 * points, sizes and rectangles through them, and compare with a tolerance because rotation rounds.
 * The last two tests fix the memory layout that GL receives and the order in which a matrix
 * product applies its factors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCMatrix4.h"

using namespace cocos2d;

TEST(Geometry, RectContainsBothEdgesAndIsNotNormalised) {
    const CCRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(CCPoint(10, 10)));
    EXPECT_TRUE(r.containsPoint(CCPoint(0, 0)));
    EXPECT_TRUE(r.containsPoint(CCPoint(5, 0)));
    EXPECT_FALSE(r.containsPoint(CCPoint(10.001f, 5)));
    EXPECT_FALSE(r.containsPoint(CCPoint(-0.001f, 5)));

    // Every ordered comparison with NaN is false, so the first test in containsPoint already
    // fails.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(r.containsPoint(CCPoint(nan, 5)));

    // A negative extent contains nothing, not even its own origin's neighbours.
    const CCRect neg(10, 10, -5, -5);
    // The edges are x from 10 to 5: 7 fails the lower test (7 >= 10), and 10 passes it but fails
    // the upper one (10 <= 5).
    EXPECT_FALSE(neg.containsPoint(CCPoint(7, 7)));
    EXPECT_FALSE(neg.containsPoint(CCPoint(10, 10)));
    EXPECT_EQ(neg.getMinX(), 10.f);
    EXPECT_EQ(neg.getMaxX(), 5.f);
    EXPECT_EQ(neg.getMaxY(), 5.f);
}

TEST(Geometry, EqualityIsExactWithNaNUnequal) {
    // Negative zero compares equal to zero, so a comparison of the raw bytes could not replace ==.
    EXPECT_TRUE(CCPoint(0, -0.0f).equals(CCPoint(0, 0)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CCPoint p(nan, 1);
    // Comparing an object with itself must still be false; a shortcut on equal addresses would
    // break this.
    EXPECT_FALSE(p.equals(p));
    EXPECT_FALSE(CCPoint(1, 2).equals(CCPoint(1, 2.0001f)));

    CCRect r(1, 2, 3, 4);
    EXPECT_TRUE(r.equals(CCRect(1, 2, 3, 4)));
    EXPECT_FALSE(r.equals(CCRect(1, 2, 3, 4.5f)));
    r.setZero();
    EXPECT_TRUE(r.equals(kZeroRect));
    const CCRect nanRect(0, 0, nan, 0);
    EXPECT_FALSE(nanRect.equals(nanRect));
}

TEST(Geometry, ZeroConstantsEqualDefaults) {
    EXPECT_TRUE(kZeroPoint.equals(CCPoint()));
    EXPECT_TRUE(kZeroSize.equals(CCSize()));
    EXPECT_TRUE(kZeroRect.equals(CCRect()));
}

namespace {

void expectAffine(const CCAffineTransform& t, float a, float b, float c, float d, float tx, float ty,
                  float eps = 1e-5f) {
    EXPECT_NEAR(t.a, a, eps);
    EXPECT_NEAR(t.b, b, eps);
    EXPECT_NEAR(t.c, c, eps);
    EXPECT_NEAR(t.d, d, eps);
    EXPECT_NEAR(t.tx, tx, eps);
    EXPECT_NEAR(t.ty, ty, eps);
}

}  // namespace

TEST(Affine, RotatedRectIsTheBoundingBoxOfItsCorners) {
    // A quarter turn maps (x, y) to (-y, x). The corners (0,0), (10,0), (0,20), (10,20) land on
    // (0,0), (0,10), (-20,0), (-20,10), so the box starts at x = -20 and its sides swap.
    const CCAffineTransform rot = rotateAffine(identityAffine(), static_cast<float>(M_PI / 2));
    const CCRect r = applyAffineToRect(CCRect(0, 0, 10, 20), rot);
    EXPECT_NEAR(r.x, -20.f, 1e-4f);
    EXPECT_NEAR(r.y, 0.f, 1e-4f);
    EXPECT_NEAR(r.width, 20.f, 1e-4f);
    EXPECT_NEAR(r.height, 10.f, 1e-4f);
}

TEST(Affine, PointAndSizeMapping) {
    const CCAffineTransform t = makeAffine(2, 1, -1, 3, 5, 7);
    const CCPoint p = applyAffineToPoint(CCPoint(1, 2), t);
    EXPECT_FLOAT_EQ(p.x, 2 * 1 + -1 * 2 + 5);
    EXPECT_FLOAT_EQ(p.y, 1 * 1 + 3 * 2 + 7);
    // A size takes no translation: the width is 2 * 1 - 1 * 2 = 0, without the 5 that the point
    // above received.
    const CCSize s = applyAffineToSize(CCSize(1, 2), t);
    EXPECT_FLOAT_EQ(s.width, 0.f);
    EXPECT_FLOAT_EQ(s.height, 7.f);
}

TEST(Affine, TranslationActsInTheTransformsOwnFrame) {
    const CCAffineTransform scaled = scaleAffine(identityAffine(), 2, 3);
    expectAffine(translateAffine(scaled, 1, 1), 2, 0, 0, 3, 2, 3);
    // Rotation by 90 degrees: translating along x moves along y.
    const CCAffineTransform rot = rotateAffine(identityAffine(), static_cast<float>(M_PI / 2));
    const CCAffineTransform moved = translateAffine(rot, 1, 0);
    EXPECT_NEAR(moved.tx, 0.f, 1e-6f);
    EXPECT_NEAR(moved.ty, 1.f, 1e-6f);
}

TEST(Affine, InverseAndConcat) {
    const CCAffineTransform s = scaleAffine(identityAffine(), 2, 4);
    const CCAffineTransform inv = invertAffine(s);
    EXPECT_FLOAT_EQ(inv.a, 0.5f);
    EXPECT_FLOAT_EQ(inv.d, 0.25f);

    // The round trip adds up the rounding of several steps, hence the wider tolerance of 1e-4.
    const CCAffineTransform t =
        translateAffine(rotateAffine(scaleAffine(identityAffine(), 3, 0.5f), 0.7f), 12.f, -4.f);
    expectAffine(concatAffine(t, invertAffine(t)), 1, 0, 0, 1, 0, 0, 1e-4f);

    // t1 followed by t2: scale then translate moves the scaled point.
    const CCAffineTransform t1 = scaleAffine(identityAffine(), 2, 2);
    const CCAffineTransform t2 = makeAffine(1, 0, 0, 1, 10, 0);
    // Scaling first gives 1 * 2 + 10 = 12; the opposite order would give (1 + 10) * 2 = 22.
    const CCPoint p = applyAffineToPoint(CCPoint(1, 1), concatAffine(t1, t2));
    EXPECT_FLOAT_EQ(p.x, 12.f);
    EXPECT_FLOAT_EQ(p.y, 2.f);

    // A singular transform inverts to infinities without a check.
    const CCAffineTransform singular = invertAffine(makeAffine(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(Affine, ToGLMatrix) {
    const CCMatrix4 id = affineToGL(identityAffine());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(id.at(r, c), r == c ? 1.f : 0.f);

    const CCMatrix4 m = affineToGL(makeAffine(1, 2, 3, 4, 5, 6));
    // Each group of four is a column: (a, b), then (c, d), the untouched z axis, and the
    // translation in elements 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << i;
}

TEST(Matrix4, ProductIsColumnMajor) {
    CCMatrix4 a, b;
    a.at(0, 3) = 5;              // translation x
    b.at(0, 0) = 2;              // scale x
    const CCMatrix4 ab = a * b;  // scale first, then translate
    EXPECT_EQ(ab.at(0, 0), 2.f);
    EXPECT_EQ(ab.at(0, 3), 5.f);
    // Here the scale also multiplies the translation, 2 * 5 = 10, while in ab it stayed 5.
    const CCMatrix4 ba = b * a;  // translate first, then scale
    EXPECT_EQ(ba.at(0, 3), 10.f);
    EXPECT_EQ(ab.m[12], 5.f);
}
