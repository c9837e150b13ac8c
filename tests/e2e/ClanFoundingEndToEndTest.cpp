// The clan window's registration, information and applications tabs against the development
// server, with a second player of the same faction: founding a clan after buying its charter,
// the tax refused for want of money, describing the clan, taking the peer in, and dissolving the
// clan on the double's timer (its delay shortened to three seconds).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/ScrollableTable.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/clans/GUIClanExactionsPage.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanListPage.h"
#include "modules/clans/GUIClanRegistrationPage.h"
#include "modules/clans/GUIInfoPage.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/ClanVO.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace clan_founding_e2e {
namespace {

namespace dc = devcontent;
using namespace std::chrono_literals;

constexpr const char* kFounder = "Основатель";
constexpr const char* kApplicant = "Претендент";
constexpr const char* kClanTitle = "Туманные дозорные";
constexpr const char* kDescription = "Мы стережём гавань от заката до рассвета";

const std::string kTabs = "static/data/gui/clans/tabs/";
const std::vector<std::string> kNoClanTabs = {kTabs + "clans.png", kTabs + "registr.png"};
const std::vector<std::string> kClanTabs = {kTabs + "clans.png",   kTabs + "clans.png",   kTabs + "info.png",
                                            kTabs + "members.png", kTabs + "diplomat.png", kTabs + "roles.png",
                                            kTabs + "buhgalteria.png"};

core::Amf args(std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

class ClanFoundingEndToEnd : public EndToEndOnLocation {
protected:
    ClanFoundingEndToEnd() : EndToEndOnLocation("clans", "clanfounding_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--clan_dissolve_seconds=3"}; }


    std::shared_ptr<GUIClanInfoWindow> clanWindow() const { return gui()->getClanInfoWindow(); }
    std::shared_ptr<GUIClanRegistrationPage> registration() const { return clanWindow()->getRegistrationPage(); }
    std::shared_ptr<GUIClanExactionsPage> applications() const { return clanWindow()->getExactionsPage(); }
    std::shared_ptr<GUIInfoPage> information() const {
        for (const auto& page : clanWindow()->getClanPages())
            if (auto info = std::dynamic_pointer_cast<GUIInfoPage>(page)) return info;
        return nullptr;
    }
    std::vector<std::string> icons() const {
        std::vector<std::string> out;
        const auto& sheet = clanWindow()->getSheet();
        for (int i = 0; i < sheet->getPageCount(); ++i) out.push_back(sheet->getPage(i)->getIcon());
        return out;
    }
    void showPage(const std::shared_ptr<GUIPropertyPage>& page) {
        ASSERT_TRUE(page);
        clanWindow()->getSheet()->selectPage(page);
        for (int i = 0; i < 3; ++i) step();
    }
    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    static void press(const std::shared_ptr<GUIWidget>& button) {
        auto clickable = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(button);
        ASSERT_TRUE(clickable);
        ASSERT_TRUE(clickable->getAction());
        clickable->getAction()();
    }
    /// Presses the button and waits until the double accepted the command it sent.
    void pressAndWait(const std::string& cmd, const std::shared_ptr<GUIWidget>& button) {
        const int seq = getNextCommandSeq();
        press(button);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(answered(cmd, seq, true)) << testing::PrintToString(commands()) << testing::PrintToString(alerts);
    }
    void peerCall(const std::string& cmd, core::Amf arguments) {
        const auto reply = peer->call(cmd, std::move(arguments));
        ASSERT_TRUE(reply) << cmd;
        ASSERT_TRUE(reply->get("status").toBool()) << cmd << ": " << reply->get("error").toString();
    }
    /// The rows of the applications table below its header.
    std::vector<std::shared_ptr<GUIClanExactionFrame>> applicationRows() const {
        std::vector<std::shared_ptr<GUIClanExactionFrame>> out;
        collect(*applications()->getList()->getContent(), out);
        return out;
    }
    static void collect(GUIWidget& in, std::vector<std::shared_ptr<GUIClanExactionFrame>>& out) {
        for (const auto& child : in.getChildren()) {
            auto widget = std::dynamic_pointer_cast<GUIWidget>(child);
            if (!widget) continue;
            if (auto row = std::dynamic_pointer_cast<GUIClanExactionFrame>(widget))
                out.push_back(row);
            else
                collect(*widget, out);
        }
    }
    int charters() const { return user()->getBag().countByTemplate(dc::kClanCharterItemTpl, "bag"); }

    std::unique_ptr<PeerPlayer> peer;
};

TEST_F(ClanFoundingEndToEnd, FoundingTaxDescribingTakingInAndDissolving) {
    peer = std::make_unique<PeerPlayer>(server);
    ASSERT_TRUE(peer->signUp("clan-applicant@example.org", kApplicant)) << peer->lastError().dump();
    enterAsNewPlayer("clan-founder@example.org", "secret-pass-75", kFounder);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(peer->enter()) << peer->lastError().dump();
    ASSERT_EQ(user()->getKind(), 1);

    // 1. The button panel's clans button opens the window with the list and registration tabs.
    auto clansButton = gui()->getButtonPanel()->findButton("clans");
    ASSERT_TRUE(clansButton);
    ASSERT_TRUE(stepsUntil([&] { return clansButton->getButtonFrame()->isVisible(); }));
    click(centreOf(*clansButton->getButtonFrame()));
    ASSERT_TRUE(stepsUntil([&] { return clanWindow()->isOpen(); }));
    EXPECT_EQ(icons(), kNoClanTabs);
    showPage(registration());
    if (HasFatalFailure()) return;
    auto page = registration();
    // The charter is missing: the documents show and the register button is greyed.
    ASSERT_EQ(charters(), 0);
    EXPECT_TRUE(page->getItemsPanel()->isVisible());
    EXPECT_FALSE(page->getReadyFrame()->isVisible());
    EXPECT_EQ(static_cast<int>(page->getRegisterButton()->getOpacity()), 127);
    shoot("registration");

    // The charter bought at the global store: on the next frames the ready note and a live button.
    const std::vector<const NpcItem*> offers =
        World::getInstance()->findNpcItems(dc::kClanCharterItemTpl, dc::kShopNpcId, false);
    ASSERT_FALSE(offers.empty());
    const int startMoney = user()->getMoney();
    ASSERT_TRUE(user()->purchase({PurchaseLine{offers.front(), 1}}, std::string(), std::string()));
    ASSERT_TRUE(stepsUntil([&] { return charters() == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return page->getReadyFrame()->isVisible(); }));
    EXPECT_FALSE(page->getItemsPanel()->isVisible());
    EXPECT_EQ(static_cast<int>(page->getRegisterButton()->getOpacity()), 255);
    const int moneyBefore = user()->getMoney();
    EXPECT_EQ(moneyBefore, startMoney - dc::kClanCharterPrice);
    shoot("ready");

    // 2. A name of three letters, then a valid name without an emblem: the alerts, nothing sent.
    page->getNameEdit()->setText("Лес");
    press(page->getRegisterButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.back().find("Введите название клана (4-25 символов)"), std::string::npos) << alerts.back();
    page->getNameEdit()->setText(kClanTitle);
    press(page->getRegisterButton());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts.back().find("Эмблема не выбрана"), std::string::npos) << alerts.back();
    alerts.clear();
    EXPECT_TRUE(commandsWith("cmd createClan").empty());

