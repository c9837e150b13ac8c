// The clan window against the development server, with a second player of the same faction: the
// list of the double's clans (search, sort, the clan's site page), applying and being declined,
// then founding a clan, taking the other player in and giving ranks and the lead.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ProcessStoreItem.h"
#include "game/script/ScriptClient.h"
#include "game/script/UrlQuery.h"
#include "game/sender/CommandSender.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/ClanInfoFrame.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/GUIClanListPage.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/GameSiteUrl.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace clans_e2e {
namespace {

namespace dc = devcontent;

constexpr const char* kPlayer = "Летописец";
constexpr const char* kPeer = "Соратник";
constexpr const char* kPeerClan = "Лесные лисы";
constexpr const char* kOwnClan = "Туманные стрелки";
constexpr int kEmblem = 7;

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

class ClansEndToEnd : public EndToEndOnLocation {
protected:
    ClansEndToEnd() : EndToEndOnLocation("clans", "clans_") {}

    /// The client's player and the peer, both of faction 1 and without a clan.
    void enterBoth(const char* email) {
        peer = std::make_unique<PeerPlayer>(server);
        ASSERT_TRUE(peer->signUp(std::string("peer-") + email, kPeer)) << peer->lastError().dump();
        enterAsNewPlayer(email, "secret-pass-31", kPlayer);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(peer->enter()) << peer->lastError().dump();
        ASSERT_EQ(user()->getKind(), 1);
    }

    std::shared_ptr<GUIClanInfoWindow> clanWindow() const { return gui()->getClanInfoWindow(); }
    std::shared_ptr<GUIClanListPage> listPage() const { return clanWindow()->getListPage(); }
    ClanListProvider& provider() const { return *listPage()->getProvider(); }
    std::vector<std::string> icons() const {
        std::vector<std::string> out;
        const auto& sheet = clanWindow()->getSheet();
        for (int i = 0; i < sheet->getPageCount(); ++i) out.push_back(sheet->getPage(i)->getIcon());
        return out;
    }
    std::vector<int> shownIds() const {
        std::vector<int> out;
        for (const auto& clan : provider().getShownClans()) out.push_back(clan.getId());
        return out;
    }
    /// Opens the window as the "K" key does (319 {"module": "clans"}) and waits for a list
    /// asked for after `asked` getClanList lines and holding `clans` clans.
    void openWindow(std::size_t clans) {
        const std::size_t asked = commandsWith("cmd getClanList").size();
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("clans")}});
        ASSERT_TRUE(stepsUntil([&] { return clanWindow()->isOpen(); }));
        ASSERT_TRUE(stepsUntil([&] {
            return commandsWith("cmd getClanList").size() > asked && provider().getAllClans().size() == clans &&
                   row(provider().getShownClans().front().getId()) != nullptr;
        })) << testing::PrintToString(commands());
    }

    /// The shown row of the clan in the list, or null.
    std::shared_ptr<ClanInfoFrame> row(int clanId) const {
        return find<ClanInfoFrame>(*listPage()->getList()->getContent(),
                                   [clanId](ClanInfoFrame& r) { return r.getClan().getId() == clanId; });
    }
    std::shared_ptr<TableRow> headerRow() const {
        return find<TableRow>(*listPage()->getList()->getContent(), [](TableRow& r) { return r.isHeader(); });
    }
    template <class W>
    static std::shared_ptr<W> find(GUIWidget& in, const std::function<bool(W&)>& match) {
        for (const auto& child : in.getChildren()) {
            auto widget = std::dynamic_pointer_cast<GUIWidget>(child);
            if (!widget) continue;
            if (auto found = std::dynamic_pointer_cast<W>(widget); found && match(*found)) return found;
            if (auto deeper = find<W>(*widget, match)) return deeper;
        }
        return nullptr;
    }
    /// The row's status: the label's text, or the apply button's caption.
    std::string status(int clanId) const {
        auto r = row(clanId);
        if (!r) return "no row";
        if (r->getApplyButton()) return "button";
        return r->getStatusLabel()->isVisible() ? r->getStatusLabel()->getText() : std::string();
    }

    /// The rank list's entries: caption and checked, top first.
    std::vector<std::pair<std::string, bool>> entries() const {
        std::vector<std::pair<std::string, bool>> out;
        const auto& list = gui()->getClanGenericListWindow()->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i)
            if (auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(list->getItemAt(i)))
                out.emplace_back(captionOf(*box), box->isChecked());
        return out;
    }
    void choose(const std::string& caption) {
        const auto& list = gui()->getClanGenericListWindow()->getList();
        for (int i = 0; i < list->getItemCount(); ++i)
            if (auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(list->getItemAt(i));
                box && captionOf(*box) == caption)
                return box->getAction()();
        ADD_FAILURE() << "no entry " << caption;
    }
    static std::string captionOf(const GUIFrame& frame) {
        std::string out;
        for (const auto& child : frame.getChildren()) {
            std::string text;
            if (auto label = std::dynamic_pointer_cast<GUILabel>(child))
                text = label->getText();
            else if (auto inner = std::dynamic_pointer_cast<GUIFrame>(child))
                text = captionOf(*inner);
            if (!text.empty()) out += (out.empty() ? "" : " ") + text;
        }
        return out;
    }

    /// Sends the command through the client and waits until the double logged its answer.
    template <class Send>
    void sendAndWait(const std::string& cmd, Send send) {
        const int seq = getNextCommandSeq();
        ASSERT_EQ(send(), seq);
        ASSERT_TRUE(answered(cmd, seq, true)) << testing::PrintToString(commands()) << testing::PrintToString(alerts);
    }
    /// The peer's command, accepted.
    void peerCall(const std::string& cmd, core::Amf arguments) {
        const auto reply = peer->call(cmd, std::move(arguments));
        ASSERT_TRUE(reply) << cmd;
        ASSERT_TRUE(reply->get("status").toBool()) << cmd << ": " << reply->get("error").toString();
    }
    void peerBuysTheCharter() {
        core::Amf line(core::AmfKind::Array);
        line["npcItemId"] = dc::kClanCharterOfferId;
        line["cnt"] = 1;
        core::Amf lines(core::AmfKind::Array);
        lines.append(line);
        peerCall("processStore", args({{"npcId", dc::kShopNpcId}, {"npcItems", lines}}));
    }

    // Made once the double runs (it takes the double's ports).
    std::unique_ptr<PeerPlayer> peer;
};

