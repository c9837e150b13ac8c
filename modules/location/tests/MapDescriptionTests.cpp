// The description reader: block splitting, the substring key search with its quirks, quoting,
// trimming and the decimal number reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/location/MapDescription.h"

namespace {

// Both overloads run over the same text: one cuts the block off the front of the string, the other
// leaves the string alone and moves a position. The closing brace is dropped and the opening one
// kept, so the second brace of "{a}}" ends an empty block.
TEST(MapDescription, BlocksEndAtEachClosingBrace) {
    struct Row {
        std::string text;
        std::vector<std::string> blocks;
    };
    const Row rows[] = {
        {"{type: bot}{type: swf}", {"{type: bot", "{type: swf"}},
        {"type: swf, x: 1", {"type: swf, x: 1"}},
        {"{a}\n{b}", {"{a", "\n{b"}},
        {"{a}}", {"{a", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string rest = row.text;
        std::vector<std::string> blocks;
        while (!rest.empty()) blocks.push_back(MapDescription::nextBlock(rest));
        EXPECT_EQ(blocks, row.blocks);
        std::vector<std::string> walked;
        // Like the loop above, this ends because each call moves past something, even when the
        // block it returns is empty.
        for (std::size_t pos = 0; pos < row.text.size();)
            walked.push_back(MapDescription::nextBlock(row.text, pos));
        EXPECT_EQ(walked, row.blocks);
    }
}

TEST(MapDescription, KeysAreFoundByTheirFirstOccurrence) {
    struct Row {
        std::string block, key, text;
        int number;
    };
    // A comma, a closing brace or a line break ends a value, except that a complete "[(...)]"
    // keeps its commas and loses its brackets. A missing key gives an empty text and the number 0.
    const Row rows[] = {
        {"{type: swf, src: 14, x: 120, y: 340}", "type:", "swf", 0},
        {"{type: swf, src: 14, x: 120, y: 340}", "src:", "14", 14},
        {"{type: swf, src: 14, x: 120, y: 340}", "x:", "120", 120},
        {"{type: swf, src: 14, x: 120, y: 340}", "y:", "340", 340},
        {"{type:  swf }", "type:", "swf", 0},
        {"{type: SWF}", "type:", "SWF", 0},
        {"title: [(one, two)]", "title:", "one, two", 0},
        {"label: [(a, b", "label:", "[(a", 0},  // no ")]": the collected value stands
        // The tail of "index:" is the first "x:" of the block.
        {"index: 5, x: 7", "x:", "5", 5},
        {"maxX: 5, x: 7", "x:", "7", 7},            // keys are case-sensitive
        {"title: max: 3, max: 4", "max:", "3", 3},  // inside an earlier value
        // The respawn keys have no colon: their value starts with it.
        {"minRespawnTime: 10", "minRespawnTime", ": 10", 0},
        {"x:  12abc", "x:", "12abc", 12},
        {"x: -4", "x:", "-4", -4},
        {"x: abc", "x:", "abc", 0},
        {"y: 1", "x:", "", 0},
        {"x:\n5", "x:", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block + " / " + row.key);
        EXPECT_EQ(MapDescription::text(row.block, row.key), row.text);
        EXPECT_EQ(MapDescription::intValue(row.block, row.key), row.number);
    }
    // value() returns the raw piece; the trimming seen in the rows is done by text().
    EXPECT_EQ(MapDescription::value("{type:  swf }", "type:"), "  swf ");
}

TEST(MapDescription, NumbersAndFlags) {
    // Reading stops at the first character that cannot continue a decimal number and keeps what
    // came before: "3e" gives 3, and "0x10" gives the 0 before the x.
    EXPECT_DOUBLE_EQ(MapDescription::toReal(" 1.5x"), 1.5);
    EXPECT_DOUBLE_EQ(MapDescription::toReal("-.25"), -0.25);
    EXPECT_DOUBLE_EQ(MapDescription::toReal("2e2"), 200.0);
    EXPECT_DOUBLE_EQ(MapDescription::toReal("0x10"), 0.0);
    EXPECT_DOUBLE_EQ(MapDescription::toReal("inf"), 0.0);
    EXPECT_DOUBLE_EQ(MapDescription::toReal("3e"), 3.0);
    // A number too large for an int is clamped to the largest 32-bit value instead of wrapping.
    EXPECT_EQ(MapDescription::toInt("99999999999"), 2147483647);
    EXPECT_TRUE(MapDescription::flag("underBots: 1", "underBots:"));
    // A flag is not a non-zero test: 2 reads as false, and so does a missing key.
    EXPECT_FALSE(MapDescription::flag("underBots: 2", "underBots:"));
    EXPECT_FALSE(MapDescription::flag("", "underBots:"));
}

}  // namespace
