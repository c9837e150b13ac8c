#pragma once
// Textures for the sprite tests: flat-colour RGBA pictures uploaded to GL, and a texture stand-in
// that only reports a size and the premultiplied flag.

#include <memory>
#include <vector>

#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace qm::test {

struct Rgba {
    unsigned char r, g, b, a;
};

/// A width x height picture filled with `fill`, with rectangles painted in texture pixels
/// (x, y from the top-left corner).
struct Paint {
    int x, y, w, h;
    Rgba colour;
};

inline std::shared_ptr<cocos2d::CCTexture2D> makeTexture(int width, int height, Rgba fill,
                                                         const std::vector<Paint>& paints = {}) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    auto put = [&](int x, int y, Rgba c) {
        unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(x, y, fill);
    for (const Paint& p : paints)
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) put(x, y, p.colour);
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), cocos2d::CCImage::RawRGBA,
                                  width, height, 8))
        return nullptr;
    auto texture = std::make_shared<cocos2d::CCTexture2D>();
    if (!texture->initWithImage(image)) return nullptr;
    texture->setAliasTexParameters();
    return texture;
}

class FakeTexture : public cocos2d::CCTexture2D {
public:
    FakeTexture(unsigned int w, unsigned int h, bool premultiplied = false)
        : m_w(w), m_h(h), m_pm(premultiplied) {}
    unsigned int getPixelsWide() const override { return m_w; }
    unsigned int getPixelsHigh() const override { return m_h; }
    bool hasPremultipliedAlpha() const override { return m_pm; }

private:
    unsigned int m_w, m_h;
    bool m_pm;
};

}  // namespace qm::test