    // An emblem chosen: the preview shows its picture's colour.
    ASSERT_FALSE(page->getOfferedEmblems().empty());
    const int emblemId = page->getOfferedEmblems().front();
    auto emblemButton =
        std::dynamic_pointer_cast<Gui::Button::ActionAdapter::Widget<GUIFrame>>(page->getEmblemButtons().front());
    ASSERT_TRUE(emblemButton);
    emblemButton->getAction()();
    EXPECT_EQ(page->getSelectedEmblemId(), emblemId);
    const dc::ClanEmblemFacts* emblem = nullptr;
    for (const auto& facts : dc::kClanEmblems)
        if (facts.id == emblemId) emblem = &facts;
    ASSERT_TRUE(emblem);
    EXPECT_FALSE(emblem->unique);
    for (int i = 0; i < 5; ++i) step();
    auto picture = shoot("emblem");
    ASSERT_TRUE(picture);
    // The generated picture is split in two colours: its left half holds the emblem's own.
    auto preview = page->getEmblemPreview();
    const Rgb seen = pixel(*picture, preview->nodeToWorld(cocos2d::CCPoint(preview->getWidth() / 4.f,
                                                                           preview->getHeight() / 2.f)));
    EXPECT_TRUE(near(seen, Rgb{emblem->r, emblem->g, emblem->b})) << text(seen);

