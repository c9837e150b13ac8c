// The colour field kind: a text (or a number's decimal text) read as hexadecimal 0xRRGGBB.
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/FieldReaders.h"
#include "records/HtmlColor.h"

namespace qm::test {
namespace {

// The text must be six hexadecimal digits, with an optional "#" or "0x" in front; other text gives
// colour 0. A number goes through its decimal text, so 123456 becomes 0x123456, while 255 has only
// three digits and gives 0.
TEST(ColorField, ParsesTheMembersText) {
    struct Case {
        core::Amf member;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {core::Amf("#FF8800"), 0xFF8800},
        {core::Amf("ff8800"), 0xFF8800},
        {core::Amf("0xFF8800"), 0xFF8800},
        {core::Amf("#FFF"), 0},
        {core::Amf("orange"), 0},
        {core::Amf(123456), 0x123456},
        {core::Amf(255), 0},
    };
    for (const Case& c : cases) {
        core::Amf element(core::AmfKind::Array);
        element["color"] = c.member;
        PropertyBag bag;
        records::readColor(bag, element, 4, "color");
        EXPECT_EQ(bag.get<HtmlColor>(4), HtmlColor(c.rgb)) << c.member.toString();
    }

    core::Amf absent(core::AmfKind::Array);
    // A null member stores no field, so the bag stays empty.
    absent["color"] = core::Amf(core::AmfKind::Null);
    PropertyBag bag;
    records::readColor(bag, absent, 4, "color");
    EXPECT_TRUE(bag.empty());
}

}  // namespace
}  // namespace qm::test
