// One frame (update and draw) of 50 labels and 200 sprites of the GUI toolkit, and 1,000 setText
// calls with a changing 40-character text on a bitmap label; and the layout of a 1024 x 768
// nine-slice tileset of 40-pixel pieces (its quad count is printed as a counter). Needs a display: run under
// xvfb-run -a -s "-screen 0 1600x900x24" with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/bench/BenchGLWindow.h"
#include "core/events/EventParams.h"
#include "core/names/FontPaths.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/Tileset.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

// Filled in main once the window exists; the sprites of the frame benchmark all share it.
std::shared_ptr<CCTexture2D> g_picture;

// A 16 x 16 picture, left half red, right half blue.
std::shared_ptr<CCTexture2D> makePicture() {
    // The vector starts zeroed, so the green bytes, which the loop never writes, stay 0.
    std::vector<unsigned char> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // i counts bytes, so i / 4 is the pixel and % 16 its column: byte 36 is pixel 9, column 9,
        // and falls in the blue half.
        const bool left = (i / 4) % 16 < 8;
        pixels[i] = left ? 255 : 0;
        pixels[i + 2] = left ? 0 : 255;
        pixels[i + 3] = 255;
    }
    auto image = std::make_shared<CCImage>();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::RawRGBA, 16, 16))
        return nullptr;
    auto texture = std::make_shared<CCTexture2D>();
    return texture->initWithImage(image) ? texture : nullptr;
}

void BM_FrameOfLabelsAndSprites(benchmark::State& state) {
    auto root = GUIFrame::create(kWidth, kHeight);
    for (int i = 0; i < 50; ++i) {
        auto label =
            GUILabel::create("Золото " + std::to_string(i * 137), Gui::getNormalFontPath(), 0, 0, false);
        // The remainders wrap the positions back into the window: label 12 lands at 1164 % 1120 =
        // 44 and 732 % 720 = 12.
        label->setPosition((i * 97) % kWidth, (i * 61) % kHeight, 0x24);
        root->addChild(label);
    }
    for (int i = 0; i < 200; ++i) {
        auto sprite = GUISprite::create(g_picture);
        sprite->setPosition((i * 37) % kWidth, (i * 53) % kHeight, 0x24);
        root->addChild(sprite);
    }
    // The tree is built before this loop, so its construction stays out of the measured time.
    for (auto _ : state) {
        root->updateTree(1.f / 60.f);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit();
        // GL may merely queue the commands; waiting for them to finish puts the drawing itself
        // into the measured time.
        glFinish();
    }
}
BENCHMARK(BM_FrameOfLabelsAndSprites)->Unit(benchmark::kMillisecond);

void BM_SetTextBitmap(benchmark::State& state) {
    auto label = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false, false, 0.f);
    const std::string base = "Щит героя северных гор, мечи и копья: ";  // 38 characters
    for (auto _ : state) {
        // 10 + i % 90 stays within 10 to 99, so the text keeps its 40 characters, and each call
        // differs from the one before: i = 89 gives 99, i = 90 gives 10.
        for (int i = 0; i < 1000; ++i) label->setText(base + std::to_string(10 + i % 90));
        benchmark::DoNotOptimize(label->getWidth());
    }
}
BENCHMARK(BM_SetTextBitmap)->Unit(benchmark::kMillisecond);

// Enters the picture as the GUI atlas with nine 40 x 40 pieces "bench_BL.png" ... "bench_TR.png"
// (all the same picture, scaled up).
bool loadBenchAtlas() {
    auto image = std::make_shared<CCImage>();
    std::vector<unsigned char> pixels(40 * 40 * 4, 200);
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::RawRGBA, 40, 40))
        return false;
    // Entered under the key by which Tileset looks for its atlas, so this has to happen before
    // Tileset::create.
    auto texture = CCTextureCache::getInstance()->addUIImage(image, Tileset::atlasPath());
    if (!texture) return false;
    auto frames = std::make_shared<EventParams>();
    // These suffixes complete the names that Tileset::create builds from the prefix "bench_".
    for (const char* piece : {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"}) {
        auto frame = std::make_shared<EventParams>();
        (*frame)["frame"] = std::string("{{0,0},{40,40}}");
        (*frame)["offset"] = std::string("{0,0}");
        (*frame)["rotated"] = std::string("0");
        (*frame)["sourceSize"] = std::string("{40,40}");
        (*frames)[std::string("bench_") + piece + ".png"] = CCSpriteFrameCache::Dictionary(frame);
    }
    auto metadata = std::make_shared<EventParams>();
    (*metadata)["format"] = std::string("2");
    auto description = std::make_shared<EventParams>();
    (*description)["metadata"] = CCSpriteFrameCache::Dictionary(metadata);
    (*description)["frames"] = CCSpriteFrameCache::Dictionary(frames);
    CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    return true;
}

void BM_TilesetRebuild(benchmark::State& state) {
    auto tileset = Tileset::create(0, "bench_", 8);
    if (!tileset) {
        state.SkipWithError("no atlas");
        return;
    }
    tileset->setScale(1.f);
    // Already rebuilds once, so the loop measures repeated layouts of a batch that has been filled
    // before. Pieces of 40 pixels are over the stretching limit of 8 and get tiled.
    tileset->setContentSize(CCSize(1024.f, 768.f));
    for (auto _ : state) {
        tileset->rebuild();
        benchmark::DoNotOptimize(tileset->getQuadCount());
    }
    state.counters["quads"] = static_cast<double>(tileset->getQuadCount());
}
BENCHMARK(BM_TilesetRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LC_ALL", "ru_RU.UTF-8", 1);  // bitmap fonts
    // Comes before any texture is made, because textures need a GL context.
    qm::bench::BenchGLWindow window("labels bench", kWidth, kHeight);
    if (!window.ok()) return 1;
    g_picture = makePicture();
    if (!g_picture || !loadBenchAtlas()) return 1;

    // Takes the benchmark flags out of the command line; the picture and atlas are ready by now,
    // so no benchmark pays for loading them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Released while the window is still alive; left to static destruction, the texture would go
    // after it.
    g_picture.reset();
    return 0;
}
