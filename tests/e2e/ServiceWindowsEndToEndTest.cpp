// The curse dialog and the help window against the development server run with --kit=curse: the
// user menu's "Наложить порчу" on another player lists the bag's two scrolls, a press casts one
// (the double takes a piece from the bag and puts the curse on the peer), and the button panel's
// "Учебник" and a help link open the help window on their chapters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/HelpFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/ModuleRequests.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/service/help/GUIHelpWindow.h"
#include "modules/store/GUIAuctionButton.h"
#include "records/UserRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace service_windows_e2e {
namespace {

namespace dc = devcontent;

constexpr const char* kCasterNick = "Чародей";
constexpr const char* kTargetNick = "Мишень";
constexpr int kCurseUserMenuEntry = 148;

class ServiceWindowsEndToEnd : public EndToEndOnLocation {
protected:
    ServiceWindowsEndToEnd() : EndToEndOnLocation("service windows", "service_") {
        stepsLimit = std::chrono::seconds(20);
    }
    std::vector<std::string> extraServerArguments() const override { return {"--kit=curse"}; }

    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    /// The widget's rectangle in window points.
    static cocos2d::CCRect worldBox(GUIWidget& widget) {
        const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b =
            widget.nodeToWorld(cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
        return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    /// The public record of the nick through "getUserPubData" (bus 215 of its number).
    BaseUser publicRecord(const std::string& nick) {
        const int seq = ScriptClient::getUserPubData(nick);
        EXPECT_GT(seq, 0);
        BaseUser record;
        const bool arrived = stepsUntil([&] {
            for (const auto& params : replies.of(BusEvent::kUserPubData))
                if (boost::any_cast<int>(params.at("seq")) == seq) {
                    record = boost::any_cast<BaseUser>(params.at("user"));
                    return true;
                }
            return false;
        });
        EXPECT_TRUE(arrived);
        return record;
    }
    /// The dialog's cells, left to right and top down.
    static std::vector<std::shared_ptr<GUIItemCell>> cells(const GUICurseUserDialog& dialog) {
        std::vector<std::shared_ptr<GUIItemCell>> out;
        for (const auto& row : dialog.getGrid()->getChildren())
            for (const auto& child : row->getChildren())
                if (auto cell = std::dynamic_pointer_cast<GUIItemCell>(child)) out.push_back(cell);
        return out;
    }
    int bagCount(int itemTplId) const {
        const ItemData* item =
            World::getInstance()->getUserVO()->getBag().findByTemplateInPlace(itemTplId, "bag");
        return item ? item->getPlace("bag") : 0;
    }
    std::vector<std::string> errorReplies() const {
        std::vector<std::string> out;
        for (const std::string& line : commands())
            if (line.find(" error") != std::string::npos) out.push_back(line);
        return out;
    }
    /// The parts the help list shows unfolded.
    static std::vector<int> expandedParts(const GUIHelpWindow& window) {
        std::vector<int> out;
        const auto list = window.getList();
        for (int i = 0; list && i < list->getItemCount(); ++i)
            if (auto part = std::dynamic_pointer_cast<GUIHelpGroupItem>(list->getItemAt(i)))
                if (part->isExpanded()) out.push_back(part->getPartId());
        return out;
    }

    BusRecorder replies{BusEvent::kUserPubData};
};

TEST_F(ServiceWindowsEndToEnd, AScrollFromTheBagCursesThePeer) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("curse-target@example.org", kTargetNick)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    enterAsNewPlayer("curse-caster@example.org", "curse-pass-5", kCasterNick);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return bagCount(dc::kWeaknessScrollItemTpl) == 2; }));
    const auto dialog = gui()->getCurseUserDialog();
    ASSERT_TRUE(dialog);

    // The user menu on the peer: "Наложить порчу" opens the dialog with the two scrolls, the
    // lower "order" (curse 2's scroll) on the left, and no machinoid.
    const BaseUser record = publicRecord(kTargetNick);
    ASSERT_TRUE(UserMenuActions::buildEntries(record, nullptr).count(kCurseUserMenuEntry));
    UserMenuActions::runAction(kCurseUserMenuEntry, record);
    ASSERT_TRUE(stepsUntil([&] { return dialog->isOpen(); }));
    EXPECT_EQ(dialog->getName(), "curseUserDialog");
    const auto listed = cells(*dialog);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->getItemData().getItemTplId(), dc::kSlownessScrollItemTpl);
    EXPECT_EQ(listed[1]->getItemData().getItemTplId(), dc::kWeaknessScrollItemTpl);
    for (int i = 0; i < 30; ++i) step();  // the dialog's fade-in
    shoot("curse_dialog");

    // The pointer over the stack of two shows its actions; a click on the item casts curse 1 on
    // the peer and the dialog closes.
    hover(centreOf(*listed[1]));
    for (int i = 0; i < 5; ++i) step();
    click(centreOf(*listed[1]));
    ASSERT_TRUE(stepsUntil([&] { return !serverLines("curse 1 on " + std::string(kTargetNick)).empty(); }))
        << testing::PrintToString(commands());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(stepsUntil([&] { return bagCount(dc::kWeaknessScrollItemTpl) == 1; }))
        << bagCount(dc::kWeaknessScrollItemTpl);
    EXPECT_EQ(bagCount(dc::kSlownessScrollItemTpl), 1);
    const auto buff = peer.waitFor("addBuff", std::chrono::seconds(10), [](const core::Amf& e) {
        return e.dump().find(std::to_string(dc::kWeaknessBuffItemTpl)) != std::string::npos;
    });
    EXPECT_TRUE(buff) << "the peer got no curse";
    EXPECT_EQ(commandsWith("cmd curse ").size(), 1u);
    EXPECT_TRUE(errorReplies().empty()) << testing::PrintToString(errorReplies());
}

