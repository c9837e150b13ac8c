#pragma once
// 4 x 4 float matrix in GL's column-major layout: element (row r, column c) at m[4c + r].

namespace cocos2d {

struct CCMatrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static CCMatrix4 identity() { return CCMatrix4(); }

    float at(int row, int col) const { return m[4 * col + row]; }
    float& at(int row, int col) { return m[4 * col + row]; }

    /// Ordinary matrix product this x rhs. It reads the arrays directly: every drawn node takes
    /// a product, and an unoptimised build does not inline `at`.
    CCMatrix4 operator*(const CCMatrix4& rhs) const {
        CCMatrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.f;
                for (int k = 0; k < 4; ++k) s += m[4 * k + row] * rhs.m[4 * c + k];
                r.m[4 * c + row] = s;
            }
        return r;
    }
};

}  // namespace cocos2d
