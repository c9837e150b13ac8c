// The avatar circle and the arc gauge: the composition of looks from part archives (reads,
// pending parts, pruning, rings, stages, the texture keys), the tints, and the gauge's sector
// read back pixel by pixel.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/cache/CCTextureCache.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "records/AmfContainers.h"
#include "records/HtmlColor.h"
#include "tests/support/TestBodies.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/PictureReads.h"
#include "user/UserLooks.h"
#include "world/World.h"

namespace qm::test {
namespace {

// Puts avatar circles and an arc gauge through their public calls and checks the reads they ask
// for, the parts they build and the pixels they draw. SetUp fills World with small look tables and
// installs two hooks that log archive URLs in reads and picture paths in lazyReads. A test gives a
// circle its looks, answers the reads through arrive, which posts a bus event and flushes it, and
// then inspects the circle. Until that answer comes a part stays pending, so the tests decide when
// an avatar becomes complete. TearDown takes the hooks and tables out again, because they are
// shared beyond one test.
constexpr int kMale = 1;
constexpr int kFemale = 2;
constexpr int kHairGroup = 1;  // painted
constexpr int kHelmGroup = 2;  // plain
constexpr int kSkinGroup = 3;  // tinted
const std::string kHost = "http://127.0.0.1:8080/looks/";

// Id 7 becomes part7.tar under kHost. SetUp uses this for the look records and the tests for the
// expected reads, so the two agree.
std::string partUrl(int id) {
    return kHost + "part" + std::to_string(id) + ".tar";
}

/// A part archive whose head frame is white (or the colours given), the shape over the head
/// region of both genders.
std::shared_ptr<cocos2d::CCData> partArchive(const std::string& url,
                                             qm::devcontent::AtlasColour left = {255, 255, 255},
                                             qm::devcontent::AtlasColour right = {255, 255, 255},
                                             bool withPlist = true) {
    // The frame name is built from the URL's base name, so an archive has to be made for the very
    // URL it will answer.
    const std::string name = Utils::getBaseName(url) + "_head_02.png";
    const auto files = bodies::atlasFiles({{name, 100, 100, left, right}});
    std::vector<std::pair<std::string, bodies::Bytes>> members{{"./atlas.pvr.ccz", files.texture}};
    // Without the plist the archive has a texture but no frame table, which is the incomplete case
    // of the tests below.
    if (withPlist)
        members.emplace_back("./atlas.pvr.plist", bodies::Bytes(files.plist.begin(), files.plist.end()));
    const bodies::Bytes tar = bodies::ustarArchive(members);
    // The data object gets its own copy, since tar ends with this function.
    return cocos2d::CCData::createWithCopy(tar.data(), tar.size());
}

// Gives every avatar test a new circle in info mode and the same look tables. The id says what a
// look is for: 1 is painted, 2 to 12 are plain, 20 is a skin look, 21 has no URL, 30 and 31 carry
// rings, and 40 is a plain look for the mirror test.
class AvatarCircleTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // Both hooks capture this, so TearDown has to remove them before the fixture is destroyed.
        GUIAvatarCircle::setReadHook([this](const std::string& url) { reads.push_back(url); });
        qm::test::recordPictureReads([this](const std::string& path) { lazyReads.push_back(path); });
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> enums;
        enums["gender"]["male"] = kMale;
        enums["gender"]["female"] = kFemale;
        world->setEnum(std::move(enums));
        AmfLongMap<LookGroup> groups;
        groups[kHairGroup].m_fields[0] = kHairGroup;
        // Field 5 marks a group as painted: its parts take the hair colour.
        groups[kHairGroup].m_fields[5] = true;
        groups[kHelmGroup].m_fields[0] = kHelmGroup;
        groups[kSkinGroup].m_fields[0] = kSkinGroup;
        // Field 6 marks the group as tinted.
        groups[kSkinGroup].m_fields[6] = true;
        world->setLookGroups(std::move(groups));
        AmfLongMap<SkinTint> tints;
        // Stored under id 1, the id that wearing names as "skinTint".
        tints[1].m_fields[0] = 1;
        tints[1].m_fields[1] = HtmlColor(0x80C0FF);
        world->setSkinTints(std::move(tints));
        AmfLongMap<Look> looks;
        // Look 1 alone is in the painted group, so wearing 1 and 2 gives one painted and one plain
        // part to compare.
        for (int id = 1; id <= 12; ++id) looks[id] = look(id, partUrl(id), id == 1 ? kHairGroup : kHelmGroup);
        looks[20] = look(20, partUrl(20), kSkinGroup, true);  // a skin look
        looks[21] = look(21, "", kHelmGroup);                 // nothing to download
        // The ring URLs differ only after the first dot of the file name. A texture key cut at
        // that dot would be the same for both.
        looks[30] = look(30, kHost + "ring.a.tar", kHelmGroup);
        // Field 10 is the ring index that getRingIndex reports; the looks made without it have no
        // ring.
        looks[30].m_fields[10] = 2;
        looks[31] = look(31, kHost + "ring.b.tar", kHelmGroup);
        looks[31].m_fields[10] = 3;
        looks[40] = look(40, kHost + "mirror.tar", kHelmGroup);  // only the mirror test reads it
        world->setLooks(std::move(looks));
        circle = GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"),
                                         GUIAvatarCircle::kModeInfo);
    }
    void TearDown() override {
        // The circle goes first, while the hooks and tables it worked with are still in place.
        circle.reset();
        GUIAvatarCircle::setReadHook(nullptr);
        qm::test::recordPictureReads(nullptr);
        World* world = World::getInstance();
        world->setLooks({});
        world->setLookGroups({});
        world->setSkinTints({});
        world->setEnum({});
        MainScreenToolkitTest::TearDown();
    }

    // Fills field 0 with the id, 3 with the archive URL, 4 with the group and 8 with the skin
    // flag. The ring index is not a parameter; SetUp writes it afterwards.
    static Look look(int id, const std::string& url, int group, bool skin = false) {
        Look l;
        l.m_fields[0] = id;
        l.m_fields[3] = url;
        l.m_fields[4] = group;
        l.m_fields[8] = skin;
        return l;
    }
    // Builds the looks from an Amf source holding the ids in the given order. With withHair false
    // the "hairColor" key is absent, not zero, and that absence is what brings in the default
    // colour.
    static UserLooks wearing(const std::vector<int>& ids, bool withHair = true) {
        std::vector<core::Amf> list(ids.begin(), ids.end());
        core::Amf source{core::AmfKind::Array};
        source["looks"] = core::Amf(list);
        if (withHair) source["hairColor"] = 0x00FF00;
        source["skinTint"] = 1;
        return UserLooks(source);
    }
    /// The archive of the URL arrives (or fails).
    static void arrive(const std::string& url, std::shared_ptr<cocos2d::CCData> data, bool success = true) {
        // Delivered before arrive returns, so a test can check the circle on the next line. A
        // failed read has success false and null data.
        Model::getInstance()->post(
            BusEvent::kResourceDataRead,
            EventParams{{"url", url}, {"success", success}, {"data", std::move(data)}});
        Model::getInstance()->flush();
    }
    void arriveAll() {
        // Works on a copy: the read hook appends to reads, and a read asked for during an arrival
        // would otherwise break the loop.
        const std::vector<std::string> asked = reads;
        for (const std::string& url : asked) arrive(url, partArchive(url));
    }

    std::shared_ptr<GUIAvatarCircle> circle;
    // URLs in the order they were asked for, repeats included. Tests clear it when they want to
    // see new reads alone.
    std::vector<std::string> reads;
    std::vector<std::string> lazyReads;
};

