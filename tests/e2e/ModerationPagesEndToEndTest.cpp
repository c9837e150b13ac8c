// The staff's pages against the double, the client being a moderator and guard, with two players
// on the wire: A's line on the location channel, B's complaint about it reaching the client's
// complaints page; the gag form gagging A (whose next line the double refuses); the punishment
// form punishing A by template.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/GUIComplainPage.h"
#include "modules/moderation/GUIGagPage.h"
#include "modules/moderation/GUIPrisonPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace moderation_pages_e2e {
namespace {

namespace dc = qm::devcontent;
const std::string kStaff = "Модератор";

class ModerationPagesEndToEnd : public EndToEndOnLocation {
protected:
    ModerationPagesEndToEnd() : EndToEndOnLocation("moderation", "moderation_") { stepsLimit = std::chrono::seconds(30); }
    std::vector<std::string> extraServerArguments() const override {
        return {"--access=" + kStaff + ":gameModerator,guard"};
    }

    /// The page shown on the running main screen, as the moderation window holds it.
    template <class Page>
    std::shared_ptr<Page> showPage() {
        auto page = std::make_shared<Page>();
        page->init();
        page->setSize(1000, 640);
        // The moderation window's panel under the page, so that its picture reads.
        if (auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8)) page->addDecoration(panel);
        gui()->addChild(page, 100.f, 0);
        page->open();
        page->onPageShown();
        return page;
    }
    void hidePage(const std::shared_ptr<GUIPropertyPage>& page) {
        page->onPageHidden();
        gui()->removeChild(std::shared_ptr<GUIWidget>(page), true);
    }
    /// A click as the button delivers it: queued on the button, handed to its target (the page)
    /// by the next frames.
    void press(GUIWidget& /*page*/, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint());
        for (int i = 0; i < 2; ++i) step();
    }
    /// The double logged the command as accepted.
    bool accepted(const std::string& name) const {
        for (const std::string& line : commandsWith("cmd " + name + " "))
            if (line.find(" ok") != std::string::npos) return true;
        return false;
    }

    PeerPlayer peerA{server};
    PeerPlayer peerB{server};
};