TEST_F(ServiceWindowsEndToEnd, TheTutorialButtonAndAHelpLinkOpenTheirChapters) {
    enterAsNewPlayer("help-reader@example.org", "help-pass-5", "Читатель");
    if (HasFatalFailure()) return;
    const auto help = gui()->getHelpWindow();
    ASSERT_TRUE(help);

    // "Учебник" on the button panel opens the window on the default chapter.
    auto button = gui()->getButtonPanel()->findButton("helpInfo");
    ASSERT_TRUE(button);
    ASSERT_TRUE(stepsUntil([&] { return button->getButtonFrame()->isVisible(); }));
    click(centreOf(*button->getButtonFrame()));
    ASSERT_TRUE(stepsUntil([&] { return help->isOpen(); }));
    EXPECT_EQ(help->getName(), "helpInfo");
    // Each part's picture, once read, lies within its header and left of the title.
    std::vector<std::shared_ptr<GUIHelpGroupItem>> parts;
    for (int i = 0; i < help->getList()->getItemCount(); ++i)
        if (auto part = std::dynamic_pointer_cast<GUIHelpGroupItem>(help->getList()->getItemAt(i)))
            parts.push_back(part);
    ASSERT_EQ(parts.size(), std::size(dc::kHelpParts));
    auto pictureOf = [](const GUIAuctionButton& header) -> std::shared_ptr<GUILazySprite> {
        for (const auto& child : header.getChildren())
            if (auto sprite = std::dynamic_pointer_cast<GUILazySprite>(child)) return sprite;
        return nullptr;
    };
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& part : parts) {
            auto picture = pictureOf(*part->getHeader());
            if (!picture || picture->getWidth() <= 0) return false;
        }
        return true;
    }));
    for (const auto& part : parts) {
        auto& header = *part->getHeader();
        auto picture = pictureOf(header);
        const cocos2d::CCRect box = worldBox(*picture);
        const cocos2d::CCRect headerBox = worldBox(header);
        ASSERT_TRUE(header.getLabel());
        const cocos2d::CCRect title = worldBox(*header.getLabel());
        EXPECT_LE(box.getMaxX(), title.getMinX()) << "part " << part->getPartId();
        EXPECT_GE(box.getMinY(), headerBox.getMinY() - 1.f) << "part " << part->getPartId();
        EXPECT_LE(box.getMaxY(), headerBox.getMaxY() + 1.f) << "part " << part->getPartId();
    }
    shoot("help_default");

    // The module with a part and a chapter switches the open window to that chapter at once,
    // with its part alone unfolded.
    EventParams params;
    params["partId"] = dc::kHelpFightPartId;
    params["chapterId"] = dc::kHelpFightChapterId;
    openModule("helpInfo", params);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(help->isOpen());
    EXPECT_EQ(help->getChapterId(), dc::kHelpFightChapterId);
    EXPECT_EQ(help->getPartId(), dc::kHelpFightPartId);
    EXPECT_EQ(expandedParts(*help), std::vector<int>{dc::kHelpFightPartId});
    shoot("help_fight_chapter");
    EXPECT_TRUE(errorReplies().empty()) << testing::PrintToString(errorReplies());
}

}  // namespace
}  // namespace service_windows_e2e
}  // namespace qm::test
