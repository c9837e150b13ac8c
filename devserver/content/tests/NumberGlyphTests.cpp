// The fight's floating numbers in the GUI atlas: every sign and digit of every colour and size is
// a glyph with ink, nothing of it cut off by its frame, the digits of a set differ from each
// other and stand on one line, and a sign's middle is its ink.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/AtlasFrames.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

const std::string kNums = "static/data/gui/fight/nums/";

/// The numbers' frames of the GUI atlas, drawn as the generator draws them.
struct DrawnNumbers {
    std::map<std::string, dc::AtlasFrame> frames;
    dc::AtlasImage atlas;
    std::map<std::string, dc::PlacedFrame> placed;
};

const DrawnNumbers& drawnNumbers() {
    static const DrawnNumbers drawn = [] {
        DrawnNumbers d;
        std::vector<dc::AtlasFrame> list;
        for (const dc::AtlasFrame& f : dc::guiAtlasFrames())
            if (f.name.rfind(kNums, 0) == 0) {
                list.push_back(f);
                d.frames.emplace(f.name, f);
            }
        d.atlas = dc::drawAtlas(list);
        for (const dc::PlacedFrame& p : d.atlas.frames) d.placed.emplace(p.name, p);
        return d;
    }();
    return drawn;
}

/// A frame's pixels (RGBA, top row first).
struct Cell {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Cell cellOf(const std::string& name) {
    const DrawnNumbers& d = drawnNumbers();
    const auto found = d.placed.find(name);
    if (found == d.placed.end()) return {};
    const dc::PlacedFrame& p = found->second;
    Cell c{p.width, p.height, std::vector<unsigned char>(static_cast<std::size_t>(p.width) * p.height * 4)};
    for (int y = 0; y < p.height; ++y)
        std::copy_n(&d.atlas.rgba[(static_cast<std::size_t>(p.y + y) * d.atlas.width + p.x) * 4],
                    static_cast<std::size_t>(p.width) * 4, &c.rgba[static_cast<std::size_t>(y) * p.width * 4]);
    return c;
}

/// Full-coverage pixels in the ink colour.
bool isInk(const unsigned char* px, dc::AtlasColour ink) {
    return px[3] == 255 && px[0] == ink.r && px[1] == ink.g && px[2] == ink.b;
}

struct Set {
    const char* prefix;
    int height, digitWidth, signWidth;
};
const Set kSets[] = {{"", dc::kNumberHeight, dc::kNumberDigitWidth, dc::kNumberSignWidth},
                     {"s_", dc::kSmallNumberHeight, dc::kSmallNumberDigitWidth, dc::kSmallNumberSignWidth}};
const char* const kColours[] = {"w", "g", "r", "c", "y"};
const char* const kGlyphs[] = {"plus", "minus", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

TEST(NumberGlyphs, EverySignAndDigitIsAGlyphWithInkInsideItsFrame) {
    for (const Set& set : kSets)
        for (const char* colour : kColours)
            for (const char* glyph : kGlyphs) {
                const std::string name = kNums + set.prefix + colour + glyph + ".png";
                SCOPED_TRACE(name);
                const auto frame = drawnNumbers().frames.find(name);
                ASSERT_NE(frame, drawnNumbers().frames.end());
                const dc::AtlasFrame& f = frame->second;
                EXPECT_FALSE(f.glyph.empty());
                const bool sign = glyph[1] != '\0';
                EXPECT_EQ(f.width, sign ? set.signWidth : set.digitWidth);
                EXPECT_EQ(f.height, set.height);
                const Cell c = cellOf(name);
                ASSERT_EQ(c.width, f.width);
                int ink = 0, outline = 0;
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x) {
                        const unsigned char* px = c.at(x, y);
                        ink += isInk(px, f.ink);
                        outline += px[3] == 255 && px[0] == f.outline.r && px[1] == f.outline.g && px[2] == f.outline.b;
                        // The glyph and its outline stay off the frame's rim: nothing is cut off.
                        if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1)
                            EXPECT_EQ(px[3], 0) << "at " << x << "," << y;
                    }
                EXPECT_GE(ink, c.width * c.height / 16) << "ink pixels";
                EXPECT_GT(outline, 0);
                // Most of the frame is clear: a glyph, not a panel.
                int clear = 0;
                for (int i = 0; i < c.width * c.height; ++i) clear += c.rgba[static_cast<std::size_t>(i) * 4 + 3] == 0;
                EXPECT_GE(clear, c.width * c.height / 3);
                // The sea fight's notice reads its sign's colour in the middle of the sprite.
                if (sign) EXPECT_TRUE(isInk(c.at(c.width / 2, c.height / 2), f.ink));
            }
}

TEST(NumberGlyphs, TheDigitsOfASetDifferAndStandOnOneLine) {
    for (const Set& set : kSets)
        for (const char* colour : kColours) {
            SCOPED_TRACE(std::string(set.prefix) + colour);
            std::vector<Cell> cells;
            for (const char* glyph : kGlyphs) cells.push_back(cellOf(kNums + set.prefix + colour + glyph + ".png"));
            // Every two glyphs of the set differ in a good number of pixels' coverage.
            for (std::size_t a = 0; a < cells.size(); ++a)
                for (std::size_t b = a + 1; b < cells.size(); ++b) {
                    if (cells[a].width != cells[b].width) continue;  // a sign and a digit
                    int differing = 0;
                    for (std::size_t i = 3; i < cells[a].rgba.size(); i += 4)
                        differing += std::abs(cells[a].rgba[i] - cells[b].rgba[i]) > 128;
                    EXPECT_GE(differing, 5) << kGlyphs[a] << " and " << kGlyphs[b];
                }
            int differingSigns = 0;
            for (std::size_t i = 3; i < cells[0].rgba.size(); i += 4)
                differingSigns += std::abs(cells[0].rgba[i] - cells[1].rgba[i]) > 128;
            EXPECT_GE(differingSigns, 6) << "plus and minus";
            // The flat-bottomed digits' lowest inked row is the same: one baseline.
            auto lowest = [](const Cell& c) {
                for (int y = c.height - 1; y >= 0; --y)
                    for (int x = 0; x < c.width; ++x)
                        if (c.at(x, y)[3] == 255) return y;
                return -1;
            };
            const int baseline = lowest(cells[2 + 1]);
            EXPECT_GT(baseline, set.height / 2);
            for (int digit : {2, 4, 7}) EXPECT_EQ(lowest(cells[2 + digit]), baseline) << digit;
        }
}

}  // namespace
}  // namespace qm::test
