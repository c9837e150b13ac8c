// The instances of a map point: one row per instance (picture, title, minimum level, bosses), the
// first lowest; an unknown id ends the list; the popup's list is at most half the screen high.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/map/GUIInstAltFrame.h"
#include "modules/map/InstanceTooltips.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/BotTpl.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

// Stores three instances with their bosses, bot templates and areas in the world, builds the
// instance list from ids and reads the finished widgets back as plain rows. SetUp() fills the
// tables before a test creates a frame, and rowsOf() walks the frame's children, so the tests
// compare texts, paths and positions and not widgets. The data holds the edge cases on purpose: a
// boss without a template, an instance without bosses or area, an instance with two areas and a
// title with a percent sign. TearDown() takes out the picture recorder that SetUp() installed.
class InstanceTooltipsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        qm::test::recordPictureReads([](const std::string&) {});
        AmfLongMap<InstanceTpl> instances;
        const struct {
            int id;
            const char* title;
            int minLevel;
            std::vector<int> bosses;
        } rows[] = {{1, "Логово", 3, {40, 41, 99}}, {2, "Пещера", 5, {}}, {3, "Склеп", 7, {42}}};
        for (const auto& r : rows) {
            AmfLongMap<int> bosses;
            // The boss ids are the keys of the table; the value 1 is the same for all of them.
            for (int b : r.bosses) bosses[b] = 1;
            InstanceTpl tpl(object({{"id", r.id}, {"title", r.title}, {"minLevel", r.minLevel}}));
            tpl.m_fields[8] = bosses;
            instances[r.id] = std::move(tpl);
        }
        store(&World::setInstanceTpls, std::move(instances));
        AmfLongMap<BotTpl> bots;
        // Stored with 41 before 40, while the expected text names 40 first: the order of the names
        // does not come from the order of these lines. Boss 99 of instance 1 gets no template
        // here.
        bots[41] = BotTpl(object({{"id", 41}, {"title", "Волк"}, {"level", 2}}));
        bots[40] = BotTpl(object({{"id", 40}, {"title", "Упырь 100%"}, {"level", 3}}));
        bots[42] = BotTpl(object({{"id", 42}, {"title", "Лич"}, {"level", 9}}));
        store(&World::setBotTpls, std::move(bots));
        AmfLongMap<Area> areas;
        // Instance 1 has two areas, so that the test can tell which picture is chosen; instance 2
        // has none.
        areas[5] = Area(object({{"id", 5}, {"instanceTplId", 1}, {"pictureMapMobile", "files/areas/5.png"}}));
        areas[6] = Area(object({{"id", 6}, {"instanceTplId", 1}, {"pictureMapMobile", "files/areas/6.png"}}));
        areas[7] = Area(object({{"id", 7}, {"instanceTplId", 3}, {"pictureMapMobile", "files/areas/7.png"}}));
        store(&World::setAreas, std::move(areas));
    }
    void TearDown() override {
        qm::test::recordPictureReads(nullptr);
        MapTest::TearDown();
    }

    // What one row shows. A text stays empty when the row has no such widget, which is how a
    // missing picture is recognised.
    struct Row {
        std::string picture, title, level, bosses;
        int bottom;
    };
    /// The rows from the frame's first child on: picture path, title, texts of the two lines.
    static std::vector<Row> rowsOf(const GUIFrame& frame) {
        std::vector<Row> rows;
        for (const auto& child : frame.getChildren()) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(child);
            // Children that are not frames are no rows and are passed over.
            if (!row) continue;
            Row out;
            out.bottom = row->getBottom();
            for (const auto& part : row->getChildren()) {
                if (auto picture = std::dynamic_pointer_cast<GUILazySprite>(part)) {
                    out.picture = picture->getPath();
                    // Checked here, so that the width is tested for the pictures of any frame a
                    // test reads.
                    EXPECT_EQ(picture->getWidth(), static_cast<int>(scaleToScreen(400.f)));
                }
                // The picture hangs directly in the row, the texts one level deeper in a column
                // frame.
                if (auto column = std::dynamic_pointer_cast<GUIFrame>(part))
                    for (const auto& line : column->getChildren()) {
                        if (auto label = std::dynamic_pointer_cast<GUILabel>(line)) out.title = label->getText();
                        // Both lines are rich text and are told apart by their start: the boss
                        // line begins with "<b>", while the level line has its tag only around the
                        // number. Searching with rfind from position 0 matches at the very start
                        // or not at all.
                        if (auto text = std::dynamic_pointer_cast<GUIRichTextView>(line)) {
                            (text->getText().rfind("<b>", 0) == 0 ? out.bosses : out.level) = text->getText();
                        }
                    }
            }
            rows.push_back(out);
        }
        return rows;
    }
};

TEST_F(InstanceTooltipsTest, EachInstanceGetsItsRowAndAnUnknownIdEndsTheList) {
    auto frame = GUIInstAltFrame::create({1, 2, 3});
    auto rows = rowsOf(*frame);
    // Stops the test here if the count differs, as the lines below index the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].picture, "files/areas/5.png") << "the first area of the instance";
    EXPECT_EQ(rows[0].title, "Логово");
    EXPECT_EQ(rows[0].level, "Минимальный уровень: <b>3</b>");
    // A title holding "%" is data; a boss without a template is left out.
    EXPECT_EQ(rows[0].bosses, "<b>Здесь обитают: </b>Упырь 100% [3], Волк [2]");
    EXPECT_EQ(rows[1].picture, "") << "no area: no picture";
    EXPECT_EQ(rows[1].bosses, "<b>Здесь обитают: </b>");
    EXPECT_EQ(rows[2].bosses, "<b>Здесь обитают: </b>Лич [9]");
    EXPECT_LT(rows[0].bottom, rows[1].bottom) << "the first instance lowest";
    EXPECT_LT(rows[1].bottom, rows[2].bottom);

    // Id 8 is unknown: 3 before it gets its row, 1 after it is no longer reached, which leaves one
    // row and not two.
    EXPECT_EQ(rowsOf(*GUIInstAltFrame::create({3, 8, 1})).size(), 1u);
    auto empty = GUIInstAltFrame::create({});
    EXPECT_TRUE(rowsOf(*empty).empty());
    EXPECT_EQ(empty->getHeight(), 2 * static_cast<int>(scaleToScreen(20.f))) << "padding only";
}

TEST_F(InstanceTooltipsTest, TheMiniPopupListsAtMostHalfTheScreenHigh) {
    // Fixes the screen height at 720, so half of it is the 360 expected below.
    gui->setSize(1120, 720);
    auto small = std::make_shared<GUIMiniInstAlt>(std::vector<int>{1});
    small->init();
    EXPECT_EQ(small->getName(), "miniInstAlt");
    // One row fits into half the screen, so the list is as high as its content.
    EXPECT_EQ(small->getList()->getHeight(), small->getFrame()->getHeight());

    std::vector<int> many;
    // Cycles through the ids 1, 2 and 3, all of them known, so that no id ends the list early and
    // the content grows far beyond the screen.
    for (int i = 0; i < 240; ++i) many.push_back(1 + i % 3);
    auto big = std::make_shared<GUIMiniInstAlt>(many);
    big->init();
    // The limit is tested only if the content is higher than half the screen, hence the check
    // first.
    ASSERT_GT(big->getFrame()->getHeight(), gui->getHeight() / 2);
    EXPECT_EQ(big->getList()->getHeight(), 360);
    // The limit concerns the height; the width still follows the content.
    EXPECT_EQ(big->getList()->getWidth(), big->getFrame()->getWidth());
}

}  // namespace
}  // namespace qm::test
