/*
 * Checks how texts and dictionaries become sprite frames: the brace parsers for points, sizes and
 * rectangles, the exact-type lookup in parameter bags, and the frame cache. The cache tests build
 * nested dictionaries with the helpers below, load them against a texture and read frames back by
 * name or alias. The last test starts from XML instead, so the types the parser produces must be
 * those the cache reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Plist.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/GetParam.h"
#include "engine/textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

using Dict = std::shared_ptr<EventParams>;

// Values are held as boost::any, so strings are wrapped in std::string: a bare literal would be
// stored as a char pointer. The initializer_list parameter is spelled out because make_shared
// cannot deduce a braced list.
Dict dict(std::initializer_list<std::pair<const std::string, boost::any>> entries) {
    return std::make_shared<EventParams>(entries);
}

// An empty format leaves out the whole metadata dictionary, not just its value.
Dict description(const std::string& format, Dict frames) {
    auto d = dict({{"frames", frames}});
    if (!format.empty()) (*d)["metadata"] = dict({{"format", format}});
    return d;
}

void expectRect(const CCRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// Registers itself by raw pointer, so it must stay in place until its destructor removes it. Flush
// Model before reading the count.
class LogCatcher : public EventListener {
public:
    LogCatcher() { Model::getInstance()->addListener(BusEvent::kLogRecord, this); }
    ~LogCatcher() override { Model::getInstance()->removeListener(BusEvent::kLogRecord, this); }
    void onEvent(int, EventDispatcher*, const EventParams&) override { ++records; }
    int records = 0;
};

}  // namespace

TEST(BraceParsers, PointsSizesAndRectangles) {
    struct PointCase {
        const char* text;
        float x, y;
    };
    // Two numbers inside one pair of braces are needed; otherwise both values are 0, so {7,} gives
    // 0,0 and not 7,0. Text outside the braces is ignored, but a second opening brace, or a
    // closing one in front, spoils the input.
    const PointCase points[] = {
        {"{3.5, -2}", 3.5f, -2.f}, {"{3.5}", 0, 0},  {"{,2}", 0, 0},   {"3,4", 0, 0}, {"x{1,2}y", 1, 2},
        {"{1,2,3}", 0, 0},         {"}{1,2}", 0, 0}, {"{{1,2}", 0, 0}, {"{}", 0, 0},  {"{7,}", 0, 0},
        {"{ 4 , 5 }", 4, 5},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.text);
        const CCPoint p = pointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        // Sizes follow the same rules as points, so one table serves both.
        const CCSize s = sizeFromString(c.text);
        EXPECT_FLOAT_EQ(s.width, c.x);
        EXPECT_FLOAT_EQ(s.height, c.y);
    }
    EXPECT_FLOAT_EQ(pointFromString(nullptr).x, 0.f);

    expectRect(rectFromString("{{1,2},{3,4}}"), 1, 2, 3, 4);
    // A surplus closing brace is tolerated. Missing outer braces, a missing comma between the
    // pairs or an incomplete pair zero all four values: {{1,2},{3}} does not keep its origin 1,2.
    expectRect(rectFromString("{{1,2},{3,4}}}"), 1, 2, 3, 4);
    expectRect(rectFromString("{1,2},{3,4}"), 0, 0, 0, 0);
    expectRect(rectFromString("{{1,2}{3,4}}"), 0, 0, 0, 0);
    expectRect(rectFromString("{{1,2},{3}}"), 0, 0, 0, 0);
    expectRect(rectFromString(nullptr), 0, 0, 0, 0);
}

TEST(GetParamLookup, TypedWithDefaults) {
    EventParams bag{{"s", std::string("x")}, {"i", 1}, {"c", static_cast<const char*>("p")}};
    EXPECT_EQ(getParam<std::string>(bag, "s", "d"), "x");
    EXPECT_EQ(getParam<std::string>(bag, "missing", "d"), "d");
    // No conversion takes place: a char pointer is not a std::string, and the int 1 below does not
    // become true, so both lookups give their defaults.
    EXPECT_EQ(getParam<std::string>(bag, "c", "d"), "d");
    EXPECT_FALSE(getParam<bool>(bag, "i", false));
    EXPECT_EQ(getParam<Dict>(Dict(), "s", nullptr), nullptr);
}

// An int only from an int: digits in a string or a double give the default.
TEST(GetParamLookup, IntOnlyFromAnInt) {
    // The default -1 differs from 7, so a converted text or double would show.
    const EventParams bag{{"int", 7}, {"text", std::string("7")}, {"double", 7.0}};
    EXPECT_EQ(getParam<int>(bag, "int", -1), 7);
    EXPECT_EQ(getParam<int>(bag, "text", -1), -1);
    EXPECT_EQ(getParam<int>(bag, "double", -1), -1);
    EXPECT_EQ(getParam<int>(bag, "missing", -1), -1);
}

TEST(GetParamLookup, ExactTypesOnlyAndSharedValuesOutliveTheBag) {
    const EventParams flags{{"success", 1}, {"url", static_cast<const char*>("a.png")}};
    EXPECT_FALSE(getParam<bool>(flags, "success", false));
    EXPECT_EQ(getParam<std::string>(flags, "url", ""), "");

    std::shared_ptr<cocos2d::CCData> kept;
    std::weak_ptr<cocos2d::CCData> watch;
    {
        std::shared_ptr<cocos2d::CCData> bytes = cocos2d::CCData::createWithCopy("abc", 3);
        watch = bytes;
        EventParams bag{{"data", bytes}};
        // From here the bag is the only owner. The value taken out must share ownership, or the
        // weak pointer would expire with the bag.
        bytes.reset();
        EXPECT_EQ(getParam<std::shared_ptr<cocos2d::CCData>>(bag, "missing", nullptr), nullptr);
        kept = getParam<std::shared_ptr<cocos2d::CCData>>(bag, "data", nullptr);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(kept, watch.lock());
}

TEST(SpriteFrameCache, ReadsEveryFormatVersion) {
    CCSpriteFrameCache cache;
    auto texture = std::make_shared<CCTexture2D>();

    // Here each number has a string of its own. The original size loses its sign: -64 by 48 gives
    // an untrimmed size of 64 by 48.
    cache.addSpriteFramesFromDictionary(
        description("", dict({{"v0", dict({{"x", std::string("1.5")},
                                           {"y", std::string("2")},
                                           {"width", std::string("30")},
                                           {"height", std::string("40")},
                                           {"offsetX", std::string("-1")},
                                           {"offsetY", std::string("2")},
                                           {"originalWidth", std::string("-64")},
                                           {"originalHeight", std::string("48")}})}})),
        texture);
    auto v0 = cache.getSpriteFrame("v0");
    ASSERT_TRUE(v0);
    expectRect(v0->getRect(), 1.5f, 2, 30, 40);
    EXPECT_FLOAT_EQ(v0->getOffset().x, -1.f);
    EXPECT_FLOAT_EQ(v0->getUntrimmedSize().width, 64.f);
    EXPECT_FLOAT_EQ(v0->getUntrimmedSize().height, 48.f);
    EXPECT_FALSE(v0->isRotated());
    EXPECT_EQ(v0->getTexture(), texture);

    // The same dictionary is loaded as versions 1 and 2, so only the version can explain a
    // different rotation.
    auto v12 = dict({{"frame", std::string("{{4,5},{6,7}}")},
                     {"rotated", std::string("1")},
                     {"offset", std::string("{1,-1}")},
                     {"sourceSize", std::string("{8,9}")}});
    cache.addSpriteFramesFromDictionary(description("1", dict({{"v1", v12}})), texture);
    cache.addSpriteFramesFromDictionary(description("2", dict({{"v2", v12}})), texture);
    expectRect(cache.getSpriteFrame("v1")->getRect(), 4, 5, 6, 7);
    EXPECT_FALSE(cache.getSpriteFrame("v1")->isRotated());  // version 1 has no rotation
    EXPECT_TRUE(cache.getSpriteFrame("v2")->isRotated());
    EXPECT_FLOAT_EQ(cache.getSpriteFrame("v2")->getUntrimmedSize().height, 9.f);

    // Version 3 takes the origin from textureRect but the size from spriteSize: {{10,20},{99,99}}
    // with {30,40} gives 10, 20, 30, 40.
    auto v3 = dict(
        {{"spriteSize", std::string("{30,40}")},
         {"textureRect", std::string("{{10,20},{99,99}}")},
         {"spriteOffset", std::string("{2,3}")},
         {"spriteSourceSize", std::string("{32,44}")},
         {"textureRotated", std::string("true")},
         {"aliases", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"al1", "al2"})}});
    cache.addSpriteFramesFromDictionary(description("3", dict({{"v3", v3}})), texture);
    auto f3 = cache.getSpriteFrame("v3");
    ASSERT_TRUE(f3);
    expectRect(f3->getRect(), 10, 20, 30, 40);
    EXPECT_FALSE(f3->isRotated());  // atoi("true") is 0
    EXPECT_EQ(cache.getSpriteFrame("al2"), f3);
    // The four are v0 to v3; the aliases are further names for v3 and are not counted.
    EXPECT_EQ(cache.countSpriteFramesForTexture(texture), 4);

    // Removing the texture's frames leaves the aliases leading nowhere.
    cache.removeSpriteFramesFromTexture(texture);
    EXPECT_EQ(cache.getSpriteFrame("al1"), nullptr);
    EXPECT_EQ(cache.frameCount(), 0u);
}

TEST(SpriteFrameCache, ReplacesUnknownFormatsAndDamagedEntries) {
    CCSpriteFrameCache cache;
    auto texture = std::make_shared<CCTexture2D>();
    auto frames = dict({{"a", dict({{"frame", std::string("{{0,0},{1,1}}")}})}});
    cache.addSpriteFramesFromDictionary(description("1", frames), texture);
    auto first = cache.getSpriteFrame("a");
    cache.addSpriteFramesFromDictionary(description("1", frames), texture);
    EXPECT_NE(cache.getSpriteFrame("a"), first);  // the second load replaces the frame
    EXPECT_EQ(cache.frameCount(), 1u);

    // An unknown format builds no frame, and the one loaded before under the same name is gone
    // too.
    cache.addSpriteFramesFromDictionary(description("7", frames), texture);
    EXPECT_EQ(cache.getSpriteFrame("a"), nullptr);

    cache.addSpriteFramesFromDictionary(nullptr, texture);
    cache.addSpriteFramesFromDictionary(description("1", frames), nullptr);
    EXPECT_EQ(cache.frameCount(), 0u);

    // Entries that are not dictionaries are skipped and logged; the rest still load.
    MainThreadQueue::getInstance();
    LogCatcher log;
    // The string and the null dictionary account for one record each. An empty dictionary is still
    // a dictionary, so it gets a frame.
    auto damaged = dict({{"bad", std::string("oops")}, {"null", Dict()}, {"good", dict({})}});
    EXPECT_NO_THROW(cache.addSpriteFramesFromDictionary(description("2", damaged), texture));
    EXPECT_TRUE(cache.getSpriteFrame("good"));
    EXPECT_FALSE(cache.getSpriteFrame("bad"));
    Model::getInstance()->flush();
    EXPECT_EQ(log.records, 2);
}

TEST(SpriteFrameCache, LoadsAParsedPropertyListWithAliases) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>"
        "<key>hero.png</key><dict>"
        "<key>aliases</key><array><string>hero_alias.png</string></array>"
        "<key>spriteOffset</key><string>{0,0}</string>"
        "<key>spriteSize</key><string>{16,8}</string>"
        "<key>spriteSourceSize</key><string>{16,8}</string>"
        "<key>textureRect</key><string>{{2,4},{16,8}}</string>"
        "<key>textureRotated</key><true/>"
        "</dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>3</integer></dict>"
        "</dict></plist>";
    // The version arrives as a plist integer and the rotation as a boolean element, which counts
    // as rotated, unlike the string "true" in the version 3 test.
    auto parsed = Utils::parsePlist(CCData::createWithCopy(xml.data(), xml.size()));
    ASSERT_TRUE(parsed);
    CCSpriteFrameCache cache;
    auto texture = std::make_shared<CCTexture2D>();
    cache.addSpriteFramesFromDictionary(parsed, texture);
    auto frame = cache.getSpriteFrame("hero_alias.png");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isRotated());
    expectRect(frame->getRect(), 2, 4, 16, 8);
}
