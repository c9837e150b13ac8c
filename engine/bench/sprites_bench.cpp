// Update and draw of 2,000 sprites from one atlas, batched (one batch node, one draw call) and
// unbatched (2,000 standalone sprites under one node). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kFrames = 16;  // 4 x 4 frames of 32 x 32 in a 128 x 128 atlas

// Filled in main before the benchmarks run and released there before the window goes; a global
// left to itself would outlive the GL context.
std::shared_ptr<CCTexture2D> g_atlas;

// Paints each 32 x 32 cell in its own opaque colour. Pixel (40, 70) lies in column 1 of row 2, so
// its frame is 9, with red 144 and green 111. Returns null when the image or the texture refuses
// the data.
std::shared_ptr<CCTexture2D> makeAtlas() {
    std::vector<unsigned char> pixels(128 * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            unsigned char* p = &pixels[static_cast<std::size_t>((y * 128 + x) * 4)];
            const int frame = (y / 32) * 4 + x / 32;
            p[0] = static_cast<unsigned char>(frame * 16);
            p[1] = static_cast<unsigned char>(255 - frame * 16);
            p[2] = 128;
            p[3] = 255;
        }
    auto image = std::make_shared<CCImage>();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::RawRGBA, 128, 128,
                                  8))
        return nullptr;
    auto texture = std::make_shared<CCTexture2D>();
    if (!texture->initWithImage(image)) return nullptr;
    return texture;
}

// Describes the cells in the dictionary form that the frame cache reads as format 2. The "rotated"
// and "offset" entries are left out. Texts are wrapped in std::string because boost::any matches
// the exact type: a bare literal would be stored as a character pointer.
void addFrames(const std::shared_ptr<CCTexture2D>& texture) {
    auto frames = std::make_shared<EventParams>();
    for (int i = 0; i < kFrames; ++i) {
        auto f = std::make_shared<EventParams>();
        char rect[64];
        // Frame 6 is column 2 of row 1 and gives {{64,32},{32,32}}.
        std::snprintf(rect, sizeof(rect), "{{%d,%d},{32,32}}", (i % 4) * 32, (i / 4) * 32);
        (*f)["frame"] = std::string(rect);
        (*f)["sourceSize"] = std::string("{32,32}");
        (*frames)["f" + std::to_string(i) + ".png"] = f;
    }
    auto meta = std::make_shared<EventParams>();
    (*meta)["format"] = std::string("2");
    auto description = std::make_shared<EventParams>();
    (*description)["frames"] = frames;
    (*description)["metadata"] = meta;
    CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
}

std::shared_ptr<CCSpriteFrame> frameOf(int i) {
    return CCSpriteFrameCache::getInstance()->getSpriteFrame("f" + std::to_string(i % kFrames) + ".png");
}

// Spreads the sprites without random numbers, so both benchmarks draw the same picture. Sprite 30
// lands at (1110 % 1024, 1590 % 768) = (86, 54). The pairs repeat only after 3072 sprites, so no
// two of the 2,000 share a place.
CCPoint placeOf(int i) {
    return CCPoint(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
}

void BM_SpritesBatched(benchmark::State& state) {
    auto batch = CCSpriteBatchNode::createWithTexture(g_atlas, kSprites);
    std::vector<std::shared_ptr<CCSprite>> sprites;
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = CCSprite::createWithBatchNode(batch, frameOf(i)->getRect());
        sprite->setPosition(placeOf(i));
        batch->appendSprite(sprite, -1);
        sprites.push_back(sprite);
    }
    // The count is not reset between runs, so the start value is subtracted below to leave this
    // run's draws only.
    const auto drawsBefore = CCTextureAtlas::getDrawCallCount();
    float angle = 0.f;
    for (auto _ : state) {
        angle += 1.f;
        // Batched sprites are not the batch node's children: their owner updates them.
        for (auto& sprite : sprites) {
            // The new angle must be set before updateTransform, or the batch would draw the
            // previous frame's rotation.
            sprite->setRotation(angle);
            sprite->updateTransform();
        }
        glClear(GL_COLOR_BUFFER_BIT);
        batch->visit();
        // Waits until GL has finished the frame, so that its drawing is timed in this pass instead
        // of spilling into a later one.
        glFinish();
    }
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(CCTextureAtlas::getDrawCallCount() - drawsBefore) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// Draws the same sprites at the same places as the batched benchmark, but as children of a plain
// node, so updating and visiting the root reaches them all and no loop calls updateTransform.
void BM_SpritesUnbatched(benchmark::State& state) {
    auto root = CCNode::create();
    std::vector<std::shared_ptr<CCSprite>> sprites;
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = CCSprite::createWithSpriteFrame(frameOf(i));
        sprite->setPosition(placeOf(i));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    float angle = 0.f;
    for (auto _ : state) {
        angle += 1.f;
        for (auto& sprite : sprites) sprite->setRotation(angle);
        root->updateTree(1.f / 60.f);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        glFinish();
    }
    // This figure is the sprite count itself, taken as one draw per sprite, and not a measured
    // difference as in the batched benchmark.
    state.counters["draw_calls_per_frame"] = benchmark::Counter(kSprites);
    state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_SpritesBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesUnbatched)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The window comes first because creating the atlas texture needs its GL context. Being a
    // local of main, it is also destroyed after the cleanup at the end.
    qm::bench::BenchGLWindow window("sprites bench", kWidth, kHeight);
    if (!window.ok()) return 1;

    g_atlas = makeAtlas();
    if (!g_atlas) return 1;
    addFrames(g_atlas);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The cached frames hold shared pointers to the atlas, so resetting g_atlas alone would keep
    // the texture alive. Both references are dropped while the GL context still exists.
    CCSpriteFrameCache::purge();
    g_atlas.reset();
    return 0;
}
