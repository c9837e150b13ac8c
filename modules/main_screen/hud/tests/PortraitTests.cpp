// The portraits as a player sees them: composed from the generated content's own pictures (the
// installed atlas's ring, mask and busts) and the start looks' archives as the double serves them,
// drawn on the main screen, the player's own and, in a fight, the opponent's are each a face inside
// a ring: nothing of it outside the circle, the ring unlike the panel, the face's skin over the
// circle's middle. With QM_PORTRAIT_PICTURE
// set to a folder each drawing is also written there as a binary PPM picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIArcBar.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "records/AmfContainers.h"
#include "records/HtmlColor.h"
#include "tests/support/GeneratedLooks.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/FightSeam.h"

namespace qm::test {
namespace {

namespace gen = qm::test::generated;

/// What the drawn portrait shows.
struct PortraitLook {
    int changedOutside = 0;  // pixels outside the circle that differ from the panel drawn without it
    int outside = 0;
    int ringFromPanel = 0;  // the largest channel difference of the ring's mean colour from the panel's
    double skinShare = 0;   // of the circle's middle, in the bust's skin
};

class PortraitTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        GUIAvatarCircle::setReadHook([this](const std::string& url) { reads.push_back(url); });
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> enums;
        enums["gender"]["male"] = gen::kMale;
        enums["gender"]["female"] = gen::kFemale;
        world->setEnum(std::move(enums));
        AmfLongMap<LookGroup> groups;
        for (const gen::LookGroupFacts& facts : gen::lookGroups()) {
            groups[facts.id].m_fields[0] = facts.id;
            groups[facts.id].m_fields[5] = facts.painted;
            groups[facts.id].m_fields[6] = facts.tinted;
        }
        world->setLookGroups(std::move(groups));
        AmfLongMap<Look> looks;
        for (const gen::StartLook& facts : gen::startLooks()) {
            Look& look = looks[facts.id];
            look.m_fields[0] = facts.id;
            look.m_fields[3] = facts.archive;
            look.m_fields[4] = facts.groupId;
            look.m_fields[8] = false;
        }
        world->setLooks(std::move(looks));
        AmfLongMap<SkinTint> tints;
        for (const auto& [id, colour] : gen::skinTints()) {
            tints[id].m_fields[0] = id;
            tints[id].m_fields[1] = HtmlColor(colour);
        }
        world->setSkinTints(std::move(tints));
        // The installed busts of the cases, the ring and the mask in place of the display atlas's plain ones.
        ASSERT_TRUE(loadInstalledFrames(
            {"static/data/gui/avatar/male_kind1_1.png", "static/data/gui/avatar/female_kind2_1.png",
             "static/data/gui/avatar/male_kind2_1.png", "static/data/gui/toppanel/avatarCircle.png",
             "static/data/gui/toppanel/avatarFrame.png", "static/data/gui/toppanel/avatar_mask.png"},
            "portrait_pictures"));
    }
    void TearDown() override {
        GUIAvatarCircle::setReadHook(nullptr);
        World* world = World::getInstance();
        world->setLooks({});
        world->setLookGroups({});
        world->setSkinTints({});
        world->setEnum({});
        HudTest::TearDown();
    }

    /// A new character of the gender and faction: the start looks, hair colour and skin tint; the
    /// archives the portrait asks arrive as the double serves them.
    void showNewCharacter(int gender, int kind) {
        data().m_looks = UserLooks(startOutward());
        data().m_gender = gender;
        data().m_kind = kind;
        data().m_level = 1;
        reads.clear();
        gui->getPersPanel()->getAvatar()->setImage("", 0, 0, 0, false);  // the parts are cut anew
        gui->getPersPanel()->refreshFromUser();
        serveReads();
    }
    /// The start looks' outward value.
    static core::Amf startOutward() {
        core::Amf source{core::AmfKind::Array};
        std::vector<core::Amf> ids;
        for (const gen::StartLook& facts : gen::startLooks()) ids.emplace_back(facts.id);
        source["looks"] = core::Amf(ids);
        source["hairColor"] = gen::kStartHairColor;
        source["skinTint"] = gen::kStartSkinTintId;
        return source;
    }
    /// The archives asked arrive as the double serves them.
    void serveReads() {
        for (const std::string& url : reads) {
            const std::string bytes = gen::startLookArchive(url);
            Model::getInstance()->post(
                BusEvent::kResourceDataRead,
                EventParams{{"url", url},
                            {"success", !bytes.empty()},
                            {"data", cocos2d::CCData::createWithCopy(bytes.data(), bytes.size())}});
        }
        flush();
    }

