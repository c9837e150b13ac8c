// The server's welcome message against the development server started with --welcome_notice: a
// new player's first entry brings it into the main screen's notification list with its title,
// its text and a cell of the three belt potions; it closes after its shown time, and a second
// entry of the same character brings none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/notifications/NotificationKinds.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace welcome_notice_e2e {
namespace {

namespace facts = devcontent;
using Quests = Modules::Notifications::Quests::ItemFrame;

class WelcomeNoticeEndToEnd : public EndToEndOnLocation {
protected:
    WelcomeNoticeEndToEnd() : EndToEndOnLocation("welcome_notice", "welcome_notice_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--welcome_notice"}; }

    static std::shared_ptr<Gui::Notification::ItemsFrame> list() {
        auto g = World::getInstance()->getMainGUI();
        return g ? g->findNotifications() : nullptr;
    }
    static std::vector<std::shared_ptr<Quests>> quests() {
        std::vector<std::shared_ptr<Quests>> out;
        if (auto l = list())
            for (const auto& child : l->getChildren())
                if (auto item = std::dynamic_pointer_cast<Quests>(child)) out.push_back(item);
        return out;
    }
    /// The texts of the rich-text views under the frame, in child order.
    static std::vector<std::string> richTexts(GUIWidget& frame) {
        std::vector<std::string> out;
        for (const auto& child : frame.getChildren())
            if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.push_back(view->getText());
        return out;
    }
    std::size_t welcomeLines() const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.find("notification " + std::to_string(facts::kWelcomeNoticeId) + " welcome") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(WelcomeNoticeEndToEnd, TheFirstEntryShowsTheWelcomeMessageOnceAndItCloses) {
    enterAsNewPlayer("welcome@example.org", "welcome-pass-52", "Гость");
    if (HasFatalFailure()) return;
    const int uid = World::getInstance()->getUserVO()->getId();
    ASSERT_TRUE(stepsUntil([] { return quests().size() == 1; }, std::chrono::seconds(2)));
    auto item = quests()[0];

    // The title above the text, the potions' cell with its count, no icon area, no tag left.
    EXPECT_FALSE(item->getIcon());
    auto column = item->getTextColumn();
    ASSERT_TRUE(column);
    const std::vector<std::string> texts = richTexts(*column);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], facts::kWelcomeNoticeTitle);
    EXPECT_EQ(texts[0].find("QUESTITEM"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Добро пожаловать в Квиллмур"), std::string::npos) << texts[0];
    const auto& views = column->getChildren();
    EXPECT_GT(views[1]->getY(), views[0]->getY());
    auto cells = item->getCellsRow();
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->getChildren().size(), 1u);
    auto cell = std::dynamic_pointer_cast<GUICell>(cells->getChildren()[0]);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getItemId(), facts::kPotionItemTpl);
    ASSERT_TRUE(cell->getCountLabel());
    EXPECT_EQ(cell->getCountLabel()->getText(), std::to_string(facts::kWelcomeNoticeItemCount));

    // The item's panel, 20 units inside its left edge at its vertical centre, has the generated
    // notification panel's colour.
    ASSERT_TRUE(item->isVisible());
    step();
    auto picture = shoot("shown");
    ASSERT_TRUE(picture);
    const cocos2d::CCPoint at =
        item->nodeToWorld(cocos2d::CCPoint(20.f, static_cast<float>(item->getHeight()) / 2));
    const Rgb seen = pixel(*picture, at);
    EXPECT_TRUE(near(seen, Rgb{238, 224, 192})) << text(seen);

    // About 4 s of shown time close it.
    ASSERT_TRUE(stepsUntil([] { return quests().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(welcomeLines(), 1u);

    // A second entry of the same character brings none.
    signInAgain("welcome@example.org", "welcome-pass-52", uid);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(quests().empty());
    EXPECT_EQ(welcomeLines(), 1u);
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines())
        if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace welcome_notice_e2e
}  // namespace qm::test