TEST_F(ModerationPagesEndToEnd, StaffReadAComplaintGagAndPunishByTemplate) {
    for (PeerPlayer* peer : {&peerA, &peerB}) peer->useServer(server);
    ASSERT_TRUE(peerA.signUp("a@example.org", "Аника")) << peerA.lastError().dump();
    ASSERT_TRUE(peerA.enter());
    ASSERT_TRUE(peerB.signUp("b@example.org", "Борислав")) << peerB.lastError().dump();
    ASSERT_TRUE(peerB.enter());
    enterAsNewPlayer("staff@example.org", "secret-pass-43", kStaff);
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    const int area = dc::chatChannelFacts(std::string_view("area"))->channel;

    // 5. A's line, B's complaint: the complaints page shows one dark row; "Копировать".
    peerB.clearEvents();
    const auto said = peerA.sendChat("купите золото", area);
    ASSERT_TRUE(said && said->get("status").toBool());
    const auto heard = peerB.waitFor("chatMessage");
    ASSERT_TRUE(heard);
    core::Amf complaint(core::AmfKind::Array);
    complaint["type"] = "chat";
    complaint["from"] = peerA.nick();
    complaint["msg"] = "другой текст";  // the double sends the line it delivered, not this
    complaint["msgTime"] = heard->get("msgTime");
    complaint["channel"] = area;
    complaint["key"] = heard->get("key");
    complaint["lang"] = "ru";
    complaint["to"] = core::Amf(core::AmfKind::Array);
    const auto complained = peerB.call("complain", complaint);
    ASSERT_TRUE(complained && complained->get("status").toBool()) << (complained ? complained->dump() : "");
    ASSERT_TRUE(stepsUntil([this] { return user()->getComplaints().size() == 1; }));

    auto complaints = showPage<GUIComplainPage>();
    ASSERT_EQ(complaints->getRows().size(), 1u);
    std::string text;
    std::shared_ptr<GUIWidget> copy;
    for (const auto& child : complaints->getRows()[0]->getChildren()) {
        if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child))
            text = view->getText();
        else
            copy = child;
    }
    EXPECT_NE(text.find("{usermenu " + peerB.nick() + ",0,0}"), std::string::npos) << text;
    EXPECT_NE(text.find("<b>"), std::string::npos) << text;
    EXPECT_NE(text.find("{usermenu " + peerA.nick() + ",0,0}: купите золото"), std::string::npos) << text;
    EXPECT_EQ(text.find("другой текст"), std::string::npos) << text;
    for (int i = 0; i < 10; ++i) step();
    shoot("complaints");
    Platform::setClipboardText("");
    ASSERT_TRUE(copy);
    press(*copy, copy);
    EXPECT_EQ(Platform::getClipboardText(),
              GUIComplainPage::clockTime(heard->get("msgTime").toDouble()) + peerA.nick() + ": купите золото");
    hidePage(complaints);

    // 6. The gag form: A, "Флуд", 5 minutes; the nick field empties; A's next line is refused.
    auto gag = showPage<GUIGagPage>();
    gag->setNick(peerA.nick());
    gag->onPageShown();
    std::shared_ptr<GUIWidget> flood;
    for (const auto& [id, button] : gag->getReasonButtons())
        if (id == dc::kGagReasons[0].id) flood = button;
    ASSERT_TRUE(flood);
    press(*flood, flood);
    EXPECT_EQ(gag->getPeriod(), dc::kGagPeriods[0].seconds);
    for (int i = 0; i < 10; ++i) step();
    shoot("gag");
    press(*gag, gag->getSendButton());
    ASSERT_TRUE(stepsUntil([this] { return accepted("setGag"); })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&gag] { return !gag->isWaiting(); }));
    EXPECT_EQ(gag->getNameEdit()->getText(), "");
    EXPECT_TRUE(gag->getSendButton()->isInteractive());
    const auto refused = peerA.sendChat("ещё золото", area);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->get("status").toBool());
    EXPECT_EQ(refused->get("error").toString(), "На Вас наложен кляп");
    hidePage(gag);

    // 7. The punishment form of a guard: no boxes, no own reason; template 3 after "Да".
    auto prison = showPage<GUIPrisonPage>();
    prison->setNick(peerA.nick());
    prison->onPageShown();
    EXPECT_TRUE(prison->getTypeBoxes().empty());
    EXPECT_TRUE(prison->getMoneyTypeBoxes().empty());
    std::shared_ptr<GUIWidget> rough;
    for (const auto& [id, button] : prison->getListButtons()) {
        EXPECT_NE(id, -1) << "no own reason without superGuard";
        EXPECT_NE(id, dc::kPunishmentTpls[1].id) << "no real-money template without superGuard";
        if (id == dc::kPunishmentTpls[2].id) rough = button;
    }
    ASSERT_TRUE(rough);
    press(*rough, rough);
    for (int i = 0; i < 10; ++i) step();
    shoot("punishment");
    alerts.clear();
    press(*prison, prison->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Внимание: Вы уверены, что хотите наложить наказание без права выкупа?");
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_TRUE(commandsWith("cmd setPunishment").empty());
    peerA.clearEvents();
    lastButtons.front().callback();  // "Да"
    ASSERT_TRUE(stepsUntil([this] { return accepted("setPunishment"); })) << testing::PrintToString(commands());
    const auto punished = peerA.waitFor("punishmentInfo");
    ASSERT_TRUE(punished);
    EXPECT_EQ(punished->get("punishments").get("1").get("reason").toString(), dc::kPunishmentTpls[2].reason);
    ASSERT_TRUE(stepsUntil([&prison] { return !prison->isWaiting(); }));
    EXPECT_EQ(prison->getNameEdit()->getText(), "");
    hidePage(prison);
}

}  // namespace
}  // namespace moderation_pages_e2e
}  // namespace qm::test