TEST_F(ClansEndToEnd, ListingSearchingApplyingAndBeingDeclined) {
    enterBoth("clans-list@example.org");
    if (HasFatalFailure()) return;

    // 1. The window with the list and registration tabs; the double's clans 1-6 under the header.
    openWindow(1 + std::size(dc::kListedClans));
    if (HasFatalFailure()) return;
    EXPECT_EQ(icons(), kNoClanTabs);
    EXPECT_EQ(provider().getCount(), 7);
    EXPECT_TRUE(headerRow());
    for (const auto& facts : dc::kListedClans)
        EXPECT_EQ(status(facts.id), facts.kind == 1 ? "button" : "Нельзя вступить в клан другой фракции") << facts.id;
    EXPECT_EQ(status(dc::kDevClanId), "button");
    // The level picture of "Стражи перевала" (level 4) shows its generated colour.
    auto guards = row(2);
    ASSERT_TRUE(guards);
    auto level = find<LevelIndicator>(*guards, [](LevelIndicator&) { return true; });
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getLevel(), 4);
    for (int i = 0; i < 5; ++i) step();
    auto picture = shoot("list");
    ASSERT_TRUE(picture);
    const dc::ClanLevelFacts& four = dc::kClanLevels[3];
    // The picture's plate, left of the shield and above the stars drawn on it.
    const auto levelPicture = find<GUILazySprite>(*level, [](GUILazySprite&) { return true; });
    ASSERT_NE(levelPicture, nullptr);
    const Rgb seen = pixel(*picture, levelPicture->nodeToWorld(cocos2d::CCPoint(levelPicture->getWidth() * 0.06f,
                                                                                 levelPicture->getHeight() * 0.6f)));
    EXPECT_TRUE(near(seen, Rgb{four.r, four.g, four.b})) << text(seen);

    // 2. A lower-case part of a title narrows the table; "Сбросить" restores it; "В клане" sorts
    // by members (most first); a title click opens the clan's page on the double's site.
    listPage()->setFilter("волки");
    EXPECT_EQ(shownIds(), std::vector<int>{3});
    listPage()->resetFilter();
    EXPECT_EQ(shownIds().size(), 6u);
    for (int i = 0; i < 5; ++i) step();
    auto header = headerRow();
    ASSERT_TRUE(header);
    const auto& membersCell = header->cells()[ClanListProvider::kByMembers];
    click(membersCell->nodeToWorld(
        cocos2d::CCPoint(membersCell->getWidth() / 2.f, membersCell->getHeight() / 2.f)));
    ASSERT_TRUE(stepsUntil([&] { return provider().getSortMode() == ClanListProvider::kByMembers; }));
    // The double's own clan counts its made-up members too, as its roster lists them.
    EXPECT_EQ(shownIds(), (std::vector<int>{4, 2, 6, 5, 1, 3}));
    ASSERT_TRUE(stepsUntil([&] { return row(3) != nullptr; }));
    row(3)->onWidgetEvent(row(3)->getTitleLabel().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], reencodeUrlQuery(MainScreen::gameSiteUrl("clan.php?title=Речные волки")));
    EXPECT_EQ(urls[0].rfind("https://", 0), 0u) << urls[0];
    EXPECT_NE(urls[0].find("/clan.php?title="), std::string::npos) << urls[0];

    // 3. The peer buys the charter and founds a clan over the wire; shown again, the list holds
    // it, and its button applies.
    const int peerMoney = peer->userInfo().get("money").get("1").toInt();
    peerBuysTheCharter();
    if (HasFatalFailure()) return;
    peerCall("createClan", args({{"title", kPeerClan}, {"emblemId", kEmblem}}));
    if (HasFatalFailure()) return;
    const auto founded = peer->waitFor("userInfo", std::chrono::seconds(10),
                                      [](const core::Amf& e) { return e.hasKey("clan"); });
    ASSERT_TRUE(founded);
    const int peerClan = founded->get("clan").get("id").toInt();
    EXPECT_EQ(founded->get("money").get("1").toInt(), peerMoney - dc::kClanCharterPrice - dc::kClanRegisterPrice);
    clanWindow()->close();
    openWindow(2 + std::size(dc::kListedClans));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return row(peerClan) != nullptr; }));
    EXPECT_EQ(row(peerClan)->getTitleLabel()->getText(), kPeerClan);
    auto button = std::dynamic_pointer_cast<Gui::Default::Button::Detail::ButtonWithTextImplFrame>(
        row(peerClan)->getApplyButton());
    ASSERT_TRUE(button);
    const std::size_t asked = commandsWith("cmd getClanList").size();
    sendAndWait("sendClanExaction", [&] {
        const int seq = getNextCommandSeq();
        button->getAction()();
        return seq;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        return std::count(alerts.begin(), alerts.end(),
                          std::string("Внимание: Заявка на вступление в клан \"") + kPeerClan + "\" отправлена") == 1;
    })) << testing::PrintToString(alerts);
    const auto application = peer->waitFor("clanExaction");
    ASSERT_TRUE(application);
    EXPECT_EQ(application->get("nick").toString(), kPlayer);
    clanWindow()->close();
    openWindow(2 + std::size(dc::kListedClans));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return status(peerClan) == "Заявка на вступление подана"; })) << status(peerClan);
    EXPECT_GT(commandsWith("cmd getClanList").size(), asked);

    // 4. The peer declines: the client is told, asks again, and the row offers the button.
    const std::size_t before = commandsWith("cmd getClanList").size();
    alerts.clear();
    peerCall("declineClanExaction", args({{"clanId", peerClan}, {"nick", kPlayer}}));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        return commandsWith("cmd getClanList").size() > before && status(peerClan) == "button";
    })) << status(peerClan);
    EXPECT_EQ(alerts,
              std::vector<std::string>{std::string("Внимание: Клан \"") + kPeerClan +
                                       "\" отклонил вашу заявку на вступление"});
    shoot("declined");
    alerts.clear();
    expectNoAlertAndNoErrorReply();
}