    // "Зарегистрировать клан": the double founds it; the price and the charter are taken; the six
    // clan tabs show.
    pressAndWait("createClan", page->getRegisterButton());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return icons() == kClanTabs; })) << testing::PrintToString(icons());
    const double foundedAt = user()->getClan()->getDissolveTime() - dc::kClanTaxInterval;
    const int clanId = user()->getClan()->getId();
    EXPECT_GE(clanId, dc::kFirstFoundedClanId);
    EXPECT_EQ(user()->getClan()->getTitle(), kClanTitle);
    EXPECT_TRUE(user()->isClanLeader());
    EXPECT_EQ(user()->getMoney(), moneyBefore - dc::kClanRegisterPrice);
    EXPECT_EQ(charters(), 0);

    // 3. The information tab: the title, the level, the tax button of six days.
    auto info = information();
    showPage(info);
    if (HasFatalFailure()) return;
    EXPECT_EQ(info->getTitleLabel()->getText(), kClanTitle);
    EXPECT_NE(info->getExperienceText().find("Клан 1 уровня"), std::string::npos) << info->getExperienceText();
    EXPECT_GE(getServerTime(), foundedAt);
    ASSERT_TRUE(info->getTaxButton());
    EXPECT_NE(info->getTaxCaption().find("(оплачено на 6д.)"), std::string::npos) << info->getTaxCaption();
    EXPECT_NE(info->getTaxCaption().find("{money " + std::to_string(dc::kClanTaxAmount) + "}"), std::string::npos)
        << info->getTaxCaption();
    EXPECT_TRUE(info->getDissolveButton()->isVisible());
    for (int i = 0; i < 3; ++i) step();
    shoot("information");
    // The double decides from its own purse: the start money less the charter and the
    // registration price is short of the tax, so it refuses and takes nothing.
    const int beforeTax = user()->getMoney();
    ASSERT_EQ(beforeTax, dc::kStartGameMoney - dc::kClanCharterPrice - dc::kClanRegisterPrice);
    ASSERT_LT(beforeTax, dc::kClanTaxAmount);
    const double paidUntil = user()->getClan()->getDissolveTime();
    const int taxSeq = getNextCommandSeq();
    press(info->getTaxButton());
    ASSERT_TRUE(answered("payClanTax", taxSeq, false)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_NE(alerts.back().find("Недостаточно денег"), std::string::npos) << alerts.back();
    alerts.clear();
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(user()->getMoney(), beforeTax);
    EXPECT_EQ(user()->getClan()->getDissolveTime(), paidUntil);
    EXPECT_TRUE(info->getTaxButton());

    // 4. The description: edited and saved; shown again, the double's copy is asked for and shown.
    ASSERT_TRUE(info->getEditButton()->isVisible());
    press(info->getEditButton());
    ASSERT_TRUE(info->getSaveButton()->isVisible());
    info->getDescriptionEditor()->setText(kDescription);
    pressAndWait("setClanDescription", info->getSaveButton());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return user()->getClan()->getDescription() == kDescription; }));
    const std::size_t asked = commandsWith("cmd getClanDescription").size();
    showPage(clanWindow()->getListPage());
    if (HasFatalFailure()) return;
    showPage(info);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd getClanDescription").size() > asked; }));
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(user()->getClan()->getDescription(), kDescription);
    EXPECT_EQ(info->getDescriptionEditor()->getText(), kDescription);
    EXPECT_FALSE(info->getSaveButton()->isVisible());
    shoot("described");

    // 5. The peer applies: the applications tab lists it; accepted, the row goes and the peer
    // receives its clan.
    showPage(applications());
    if (HasFatalFailure()) return;
    peerCall("sendClanExaction", args({{"clanId", clanId}}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return applicationRows().size() == 1; }))
        << applications()->getProvider()->applicants().size();
    auto row = applicationRows().front();
    EXPECT_EQ(row->getUserLine()->getUser().m_fields.getString(2), kApplicant);
    for (int i = 0; i < 3; ++i) step();
    shoot("applications");
    pressAndWait("acceptClanExaction", row->getAcceptButton());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return applicationRows().empty(); }));
    EXPECT_TRUE(applications()->getProvider()->applicants().empty());
    const auto joined = peer->waitFor("userInfo", 10s, [clanId](const core::Amf& e) {
        return e.get("clan").get("id").toInt() == clanId;
    });
    ASSERT_TRUE(joined);
    ASSERT_TRUE(stepsUntil([&] { return user()->getClan()->findMember(kApplicant) != nullptr; }));

    // 6. "Расформировать клан", "Да": the stop button and the countdown; three seconds later the
    // double dissolves the clan and the window falls back to the list and registration tabs.
    showPage(info);
    if (HasFatalFailure()) return;
    press(info->getDissolveButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.back().find("Вы действительно хотите расформировать клан?"), std::string::npos);
    alerts.clear();
    ASSERT_FALSE(lastButtons.empty());
    const int seq = getNextCommandSeq();
    lastButtons.front().callback();
    ASSERT_TRUE(answered("dissolveClan", seq, true)) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getClan() && user()->getClan()->getId() == clanId && user()->getClan()->getRemoveTime() > 0 &&
               info->getStopButton()->isVisible();
    }));
    const std::string counting = "Клан будет расформирован через ";
    ASSERT_TRUE(stepsUntil([&] {
        const std::string shown = info->getCountdownLabel()->getText();
        return shown.rfind(counting, 0) == 0 && shown.size() > counting.size();
    })) << info->getCountdownLabel()->getText();
    shoot("dissolving");
    const auto dissolved = peer->waitFor("clanDissolved", 15s);
    ASSERT_TRUE(dissolved);
    ASSERT_TRUE(framesUntil([&] { return icons() == kNoClanTabs; }, 15s)) << testing::PrintToString(icons());
    EXPECT_FALSE(user()->getClan() && user()->getClan()->getId() == clanId);
    EXPECT_EQ(serverLines("clan " + std::to_string(clanId) + " dissolved").size(), 1u);
    for (int i = 0; i < 5; ++i) step();
    shoot("dissolved");
    // No alert and no refusal but the tax one provoked above.
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : commands())
        if (line.find(" error") != std::string::npos) EXPECT_EQ(line.rfind("cmd payClanTax", 0), 0u) << line;
}

}  // namespace
}  // namespace clan_founding_e2e
}  // namespace qm::test
