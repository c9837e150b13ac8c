// The social, clan, group and instance offers: what each button sends or opens, which items
// replace which, the clan's text, the members popup and the lifetimes against the server clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/notifications/tests/NotificationKindsFixture.h"
#include "modules/chat/ChatUsersProvider.h"

namespace {

using qm::test::object;
using RequestKindsTest = qm::test::NotificationKindsTest;
using namespace qm::test;

// Runs a table of items and buttons through the same steps: make the item, forget what making it
// caused, press, then compare commands, window calls and the list. A new kind needs a maker, its
// button getters and one row for each way to answer it.
TEST_F(RequestKindsTest, EveryButtonSendsItsAnswerAndClosesItsItem) {
    using Make = std::function<std::shared_ptr<Frame>()>;
    using Button = std::function<std::shared_ptr<GUIWidget>(Frame&)>;
    // The cast is to a reference, so pairing this getter with a kind not derived from the request
    // base throws std::bad_cast instead of returning null.
    const Button accept = [](Frame& f) { return dynamic_cast<R::ItemFrame&>(f).getAcceptButton(); };
    const Button close = [](Frame& f) { return std::shared_ptr<GUIWidget>(f.getCloseButton()); };
    const Make clan = [this] { return add<R::Clan::ItemFrame>(12, user("Вождь")); };
    const Make friendship = [this] { return add<R::Friend::ItemFrame>(user("Друг")); };
    // The heal offer gets a duration of 120 seconds, while the instance offer below gets an
    // absolute end on the server clock, kNow + 300.
    const Make heal = [this] { return add<R::Heal::ItemFrame>(user("Лекарь"), healEvent(120)); };
    const Make trade = [this] { return add<R::Trade::ItemFrame>(user("Купец")); };
    const Make party = [this] { return add<R::Party::ItemFrame>("party-3", user("Ann"), members({"Ann"}), 60.f); };
    const Make raid = [this] { return add<R::Raid::ItemFrame>("raid-4", user("Ann"), members({"Ann"}), 60.f); };
    const Make mentors = [this] { return add<R::Mentors::ItemFrame>(user("Ann"), members({"Ann"}), 60.f); };
    // The helper is named with its class because the local variable alliance is already in scope
    // inside its own initializer and hides it.
    const Make alliance = [this] { return add<N::ClanAlliance::ItemFrame>(NotificationKindsTest::alliance(21, "Север")); };
    const Make instance = [this] { return add<R::Instance::ItemFrame>(9, kNow + 300); };
    // The alliance and instance items are cast to their own classes, which have a decline button
    // besides the close button; the two can answer differently, so the table presses both.
    const Button allianceAccept = [](Frame& f) { return dynamic_cast<N::ClanAlliance::ItemFrame&>(f).getAcceptButton(); };
    const Button allianceDecline = [](Frame& f) { return dynamic_cast<N::ClanAlliance::ItemFrame&>(f).getDeclineButton(); };
    const Button instanceAccept = [](Frame& f) { return dynamic_cast<R::Instance::ItemFrame&>(f).getAcceptButton(); };
    const Button instanceDecline = [](Frame& f) { return dynamic_cast<R::Instance::ItemFrame&>(f).getDeclineButton(); };
    // An empty list is an expectation too: nothing may be sent, or no watched window called.
    struct Case {
        const char* what;
        Make make;
        Button button;
        std::vector<std::string> sent;
        std::vector<std::string> windows;
    };
    // The rows that differ from the accept and decline pattern: accepting a heal or a trade sends
    // no command but opens a window, and the heal request is added before its window opens.
    // Closing the alliance offer sends the same answer as its decline button, whereas closing the
    // instance offer sends nothing.
    const std::vector<Case> cases = {
        {"clan accept", clan, accept, {"acceptClanRequest clanId=12"}, {}},
        {"clan close", clan, close, {"declineClanRequest clanId=12"}, {}},
        {"friend accept", friendship, accept, {"acceptFriendRequest nick=Друг"}, {}},
        {"friend close", friendship, close, {"declineFriendRequest nick=Друг"}, {}},
        {"heal details", heal, accept, {}, {"GUIHealRequested addRequest", "GUIHealRequested open"}},
        {"heal close", heal, close, {"declineHealRequest nick=Лекарь"}, {}},
        {"trade accept", trade, accept, {}, {"GUITradeDialog open"}},
        {"trade close", trade, close, {"tradeCancel"}, {}},
        {"alliance accept", alliance, allianceAccept, {"acceptClanAllianceRequest clanId=21"}, {}},
        {"alliance decline", alliance, allianceDecline, {"declineClanAllianceRequest clanId=21"}, {}},
        {"alliance close", alliance, close, {"declineClanAllianceRequest clanId=21"}, {}},
        {"party accept", party, accept, {"acceptPartyRequest partyId=party-3"}, {}},
        {"party close", party, close, {"declinePartyRequest partyId=party-3"}, {}},
        {"raid accept", raid, accept, {"acceptRaidRequest raidId=raid-4"}, {}},
        {"raid close", raid, close, {"declineRaidRequest raidId=raid-4"}, {}},
        {"mentors accept", mentors, accept, {"acceptMentorsRequest"}, {}},
        {"mentors close", mentors, close, {"declineMentorsRequest"}, {}},
        {"instance accept", instance, instanceAccept, {"acceptQueueRequest id=9"}, {}},
        {"instance decline", instance, instanceDecline, {"declineQueueRequest id=9"}, {}},
        {"instance close", instance, close, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = c.make();
        // Cleared after the item is made and before the press, so the comparison sees what the
        // press caused and nothing else.
        sent.clear();
        callRecorder.clear();
        press(*item, c.button(*item));
        flush();
        EXPECT_EQ(commands(), c.sent);
        EXPECT_EQ(windowCalls(), c.windows);
        // Holds for all rows, including those that send nothing. It also means that one case
        // leaves no item behind for the next.
        EXPECT_FALSE(listed(item));
    }
}

// Letting an offer run out must not answer it: no decline goes out on the player's behalf.
TEST_F(RequestKindsTest, ExpiryOfAnyKindSendsNothing) {
    const std::vector<std::shared_ptr<Frame>> items = {
        add<R::Heal::ItemFrame>(user("Лекарь"), healEvent(30)),
        add<R::Party::ItemFrame>("party-3", user("Ann"), members({"Ann"}), 60.f),
        add<R::Raid::ItemFrame>("raid-4", user("Ann"), members({"Ann"}), 60.f),
        add<R::Mentors::ItemFrame>(user("Ann"), members({"Ann"}), 60.f),
        add<N::ClanAlliance::ItemFrame>(alliance(21, "Север")),
        add<R::Instance::ItemFrame>(9, kNow + 100),
    };
    // Two kinds of time have to pass. The instance offer ends by the server clock, and kNow + 200
    // is past its end at kNow + 100; the others add up the update steps, and 200 steps of one
    // second exceed their 30, 60 and 180 seconds.
    now = kNow + 200;
    // Items that have already closed go on receiving updates here, so a late update after closing
    // must not send anything either.
    for (int i = 0; i < 200; ++i)
        for (const auto& item : items) item->update(1.f);
    for (const auto& item : items) EXPECT_FALSE(listed(item));
    EXPECT_TRUE(sent.empty()) << testing::PrintToString(commands());
}

// Feeds server events instead of building items, to check which events make an item and which
// existing item a new one replaces.
TEST_F(RequestKindsTest, ProducersReplaceByKeyAndSkipIgnoredOrMissingInviters) {
    const auto clanRequest = [](int clanId, const std::string& nick) {
        postServerData(event("clanRequest", {{"leader", person(nick, {{"clan", object({{"id", clanId}})}})}}));
    };
    clanRequest(12, "Lea");
    // Clan requests are keyed by clan id, not by leader: a second one for clan 12 from Max
    // replaces Lea's, while Lea's request for clan 13 stands beside it.
    clanRequest(12, "Max");
    EXPECT_EQ(items<R::Clan::ItemFrame>().size(), 1u);
    clanRequest(13, "Lea");
    EXPECT_EQ(items<R::Clan::ItemFrame>().size(), 2u);

    const Amf group = object({{"1", person("Ann")}, {"2", person("Bob")}});
    const auto partyRequest = [&](const std::string& nick) {
        postServerData(event("partyRequest",
                             {{"id", Amf("party-1")}, {"nick", Amf(nick)}, {"members", group}, {"expireTime", Amf(60.0)}}));
    };
    partyRequest("Ann");
    // The same party id again, so Bob's request takes the place of Ann's. The inviter, lifetime
    // and count are all read from the one item left.
    partyRequest("Bob");
    auto parties = items<R::Party::ItemFrame>();
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0]->getInviter().m_fields.getString(2), "Bob");
    EXPECT_EQ(parties[0]->getLifetime().seconds, 60.f);
    // The party offer's clock also runs while the list is hidden.
    EXPECT_FALSE(parties[0]->isClockOnlyWhileShown());
    // The inviter's record comes from the members by nick; with no match there is no item, and the
    // one from Bob stays.
    partyRequest("Zed");  // not among the members
    EXPECT_EQ(items<R::Party::ItemFrame>().size(), 1u);

