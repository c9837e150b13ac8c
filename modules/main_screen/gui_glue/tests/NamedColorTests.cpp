#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "data/NameKeyedRecords.h"
#include "gui/NamedColors.h"
#include "world/World.h"

namespace {

using cocos2d::ccColor3B;

bool same(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

ClientColor colourRecord(const char* text) {
    core::Amf source;
    source["code"].setString("x");
    source["color"].setString(text);
    return ClientColor(source);
}

// The overrides are applied once per process, so the whole story is one test; it starts from the
// built-ins and leaves them to the cases after it.
TEST(NamedColorTest, BuiltInsFirstThenTheClientColorsOnce) {
    World::getInstance()->setClientColors(AmfMap<ClientColor>());
    Gui::resetNamedColors();
    EXPECT_TRUE(same(Gui::getNamedColor("standart"), ccColor3B{73, 51, 26}));
    EXPECT_TRUE(same(Gui::getNamedColor("title"), ccColor3B{79, 50, 30}));
    EXPECT_TRUE(same(Gui::getNamedColor("textTutorial"), ccColor3B{255, 255, 255}));
    const ccColor3B* white = &Gui::getNamedColor("no such colour");
    for (const char* name : {"Standart", "", "serverOnly", "no such colour"}) {
        EXPECT_EQ(&Gui::getNamedColor(name), white) << name;
        EXPECT_TRUE(same(Gui::getNamedColor(name), ccColor3B{255, 255, 255})) << name;
    }

    AmfMap<ClientColor> table;
    table["standart"].m_fields[ClientColor::kColor] = HtmlColor(0x102030);
    table["serverOnly"] = colourRecord("#0A0B0C");
    table["noColour"] = ClientColor();
    World::getInstance()->setClientColors(std::move(table));
    EXPECT_TRUE(same(Gui::getNamedColor("standart"), ccColor3B{16, 32, 48}));
    EXPECT_TRUE(same(Gui::getNamedColor("serverOnly"), ccColor3B{10, 11, 12}));
    EXPECT_TRUE(same(Gui::getNamedColor("noColour"), ccColor3B{0, 0, 0}));
    EXPECT_TRUE(same(Gui::getNamedColor("link"), ccColor3B{27, 69, 93}));
    EXPECT_TRUE(same(Gui::getNamedColor("Standart"), ccColor3B{255, 255, 255}));

    AmfMap<ClientColor> later;
    later["standart"] = colourRecord("FFFFFF");
    World::getInstance()->setClientColors(std::move(later));
    EXPECT_TRUE(same(Gui::getNamedColor("standart"), ccColor3B{16, 32, 48}));
    World::getInstance()->setClientColors(AmfMap<ClientColor>());

    // A reset brings the built-ins back, in the same places; names only a table had are unknown.
    const ccColor3B* standart = &Gui::getNamedColor("standart");
    Gui::resetNamedColors();
    EXPECT_EQ(&Gui::getNamedColor("standart"), standart);
    EXPECT_TRUE(same(Gui::getNamedColor("standart"), ccColor3B{73, 51, 26}));
    EXPECT_TRUE(same(Gui::getNamedColor("serverOnly"), ccColor3B{255, 255, 255}));
}

// A text colour made to read on its face: kept when it reads, else moved in its own hue toward
// black on a light face or white on a dark one, up to the ratio asked for.
TEST(NamedColorTest, ReadableOnKeepsAReadableColourAndMovesAnotherInItsHue) {
    struct Case {
        const char* name;
        ccColor3B colour, face;
        double ratio;
        bool kept, darker;
    };
    const ccColor3B cream{236, 222, 186}, darkPanel{70, 55, 40};
    for (const Case& c : {Case{"standart on cream", {73, 51, 26}, cream, 4.8, true, false},
                          Case{"pure red on cream", {255, 0, 0}, cream, 4.8, false, true},
                          Case{"title on a dark panel", {79, 50, 30}, darkPanel, 6.0, false, false},
                          Case{"yellow on cream, asked for black's contrast", {255, 255, 0}, cream, 30.0, false, true}}) {
        SCOPED_TRACE(c.name);
        const ccColor3B out = Gui::readableOn(c.colour, c.face, c.ratio);
        if (c.kept) {
            EXPECT_TRUE(same(out, c.colour));
            continue;
        }
        EXPECT_FALSE(same(out, c.colour));
        if (c.darker) {
            EXPECT_LE(out.r, c.colour.r);
            EXPECT_LE(out.g, c.colour.g);
            EXPECT_LE(out.b, c.colour.b);
        } else {
            EXPECT_GE(out.r, c.colour.r);
            EXPECT_GE(out.g, c.colour.g);
            EXPECT_GE(out.b, c.colour.b);
        }
        // What reads is kept as it is.
        EXPECT_TRUE(same(Gui::readableOn(out, c.face, c.ratio), out) || c.ratio > 21.0);
    }
    // A ratio no colour reaches ends at black on a light face.
    EXPECT_TRUE(same(Gui::readableOn(ccColor3B{255, 255, 0}, cream, 30.0), ccColor3B{0, 0, 0}));
    // The hue stays: a darkened red has no green or blue.
    const ccColor3B red = Gui::readableOn(ccColor3B{255, 0, 0}, cream);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    EXPECT_GT(red.r, 100);
}

}  // namespace
