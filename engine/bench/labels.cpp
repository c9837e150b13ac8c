// Bitmap-font label costs without a display: reading a .fnt description, wrapping a paragraph
// at a width and placing its glyphs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/labels/BMFontTextLayout.h"
#include "engine/labels/CCBMFontConfiguration.h"

using namespace cocos2d;

namespace {

// Latin and Cyrillic glyphs of varied advances, with a kerning pair for every tenth pair.
std::string fontDescription() {
    std::string s =
        "info face=\"Bench\" size=16 padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=18 base=14 scaleW=512 scaleH=512 pages=1\n"
        "page id=0 file=\"bench.png\"\n";
    // Advances run from 6 to 10 units, so line widths depend on the letters. The x position stays
    // below 500, which keeps each 8 unit wide glyph inside the 512 wide page.
    auto glyph = [&](int code) {
        s += "char id=" + std::to_string(code) + " x=" + std::to_string(code % 500) +
             " y=4 width=8 height=12 xoffset=1 yoffset=2 xadvance=" + std::to_string(6 + code % 5) +
             " page=0\n";
    };
    for (int c = 32; c < 127; ++c) glyph(c);
    for (int c = 0x410; c < 0x450; ++c) glyph(c);
    // Steps of 3 give 22 first letters and 11 second ones, 242 kerning lines in all.
    for (int a = 0x410; a < 0x450; a += 3)
        for (int b = 0x430; b < 0x450; b += 3)
            s += "kerning first=" + std::to_string(a) + " second=" + std::to_string(b) + " amount=-1\n";
    return s;
}

std::u16string paragraph() {
    const std::u16string words[] = {u"Добро", u"пожаловать", u"в",      u"Quillmoor,", u"путник!",
                                    u"Твой",  u"путь",       u"лежит",  u"через",      u"северные",
                                    u"топи",  u"и",          u"старый", u"каменный",   u"мост."};
    std::u16string text;
    // The 15 words are used four times over, joined by single spaces with none at either end.
    for (int i = 0; i < 60; ++i) {
        if (!text.empty()) text += u' ';
        text += words[i % 15];
    }
    return text;
}

void BM_FontParse(benchmark::State& state) {
    const std::string description = fontDescription();
    for (auto _ : state) {
        // A new configuration for each pass makes every parse start from empty tables; its
        // construction and destruction are timed too.
        CCBMFontConfiguration config;
        config.parse(description, "fonts/bench.fnt");
        benchmark::DoNotOptimize(config.getGlyphs().size());
    }
}
BENCHMARK(BM_FontParse);

// The font is parsed and the text built before the loop, so the timing covers wrapping and placing
// alone. Wrapping uses the same width of 300 that the layout was given.
void BM_WrapAndLayout(benchmark::State& state) {
    auto config = std::make_shared<CCBMFontConfiguration>();
    config->parse(fontDescription(), "fonts/bench.fnt");
    BMFontTextLayout layout(config);
    layout.setWidth(300.f);
    layout.setAlignment(1);
    const std::u16string text = paragraph();
    for (auto _ : state) {
        const std::u16string wrapped = layout.wrapText(text, 300, false);
        CCSize size;
        benchmark::DoNotOptimize(layout.layoutGlyphs(wrapped, size));
    }
    // Items are UTF-16 units of the unwrapped text; its letters all lie in the basic plane, so one
    // unit is one character.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WrapAndLayout);

}  // namespace

BENCHMARK_MAIN();