    /// The screen drawn with the portrait and without it (and without the gauge under it), read
    /// about the portrait's circle, of the avatar's width or the given side. The level and rank
    /// badges (the avatar's frames besides its parts' frame) overhang the circle by design: their
    /// boxes are left out of what lies outside it.
    PortraitLook look(const std::string& name, GUIAvatarCircle* avatar, GUIWidget* disc, int side = 0) {
        const auto centre = avatar->getCenterInMainGui();
        const double cx = centre.x, cy = centre.y, r = std::max(side, avatar->getWidth()) / 2.0;
        std::vector<std::array<double, 4>> badges;
        for (const auto& child : avatar->getChildren())
            if (dynamic_cast<GUIFrame*>(child.get()) && child != avatar->getPartsFrame()) {
                const auto c = child->getCenterInMainGui();
                badges.push_back({c.x - child->getWidth() / 2.0, c.y - child->getHeight() / 2.0,
                                  c.x + child->getWidth() / 2.0, c.y + child->getHeight() / 2.0});
            }
        const auto onBadge = [&](double x, double y) {
            for (const auto& b : badges)
                if (x >= b[0] - 1 && x <= b[2] + 1 && y >= b[1] - 1 && y <= b[3] + 1) return true;
            return false;
        };
        avatar->setVisible(false);
        disc->setVisible(false);
        render(*gui, kScreenWidth, kScreenHeight);
        const std::shared_ptr<cocos2d::CCImage> without = image;
        avatar->setVisible(true);
        disc->setVisible(true);
        render(*gui, kScreenWidth, kScreenHeight);
        if (const char* folder = std::getenv("QM_PORTRAIT_PICTURE"))
            writePicture(std::string(folder) + "/" + name + ".ppm");
        const auto pixel = [](const cocos2d::CCImage& from, int x, int y) {
            const unsigned char* p =
                from.getData() +
                (static_cast<std::size_t>(from.getHeight() - 1 - y) * from.getWidth() + x) * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        PortraitLook seen;
        double ring[3] = {}, panel[3] = {};
        int ringCount = 0, panelCount = 0, middle = 0, skin = 0;
        const int x0 = static_cast<int>(cx - r) - 4, x1 = static_cast<int>(cx + r) + 4;
        const int y0 = static_cast<int>(cy - r) - 4, y1 = static_cast<int>(cy + r) + 4;
        for (int y = std::max(0, y0); y <= std::min(kScreenHeight - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kScreenWidth - 1, x1); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const auto drawn = pixel(*image, x, y), bare = pixel(*without, x, y);
                if (d > r + 1) {
                    if (onBadge(x + 0.5, y + 0.5)) continue;
                    ++seen.outside;
                    if (std::max({std::abs(drawn[0] - bare[0]), std::abs(drawn[1] - bare[1]),
                                  std::abs(drawn[2] - bare[2])}) > 8)
                        ++seen.changedOutside;
                    if (d > r + 2) {
                        for (int c = 0; c < 3; ++c) panel[c] += bare[c];
                        ++panelCount;
                    }
                } else if (d > r - 2.5 && d < r - 0.5) {
                    for (int c = 0; c < 3; ++c) ring[c] += drawn[c];
                    ++ringCount;
                } else if (d < r * 0.4) {
                    ++middle;
                    if (std::abs(drawn[0] - gen::kBustSkin[0]) <= 40 &&
                        std::abs(drawn[1] - gen::kBustSkin[1]) <= 40 &&
                        std::abs(drawn[2] - gen::kBustSkin[2]) <= 40)
                        ++skin;
                }
            }
        for (int c = 0; c < 3 && ringCount && panelCount; ++c)
            seen.ringFromPanel = std::max(
                seen.ringFromPanel,
                static_cast<int>(std::lround(std::abs(ring[c] / ringCount - panel[c] / panelCount))));
        seen.skinShare = middle ? static_cast<double>(skin) / middle : 0.0;
        return seen;
    }

    void writePicture(const std::string& path) const {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return;
        const int w = image->getWidth(), h = image->getHeight();
        std::fprintf(out, "P6\n%d %d\n255\n", w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::fwrite(image->getData() + (static_cast<std::size_t>(y) * w + x) * 4, 1, 3, out);
        std::fclose(out);
    }

    std::vector<std::string> reads;
};

TEST_F(PortraitTest, ANewCharactersPortraitIsAFaceInsideTheRing) {
    struct Case {
        const char* name;
        int gender, kind;
    };
    const std::size_t startLooks = gen::startLooks().size();
    for (const Case& c : {Case{"man_sadar", gen::kMale, 1}, Case{"woman_valor", gen::kFemale, 2}}) {
        showNewCharacter(c.gender, c.kind);
        ASSERT_EQ(reads.size(), startLooks) << c.name;
        ASSERT_TRUE(gui->getPersPanel()->getAvatar()->isShown()) << c.name;
        ASSERT_EQ(gui->getPersPanel()->getAvatar()->getParts().size(), startLooks) << c.name;
        const PortraitLook seen =
            look(c.name, gui->getPersPanel()->getAvatar().get(), gui->getPersPanel()->getDisc().get());
        ASSERT_GT(seen.outside, 0) << c.name;
        EXPECT_EQ(seen.changedOutside, 0) << c.name << ": " << seen.changedOutside << " of " << seen.outside
                                          << " pixels outside the circle are not the panel's";
        EXPECT_GE(seen.ringFromPanel, 60) << c.name << ": the ring is hard to tell from the panel";
        EXPECT_GE(seen.skinShare, 0.3)
            << c.name << ": the face's skin covers too little of the circle's middle";
        std::printf("%s: %d of %d pixels outside changed, ring %d from the panel, skin %.2f of the middle\n",
                    c.name, seen.changedOutside, seen.outside, seen.ringFromPanel, seen.skinShare);
    }
}

// In a fight the opponent's panel shows the opponent's portrait mirrored, on the gauge of his
// health, in a round frame over the ring.
TEST_F(PortraitTest, TheOpponentsPortraitIsAFaceInsideTheRing) {
    FightSeam seam;
    auto own = seam.addMyFighter(5, 1);
    seam.setInProgress(true);
    auto opponent = seam.addFighter(8, 60, 100, 0, 0);
    opponent->setOutward(startOutward());
    opponent->setGender(gen::kMale);
    opponent->setKind(2);
    FightSeam::setOpponent(own, 8);
    auto panel = gui->getOppPanel();
    ASSERT_TRUE(panel);
    gui->getTopPanel()->setFightMode(true);
    reads.clear();
    panel->showOpponent();
    ASSERT_TRUE(panel->isOpen());
    serveReads();
    ASSERT_EQ(reads.size(), gen::startLooks().size());
    ASSERT_TRUE(panel->getAvatar()->isShown());
    for (int i = 0; i < 3; ++i) gui->update(0.f);
    const int frame = GUISprite::create("static/data/gui/toppanel/avatarFrame.png")->getWidth();
    const PortraitLook seen = look("opponent", panel->getAvatar().get(), panel->getHpGauge().get(), frame);
    ASSERT_GT(seen.outside, 0);
    EXPECT_EQ(seen.changedOutside, 0)
        << seen.changedOutside << " of " << seen.outside << " pixels outside the circle are not the panel's";
    EXPECT_GE(seen.ringFromPanel, 60) << "the ring is hard to tell from the panel";
    EXPECT_GE(seen.skinShare, 0.3) << "the face's skin covers too little of the circle's middle";
    std::printf(
        "opponent: %d of %d pixels outside changed, ring %d from the panel, skin %.2f of the middle\n",
        seen.changedOutside, seen.outside, seen.ringFromPanel, seen.skinShare);
    panel->hide();
    gui->getTopPanel()->setFightMode(false);
}

}  // namespace
}  // namespace qm::test