    // Requests from an ignored player make no item: the clan count stays at 2 although clan 14 is
    // new, and no friend item appears.
    data().m_ignoreList["Ann"] = true;
    clanRequest(14, "Ann");
    postServerData(event("friendRequest", {{"nick", Amf("Ann")}}));
    EXPECT_EQ(items<R::Clan::ItemFrame>().size(), 2u);
    EXPECT_TRUE(items<R::Friend::ItemFrame>().empty());
    // Replaced, skipped and ignored requests are dropped silently, without a decline to the
    // server.
    EXPECT_TRUE(sent.empty());
}

// A clan title is written by other players and goes into a rich text view. Its braces and angle
// brackets are expected as square brackets, so a title cannot add a link or formatting, while the
// item's own money tag stays intact.
TEST_F(RequestKindsTest, TheClanTextShowsTheTaxAndKeepsPeerTitlesPlain) {
    struct Case {
        double joinCost;
        std::string title;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1500, "Стражи", "приглашает в клан Стражи\nНалог: {MONEY 1500}"},
        {1000000, "Стражи", "приглашает в клан Стражи\nНалог: {MONEY 1e+06}"},
        {1500, "{link http://x, y}", "приглашает в клан [link http://x, y]\nНалог: {MONEY 1500}"},
        {1500, "<b>Злые</b>", "приглашает в клан [b]Злые[/b]\nНалог: {MONEY 1500}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The cost must be set before the item is made, as the text is read from the item straight
        // after.
        setJoinCost(c.joinCost);
        BaseUser leader = user("Вождь");
        BaseUser::Clan clan;
        clan.m_fields.setInt(0, 12);
        // Field 3 of the clan is its title and field 0 its id; the clan itself sits in field 11 of
        // the user.
        clan.m_fields[3] = c.title;
        leader.m_fields[11] = clan;
        auto item = add<R::Clan::ItemFrame>(12, leader);
        auto text = textOf(*item);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), c.text);
        EXPECT_TRUE(item->isAutoHeight());
    }
}