TEST_F(ClansEndToEnd, FoundingTakingInAndGivingRanks) {
    enterBoth("clans-found@example.org");
    if (HasFatalFailure()) return;
    openWindow(1 + std::size(dc::kListedClans));
    if (HasFatalFailure()) return;

    // 5. The client buys the charter and founds a clan: the window swaps to the list and the six
    // clan tabs in order; the money fell by the double's price.
    sendAndWait("processStore", [] {
        return ScriptClient::processStore(dc::kShopNpcId, "", 0, {ProcessStoreItem(dc::kClanCharterOfferId, 1, "")});
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return user()->getBag().countByTemplate(dc::kClanCharterItemTpl, "bag") == 1; }));
    const int money = user()->getMoney();
    sendAndWait("createClan", [] { return ScriptClient::createClan(kOwnClan, kEmblem); });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return icons() == kClanTabs; })) << testing::PrintToString(icons());
    const int clanId = user()->getClan()->getId();
    EXPECT_GE(clanId, dc::kFirstFoundedClanId);
    EXPECT_TRUE(user()->isClanLeader());
    EXPECT_EQ(user()->getMoney(), money - dc::kClanRegisterPrice);
    EXPECT_EQ(user()->getBag().countByTemplate(dc::kClanCharterItemTpl, "bag"), 0);
    EXPECT_EQ(user()->getClan()->getRoles().size(), std::size(dc::kFoundedClanRanks));
    for (int i = 0; i < 5; ++i) step();
    shoot("founded");

    // The peer applies and the client accepts: the peer joins.
    peerCall("sendClanExaction", args({{"clanId", clanId}}));
    if (HasFatalFailure()) return;
    sendAndWait("acceptClanExaction", [&] { return ScriptClient::acceptClanExaction(clanId, kPeer); });
    if (HasFatalFailure()) return;
    const auto joined = peer->waitFor("userInfo", std::chrono::seconds(10), [clanId](const core::Amf& e) {
        return e.get("clan").get("id").toInt() == clanId;
    });
    ASSERT_TRUE(joined);
    ASSERT_TRUE(stepsUntil([&] { return user()->getClan()->findMember(kPeer) != nullptr; }));

    // 6. The peer's rank list: "Новичок" checked, the clan's ranks and the lead offered.
    auto member = [&] { return std::make_shared<BaseUser>(*user()->getClan()->findMember(kPeer)); };
    gui()->openClanRankChoice(member(), "Новичок", "");
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, bool>>{
                             {"Глава клана", false}, {"Новичок", true}, {"Офицер", false}, {"Казначей", false}}));
    for (int i = 0; i < 3; ++i) step();
    shoot("ranks");
    sendAndWait("changeUserClanRole", [&] {
        const int seq = getNextCommandSeq();
        choose("Офицер");
        return seq;
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(commandsWith("cmd changeUserClanRole").size(), 1u);
    const auto updated = peer->waitFor("clanMemberUpdated");
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->get("nick").toString(), kPeer);
    EXPECT_EQ(updated->get("clanRoleId").toString(), dc::kFoundedClanRanks[0].id);
    ASSERT_TRUE(stepsUntil([&] {
        return user()->getClan()->findMember(kPeer)->m_fields.getString(34) == dc::kFoundedClanRanks[0].id;
    }));

    // "Глава клана" asks; "Да" passes the lead.
    gui()->openClanRankChoice(member(), "Офицер", dc::kFoundedClanRanks[0].id);
    lastButtons.clear();
    choose("Глава клана");
    ASSERT_EQ(lastButtons.size(), 2u);
    alerts.clear();
    sendAndWait("clanAssignNewLeader", [&] {
        const int seq = getNextCommandSeq();
        lastButtons.front().callback();
        return seq;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        const BaseUser* peerMember = user()->getClan()->findMember(kPeer);
        return peerMember && peerMember->m_fields.getBool(15) && !user()->isClanLeader();
    }));
    // The client's own rank list no longer offers the lead.
    gui()->openClanRankChoice(std::make_shared<BaseUser>(*user()->getClan()->findMember(kPlayer)), "Новичок", "");
    std::vector<std::string> captions;
    for (const auto& [caption, checked] : entries()) captions.push_back(caption);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Глава клана"), 0) << testing::PrintToString(captions);
    gui()->getClanGenericListWindow()->close();
    for (int i = 0; i < 10; ++i) step();
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace clans_e2e
}  // namespace qm::test