TEST_F(AvatarCircleTest, TheStageOfTheBaseImageFollowsTheLevel) {
    // The pairs include both ends: a negative level still gives stage 1, and level 200 stays at
    // stage 4.
    const std::pair<int, int> cases[] = {{9, 1}, {20, 2}, {39, 3}, {45, 4}, {200, 4}, {-3, 1}};
    for (const auto& [level, stage] : cases) EXPECT_EQ(GUIAvatarCircle::stageForLevel(level), stage) << level;

    // Level 30 is stage 3, so gender female, kind 2 and that stage make up the name
    // female_kind2_3.png.
    circle->setLooks(wearing({}), 30, 0, kFemale, 2);
    EXPECT_EQ(circle->getBaseImage()->getPath(), "static/data/gui/avatar/female_kind2_3.png");
    EXPECT_EQ(circle->getImagePath(), "female_kind2_3.png");
    // With no looks there is nothing to wait for, so the avatar shows at once.
    EXPECT_TRUE(circle->isShown());
    EXPECT_TRUE(circle->getBaseImage()->isVisible());
    // The base is masked and mirrored upside down (render textures are).
    EXPECT_TRUE(circle->getBaseImage()->isFlipY());
}

TEST_F(AvatarCircleTest, PartsAreReadOnceAndTheAvatarShowsWhenAllHaveArrived) {
    circle->setLooks(wearing({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, 0, kMale, 1);
    EXPECT_EQ(reads.size(), 10u);
    // Hidden while parts are pending, so a half-dressed avatar is never on screen.
    EXPECT_FALSE(circle->isShown());
    arriveAll();
    EXPECT_TRUE(circle->isShown());
    EXPECT_EQ(circle->getPartsFrame()->getChildCount(), 10);
    EXPECT_TRUE(circle->getPartsFrame()->isVisible());

    // The same looks again: nothing is read and the avatar stays shown.
    reads.clear();
    circle->setLooks(wearing({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, 0, kMale, 1);
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(circle->isShown());

    // One look taken off, one put on: only the new one is read; the old part goes.
    circle->setLooks(wearing({1, 2, 3, 4, 5, 6, 7, 8, 9, 11}), 10, 0, kMale, 1);
    // Look 11 takes the place of 10. The nine shared parts are kept and not read again, and with
    // the new one they make ten.
    ASSERT_EQ(reads, std::vector<std::string>{partUrl(11)});
    EXPECT_FALSE(circle->isShown());
    arriveAll();
    EXPECT_TRUE(circle->isShown());
    ASSERT_EQ(circle->getPartsFrame()->getChildCount(), 10);
    // A part's tag is its look id, which shows that the part of look 10 has gone.
    for (const auto& part : circle->getParts()) EXPECT_NE(part->getTag(), 10);
}

TEST_F(AvatarCircleTest, SkinLooksAndLooksWithoutArchiveAreNeverRead) {
    // Look 20 has the skin flag and look 21 an empty URL, so of the three looks just look 1 is
    // read.
    circle->setLooks(wearing({20, 21, 1}), 10, 0, kMale, 1);
    EXPECT_EQ(reads, std::vector<std::string>{partUrl(1)});
}

TEST_F(AvatarCircleTest, FailedOrIncompleteArchivesDoNotKeepTheAvatarHidden) {
    circle->setLooks(wearing({1, 2, 3}), 10, 0, kMale, 1);
    ASSERT_EQ(reads.size(), 3u);
    // A failed read is an answer too: it ends the wait for look 1 without adding a part.
    arrive(partUrl(1), nullptr, false);
    // The archive without its plist also ends the wait and adds no part. Look 3 is still pending,
    // so the avatar stays hidden.
    arrive(partUrl(2), partArchive(partUrl(2), {255, 255, 255}, {255, 255, 255}, false));
    EXPECT_FALSE(circle->isShown());
    arrive(partUrl(3), partArchive(partUrl(3)));
    EXPECT_TRUE(circle->isShown());
    EXPECT_EQ(circle->getPartsFrame()->getChildCount(), 1);
    EXPECT_TRUE(circle->getPending().empty());
    // An archive for a URL nobody waits for is ignored.
    arrive(partUrl(9), partArchive(partUrl(9)));
    // Still the part of look 3 alone; the unexpected archive of look 9 added nothing.
    EXPECT_EQ(circle->getParts().size(), 1u);
}

TEST_F(AvatarCircleTest, TheLaterRingWinsAndNoRingHidesIt) {
    circle->setLooks(wearing({30, 31}), 10, 0, kMale, 1);
    // Look 30 carries ring 2 and look 31, later in the list, ring 3. No archive has arrived yet,
    // so the ring comes from the look records and not from the parts.
    EXPECT_EQ(circle->getRingIndex(), 3);
    EXPECT_TRUE(circle->getRingSprite()->isVisible());
    circle->setLooks(wearing({1}), 10, 0, kMale, 1);
    EXPECT_EQ(circle->getRingIndex(), 0);
    EXPECT_FALSE(circle->getRingSprite()->isVisible());
}

TEST_F(AvatarCircleTest, KindZeroShowsThePartsAloneAndKeepsTheBadges) {
    // The last argument is the kind. With 0 no base picture is chosen, so its path stays empty and
    // no picture is read, while level 25 still reaches the label.
    circle->setLooks(wearing({1}), 25, 0, kMale, 0);
    EXPECT_TRUE(lazyReads.empty());
    EXPECT_TRUE(circle->getBaseImage()->getPath().empty());
    arriveAll();
    EXPECT_TRUE(circle->isShown());
    EXPECT_FALSE(circle->getBaseImage()->isVisible());
    EXPECT_EQ(circle->getPartsFrame()->getChildCount(), 1);
    ASSERT_NE(circle->getLevelLabel(), nullptr);
    EXPECT_TRUE(circle->getLevelLabel()->isVisible());
    EXPECT_EQ(circle->getLevelLabel()->getText(), "25");
}

TEST_F(AvatarCircleTest, PartsWhoseUrlsShareThePartBeforeTheFirstDotGetTheirOwnTextures) {
    circle->setLooks(wearing({30, 31}), 10, 0, kMale, 1);
    const std::string a = kHost + "ring.a.tar", b = kHost + "ring.b.tar";
    EXPECT_NE(GUIAvatarCircle::textureKeyForUrl(a), GUIAvatarCircle::textureKeyForUrl(b));
    // The query is cut off and the name of the texture inside the archive is added, so the key
    // does not depend on the version parameter.
    EXPECT_EQ(GUIAvatarCircle::textureKeyForUrl("http://h/x.tar?v=2"), "http://h/x.tar/atlas.pvr.ccz");
    // The two archives differ in colour alone. With a shared key the second ring would find the
    // first one's texture in the cache.
    arrive(a, partArchive(a, {255, 0, 0}, {255, 0, 0}));
    arrive(b, partArchive(b, {0, 0, 255}, {0, 0, 255}));
    auto cache = cocos2d::CCTextureCache::getInstance();
    const auto ta = cache->getTexture(GUIAvatarCircle::textureKeyForUrl(a));
    const auto tb = cache->getTexture(GUIAvatarCircle::textureKeyForUrl(b));
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_NE(ta, tb);
}

TEST_F(AvatarCircleTest, PaintedPartsTakeTheHairColourAndPressOrHoverDarkenThem) {
    // Worn without a hair colour, to bring out the default for painted parts.
    circle->setLooks(wearing({1, 2}, false), 10, 0, kMale, 1);
    arriveAll();
    ASSERT_EQ(circle->getParts().size(), 2u);
    auto tintOf = [this](int tag) {
        for (const auto& part : circle->getParts())
            if (part->getTag() == tag) return rgb(part->getColor());
        // No real colour has negative channels, so a missing part makes the comparison fail
        // instead of matching by chance.
        return rgb(-1, -1, -1);
    };
    EXPECT_EQ(tintOf(1), rgb(0x5D, 0x5D, 0x5D));  // no "hairColor": the default
    EXPECT_EQ(tintOf(2), rgb(255, 255, 255));
    circle->setHovered(true);
    EXPECT_EQ(tintOf(2), rgb(192, 192, 192));
    // Hover is still on here. Pressed replaces its shade and does not multiply with it: 255
    // becomes 164, where both together would give about 123.
    circle->setPressed(true);
    EXPECT_EQ(tintOf(2), rgb(164, 164, 164));
    EXPECT_EQ(rgb(circle->getBaseImage()->getColor()), rgb(164, 164, 164));
}

TEST_F(AvatarCircleTest, TheSnapshotIsCachedUntilThePictureChanges) {
    circle->setImage("static/data/gui/avatar/male_kind1_1.png", 5, 0, 0, false);
    EXPECT_TRUE(circle->isShown());
    const auto first = circle->createSnapshot();
    ASSERT_NE(first, nullptr);
    // The same pointer means that no second picture was rendered.
    EXPECT_EQ(circle->createSnapshot(), first);
    circle->setImage("static/data/gui/avatar/male_kind1_2.png", 5, 0, 0, false);
    // first still holds the old snapshot, so a new one cannot land at its address and pass for the
    // same object.
    EXPECT_NE(circle->createSnapshot(), first);
}

// The base image masked by the disc-shaped mask: the base colour in the middle, nothing in the
// corners (male, faction 1, stage 1 is drawn in (140, 40, 40)).
TEST_F(AvatarCircleTest, TheMaskedBaseShowsTheBaseInsideTheDiscAndNothingInTheCorners) {
    circle->setLooks(wearing({}), 5, 0, kMale, 1);
    ASSERT_EQ(circle->getBaseImage()->getPath(), "static/data/gui/avatar/male_kind1_1.png");
    ASSERT_TRUE(circle->isBaseLoaded());
    auto base = circle->getBaseImage();
    const int w = base->getWidth(), h = base->getHeight();
    // Leaves room for the corner points, which lie one pixel in from the edges.
    ASSERT_GT(w, 8);
    render(*base, w, h);
    // y counts upwards while the image's rows start at the top: in an image 100 high, y 0 is row
    // 99. A pixel has four bytes, and the one at offset 3 is alpha.
    auto alphaAt = [this](int x, int y) {
        return image
            ->getData()[(static_cast<std::size_t>(image->getHeight() - 1 - y) * image->getWidth() + x) * 4 +
                        3];
    };
    EXPECT_EQ(at(w / 2, h / 2), rgb(140, 40, 40));
    EXPECT_EQ(alphaAt(w / 2, h / 2), 255);
    for (const auto& [x, y] :
         {std::pair{1, 1}, std::pair{w - 2, 1}, std::pair{1, h - 2}, std::pair{w - 2, h - 2}}) {
        EXPECT_NE(at(x, y), rgb(140, 40, 40)) << x << "," << y;
        EXPECT_EQ(alphaAt(x, y), 0) << x << "," << y;
    }
    // Drawn in the circle, the base covers the circle's middle.
    ASSERT_TRUE(circle->isShown());
    render(*circle, circle->getWidth(), circle->getHeight());
    EXPECT_EQ(at(circle->getWidth() / 2, circle->getHeight() / 2), rgb(140, 40, 40));
}

// A part whose left half is red and right half blue: drawn as is in mode 1, mirrored in mode 2
// (the red half on the right).
TEST_F(AvatarCircleTest, TheOpponentModeMirrorsTheParts) {
    // Mean x of the clearly red or clearly blue pixels; the limits 200 and 60 leave out blended
    // edges. With no such pixel the result is -1, which no mean can be, and the checks for at
    // least 0 catch it.
    auto meanX = [this](int w, int h, bool red) {
        long sum = 0, count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = at(x, y);
                const bool hit =
                    red ? (p[0] > 200 && p[1] < 60 && p[2] < 60) : (p[2] > 200 && p[0] < 60 && p[1] < 60);
                if (hit) {
                    sum += x;
                    ++count;
                }
            }
        return count ? static_cast<double>(sum) / static_cast<double>(count) : -1.0;
    };
    for (const int mode : {GUIAvatarCircle::kModeInfo, GUIAvatarCircle::kModeOpponent}) {
        auto avatar =
            GUIAvatarCircle::create(GUISprite::create("static/data/gui/toppanel/avatarCircle.png"), mode);
        // Makes reads[0] the archive of this round's avatar in the second round too.
        reads.clear();
        // Kind 0 leaves out the base picture, so its colours cannot mix with the red and blue
        // being measured.
        avatar->setLooks(wearing({40}), 10, 0, kMale, 0);
        ASSERT_EQ(reads.size(), 1u);
        // The head render takes the male head region (from x 50, 38 wide) of the frame: a frame
        // 138 wide puts its halves' border at 69, inside that region.
        const std::string name = Utils::getBaseName(reads[0]) + "_head_02.png";
        // The region covers columns 50 to 87, so 19 red columns (50 to 68) and 19 blue ones (69 to
        // 87) are drawn.
        const auto files = bodies::atlasFiles({{name, 138, 100, {255, 0, 0}, {0, 0, 255}}});
        const bodies::Bytes tar = bodies::ustarArchive(
            {{"./atlas.pvr.ccz", files.texture},
             {"./atlas.pvr.plist", bodies::Bytes(files.plist.begin(), files.plist.end())}});
        arrive(reads[0], cocos2d::CCData::createWithCopy(tar.data(), tar.size()));
        ASSERT_TRUE(avatar->isShown());
        const int w = avatar->getWidth(), h = avatar->getHeight();
        render(*avatar, w, h);
        const double red = meanX(w, h, true), blue = meanX(w, h, false);
        ASSERT_GE(red, 0.0) << mode;
        ASSERT_GE(blue, 0.0) << mode;
        // Comparing the two means tells the direction without depending on where or how large the
        // head is drawn.
        if (mode == GUIAvatarCircle::kModeOpponent)
            EXPECT_GT(red, blue) << "mirrored: red on the right";
        else
            EXPECT_LT(red, blue);
    }
}

// The gauge needs no looks, so its test sits directly on the toolkit fixture.
class ArcBarTest : public MainScreenToolkitTest {};

TEST_F(ArcBarTest, TheSectorCoversTheShareCounterClockwiseFromTheTop) {
    auto bar = GUIArcBar::create();
    bar->color = cocos2d::ccColor3B{0, 200, 0};
    const int w = bar->getWidth(), h = bar->getHeight();
    ASSERT_GT(w, 20);
    // A quarter of the width: the points at w / 2 - q and w / 2 + q lie midway between the centre
    // and the sides.
    const int q = w / 4;
    const auto back = rgb(30, 30, 30);
    const auto fill = rgb(0, 200, 0);
    // The gauge's value in percent, and whether the left and right sample points are then covered.
    struct Case {
        float value;
        bool left, right;
    };
    for (const Case& c : {Case{0.f, false, false}, Case{50.f, true, false}, Case{100.f, true, true}}) {
        bar->value = c.value;
        render(*bar, w, h);
        EXPECT_EQ(at(w / 2 - q, h / 2), c.left ? fill : back) << c.value;
        EXPECT_EQ(at(w / 2 + q, h / 2), c.right ? fill : back) << c.value;
    }
    // 25 starts at the top and turns towards the left.
    bar->value = 25.f;
    render(*bar, w, h);
    // y grows upwards, so this point is in the upper left quarter, the one that 25 percent fills.
    // The upper right comes last in the turn, and the lower left only after 25.
    EXPECT_EQ(at(w / 2 - q / 2, h / 2 + q), fill);
    EXPECT_EQ(at(w / 2 + q / 2, h / 2 + q), back);
    EXPECT_EQ(at(w / 2 - q / 2, h / 2 - q), back);
}

}  // namespace
}  // namespace qm::test