// In the friend offer the requester's line is clickable: a click requests the profile, is not
// treated as an answer and leaves the item open. The second click checks that the request is not
// limited to one per item.
TEST_F(RequestKindsTest, AClickOnTheFriendsLineAsksForTheProfileEachTime) {
    auto item = add<R::Friend::ItemFrame>(user("Друг"));
    auto row = std::dynamic_pointer_cast<GUIFrame>(item->getContent()->getChildren().at(0));
    auto line = std::dynamic_pointer_cast<GUIChatUser>(row->getChildren().at(0));
    ASSERT_TRUE(line);
    for (int i = 0; i < 2; ++i)
        item->onWidgetEvent(line.get(), R::Detail::kRequesterEventId, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(commands(), (std::vector<std::string>{"getUserFullPubData nick=Друг", "getUserFullPubData nick=Друг"}));
    EXPECT_TRUE(listed(item));
}

// The extra button opens a popup with the member list and a second press closes it again. The
// three kinds run the same steps and differ in list kind, popup kind and caption.
TEST_F(RequestKindsTest, TheMembersPopupShowsEveryMemberAtTheButtonAndToggles) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<R::ItemFrame>()> make;
        int listKind;
        Gui::PopupType popupKind;
        std::string caption;
    };
    // Ann gets id 1 here, the same id the makers below give the inviter, so inviter and member are
    // one person.
    const N::MembersMap three = members({"Ann", "Bob", "Cid"});
    const std::vector<Case> cases = {
        {"party", [&] { return add<R::Party::ItemFrame>("party-1", user("Ann", 1), three, 60.f); }, 8,
         Gui::kPopupMentorsRequest, "Состав группы"},
        {"raid", [&] { return add<R::Raid::ItemFrame>("raid-1", user("Ann", 1), three, 60.f); }, 7,
         Gui::kPopupRaidRequest, "Состав рейда"},
        {"mentors", [&] { return add<R::Mentors::ItemFrame>(user("Ann", 1), three, 60.f); }, 8,
         Gui::kPopupMentorsRequest, "Состав группы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = c.make();
        auto extra = item->getExtraButton();
        ASSERT_TRUE(extra);
        EXPECT_LT(extra->getX(), item->getAcceptButton()->getX());
        press(*item, extra);
        auto popups = openPopups();
        // Exactly one: a popup left open by the previous case would fail here.
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->getKind(), c.popupKind);
        EXPECT_EQ(popups[0]->getAnchor(), extra);
        auto list = std::dynamic_pointer_cast<GUIChatUsersList>(popups[0]->getContent());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->getKind(), c.listKind);
        ASSERT_EQ(list->getUsers().size(), 3u);
        // The members come in id order, so the third entry is Cid.
        EXPECT_EQ(list->getUsers()[2].m_fields.getString(2), "Cid");
        // Its rows take the popup's width (a row of width 0 cut the nick to its first letter).
        auto row = list->getProvider()->getItem(0);
        ASSERT_TRUE(row);
        // Guards the next check: if the inner width were 0, a row of width 0 would equal it and
        // pass.
        EXPECT_GT(list->getInnerWidth(), list->getWidth() / 2);
        EXPECT_EQ(row->getWidth(), list->getInnerWidth());
        press(*item, extra);
        EXPECT_TRUE(openPopups().empty());
        EXPECT_TRUE(listed(item));
        // The popup button does not close the item, so it is removed by hand before the next case.
        gui->getNotifications()->removeItem(item);
    }
    EXPECT_TRUE(sent.empty());
}

