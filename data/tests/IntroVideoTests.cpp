/*
 * Checks which members of an element reach an IntroVideo's field bag, and how the bag's colour and
 * int-map getters treat absent, present and wrongly typed fields.
 */
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "records/HtmlColor.h"
#include "data/IntroVideo.h"
#include "records/AmfContainers.h"

using core::Amf;
using core::AmfKind;

TEST(IntroVideo, ReadsTitleAndDesktopVideo) {
    Amf element(AmfKind::Array);
    element["title"] = Amf("Пролог");
    element["videoDesktop"] = Amf("video/intro_01.ogv");
    element["videoMobile"] = Amf("ignored");
    IntroVideo video(element);
    EXPECT_EQ(video.m_fields.getString(IntroVideo::kTitle), "Пролог");
    EXPECT_EQ(video.m_fields.getString(IntroVideo::kVideoDesktop), "video/intro_01.ogv");
    // The third member, "videoMobile", has no field, so it adds nothing to the count.
    EXPECT_EQ(video.m_fields.size(), 2u);

    // A null member leaves its field absent rather than storing an empty string.
    Amf bare(AmfKind::Array);
    bare["videoDesktop"] = Amf(AmfKind::Null);
    EXPECT_TRUE(IntroVideo(bare).m_fields.empty());
}

TEST(PropertyBagHigherTypes, ColourAndIntMapGetters) {
    PropertyBag bag;
    // Absent indexes give defaults instead of throwing, which can only be tested before they are
    // filled below.
    EXPECT_EQ(bag.getColor(0).value, 0u);
    EXPECT_TRUE(bag.getIntMap(1).empty());

    bag[0] = HtmlColor(0xFFAA00);
    Amf counts(AmfKind::Array);
    counts["gold"] = Amf(5);
    // The numeric string is converted and comes back as the int 7.
    counts["silver"] = Amf("7");
    PropertyBag::readIntMap(
        bag,
        [&] {
            Amf element(AmfKind::Array);
            element["counts"] = counts;
            return element;
        }(),
        1, "counts");

    EXPECT_EQ(bag.getColor(0), HtmlColor(0xFFAA00));
    const AmfMap<int>& map = bag.getIntMap(1);
    EXPECT_EQ(map.at("gold"), 5);
    EXPECT_EQ(map.at("silver"), 7);
    // Each index now holds the other getter's type: a present field of the wrong type throws,
    // unlike an absent one.
    EXPECT_THROW(bag.getColor(1), boost::bad_any_cast);
    EXPECT_THROW(bag.getIntMap(0), boost::bad_any_cast);
}