// Hides the list to tell the two clocks apart. The heal offer of 30 seconds is gone after 31
// hidden steps, while the alliance offer has not started to count.
TEST_F(RequestKindsTest, HealCountsWhileHiddenAllianceOnlyWhileShown) {
    auto list = gui->getNotifications();
    auto heal = add<R::Heal::ItemFrame>(user("Лекарь"), healEvent(30));
    auto alliance = add<N::ClanAlliance::ItemFrame>(NotificationKindsTest::alliance(21, "Север"));
    list->hideAll();
    for (int i = 0; i < 31; ++i) {
        heal->update(1.f);
        alliance->update(1.f);
    }
    EXPECT_FALSE(listed(heal));
    EXPECT_TRUE(listed(alliance));
    list->showRecent();
    // The alliance offer has now had 31 hidden and 179 shown seconds, 210 in all, and is still
    // listed, so the hidden ones did not count. Another 1.5 brings the shown time to 180.5 and
    // closes it.
    for (int i = 0; i < 179; ++i) alliance->update(1.f);
    EXPECT_TRUE(listed(alliance));
    alliance->update(1.5f);
    EXPECT_FALSE(listed(alliance));
    EXPECT_TRUE(sent.empty());
}

TEST_F(RequestKindsTest, TheInstanceOfferCountsDownOnTheServerClockWhileShown) {
    auto item = add<R::Instance::ItemFrame>(9, kNow + 65);
    // 65 seconds are left, which reads as 1 minute 5 seconds. From an hour up the seconds are
    // dropped: 3700 is 1 hour, 1 minute and 40 seconds, and the 40 is not shown.
    EXPECT_EQ(item->getTimeLabel()->getStoredText(), "(актуально 1 мин. 5 сек.)");
    EXPECT_EQ(R::Instance::ItemFrame::timeText(3700), "(актуально 1 ч. 1 мин.)");
    // The title is stacked after the time line, so it stands above it.
    auto column = std::dynamic_pointer_cast<GUIFrame>(item->getContent()->getChildren().at(0));
    ASSERT_EQ(column->getChildren().size(), 2u);
    EXPECT_EQ(column->getChildren()[0], item->getTimeLabel());
    auto title = std::dynamic_pointer_cast<GUILabel>(column->getChildren()[1]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getStoredText(), "Приглашение в инстанс");

    now = kNow + 10.5;
    // A step of zero is enough, because the time left is the end minus the server time and not a
    // sum of steps. Here 65 - 10.5 = 54.5 seconds are left, shown as 55.
    item->update(0.f);
    // rfind with position 0 tests for a prefix, so the rest of the label is not checked.
    EXPECT_EQ(item->getTimeLabel()->getStoredText().rfind("(актуально 55 сек.", 0), 0u)
        << item->getTimeLabel()->getStoredText();

    // Hidden it does not count, not even past the expiry; shown again it catches up at once.
    item->setHidden(true);
    // Five seconds past the end, yet the hidden item stays listed until it is shown and updated.
    now = kNow + 70;
    item->update(0.f);
    EXPECT_TRUE(listed(item));
    item->setHidden(false);
    item->update(0.f);
    EXPECT_FALSE(listed(item));

    // No end: it stays; an end in the past: it closes at the first update.
    auto endless = add<R::Instance::ItemFrame>(10, 0.0);
    auto past = add<R::Instance::ItemFrame>(11, kNow);
    now = kNow + 1e6;
    endless->update(1.f);
    past->update(1.f);
    EXPECT_TRUE(listed(endless));
    EXPECT_FALSE(listed(past));
    EXPECT_TRUE(sent.empty());
}

// The player's own clan title is set before the item is made, since the text names both clans.
TEST_F(RequestKindsTest, TheAllianceButtonsAreEquallyWideAndTheTextNamesBothClans) {
    data().m_clan.setTitle("Юг");
    auto item = add<N::ClanAlliance::ItemFrame>(alliance(21, "Север"));
    auto accept = item->getAcceptButton();
    auto decline = item->getDeclineButton();
    EXPECT_EQ(accept->getWidth(), decline->getWidth());
    // The y axis points up, so the greater y puts accept above decline.
    EXPECT_GT(accept->getY(), decline->getY());
    std::vector<std::string> texts;
    // Looks at direct children of the content, without descending into them; the sentence must be
    // the one label found there.
    for (const auto& child : item->getContent()->getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) texts.push_back(label->getStoredText());
    EXPECT_EQ(texts, (std::vector<std::string>{"Клан \"Север\" приглашает Ваш клан \"Юг\" вступить в альянс"}));
}

}  // namespace
