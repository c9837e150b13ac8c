// Profile setters, group records and the small operations of the player's model: what each keeps
// and what it tells the program.
#include <gtest/gtest.h>

#include <functional>

#include <boost/any.hpp>

#include "modules/login/GuestRegistrationWindow.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AmfContainers.h"
#include "records/MiscRecords.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::encodeAmf;
using qm::test::object;

// Drives the setters and small operations of the player's model and checks what is stored, which
// bus events go out, and which commands, alerts and notices appear. Most cases write the starting
// values straight into the model's data, call one operation, flush the bus and compare the
// recorded event ids as a whole list. The model, World and the main screen are shared by all
// cases, so starting values are set again inside loops and notices are counted as a difference.
// Alerts and sent commands arrive through the fixture's observer and sink and need no flush.
constexpr int kCurseSlot = 47185;

class UserProfileTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        // Replaces the base recorder, so only the ids listed here are seen by the comparisons of
        // posted events. An event outside this list goes unnoticed, which is why the event panel
        // case brings its own recorder.
        bus = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            BusEvent::kExpChanged, BusEvent::kKindChanged, BusEvent::kLevelChanged, BusEvent::kRankChanged,
            BusEvent::kRank2Changed, BusEvent::kMoneyChanged, BusEvent::kAreaChanged, BusEvent::kPartyChanged,
            BusEvent::kMentorsChanged, BusEvent::kMentorsWindowSeen, BusEvent::kMentorTicketRemoved,
            BusEvent::kRaidChanged, BusEvent::kAdminWindowSeen, BusEvent::kItemPresetsChanged,
            BusEvent::kConnectionReset, BusEvent::kHonorChanged, BusEvent::kHonor2Changed,
            BusEvent::kTrendChanged});
    }
    void TearDown() override {
        // The base TearDown does not empty the injuries table, so it is done here to keep records
        // from leaking into later tests.
        World::getInstance()->setInjuries(AmfLongMap<Template::InjuryTpl>());
        UserModelFixture::TearDown();
    }

public:
    // Events are queued, so a flush has to come first; the ids are then in order of delivery.
    std::vector<int> posted() const {
        std::vector<int> ids;
        for (const auto& event : bus->events) ids.push_back(event.first);
        return ids;
    }
    // Public because the check lambdas call it through a UserProfileTest reference, which
    // protected access from a derived test class does not allow. The cast needs the exact stored
    // type and throws otherwise, as does a missing event or key. The index picks one of several
    // events with the same id.
    template <class T>
    T param(int id, const std::string& key, std::size_t index = 0) const {
        return boost::any_cast<T>(bus->of(id).at(index).at(key));
    }
    static BaseUser member(const std::string& nick) { return BaseUser(object({{"nick", nick}})); }
    // Field 2 is where a BaseUser built from a record keeps its "nick".
    static std::vector<std::string> nicks(const std::vector<BaseUser>& users) {
        std::vector<std::string> out;
        for (const BaseUser& user : users) out.push_back(user.m_fields.getString(2));
        return out;
    }
};

// ---- progression setters ----------------------------------------------------------------------

TEST_F(UserProfileTest, ProgressionSettersPostAsTheTableSays) {
    // The lambdas capture nothing: they reach the model through the fixture's static helpers, and
    // check gets the running test as its argument. A null check means that the list of posted ids
    // is all there is to compare.
    struct Case {
        const char* title;
        std::function<void()> call;
        std::vector<int> posted;
        std::function<void(const UserProfileTest&)> check;
    };
    const Case cases[] = {
        {"level 0 is ignored",
         [] {
             data().m_level = 4;
             user()->setLevel(0);
         },
         {},
         [](const UserProfileTest&) { EXPECT_EQ(data().m_level, 4); }},
        {"same level is ignored",
         [] {
             data().m_level = 4;
             user()->setLevel(4);
         },
         {},
         nullptr},
        {"level up in play",
         [] {
             data().m_level = 4;
             user()->setLevel(5);
         },
         {BusEvent::kLevelChanged},
         [](const UserProfileTest& t) {
             EXPECT_EQ(t.param<int>(BusEvent::kLevelChanged, "level"), 5);
             EXPECT_TRUE(t.param<bool>(BusEvent::kLevelChanged, "levelUp"));
         }},
        {"level up during a full state",
         [] {
             data().m_level = 4;
             // During a full state the step from 4 to 5 is still posted, but not as a level up.
             data().m_reinitProcess = true;
             user()->setLevel(5);
             // The reset between cases keeps this flag, so it must be lowered here or the
             // following cases would also run as part of a full state.
             data().m_reinitProcess = false;
         },
         {BusEvent::kLevelChanged},
         [](const UserProfileTest& t) { EXPECT_FALSE(t.param<bool>(BusEvent::kLevelChanged, "levelUp")); }},
        {"level down",
         [] {
             data().m_level = 7;
             user()->setLevel(5);
         },
         {BusEvent::kLevelChanged},
         [](const UserProfileTest& t) {
             EXPECT_FALSE(t.param<bool>(BusEvent::kLevelChanged, "levelUp"));
             EXPECT_EQ(data().m_level, 5);
         }},
        {"first rank is silent",
         [] { user()->setRank(3); },
         {},
         [](const UserProfileTest&) { EXPECT_EQ(data().m_rank, 3); }},
        {"rank up",
         [] {
             // A known earlier rank is needed for the event: going from 0 to 3 in the case above
             // stores the rank without posting.
             data().m_rank = 3;
             user()->setRank(4);
         },
         {BusEvent::kRankChanged},
         [](const UserProfileTest& t) {
             EXPECT_EQ(t.param<int>(BusEvent::kRankChanged, "rank"), 4);
             EXPECT_TRUE(t.param<bool>(BusEvent::kRankChanged, "rankUp"));
         }},
        {"rank 0 is stored silently",
         [] {
             data().m_rank = 3;
             user()->setRank(0);
         },
         {},
         [](const UserProfileTest&) { EXPECT_EQ(data().m_rank, 0); }},
        {"second rank during a full state",
         [] {
             data().m_rank2 = 2;
             data().m_reinitProcess = true;
             user()->setRank2(3);
             data().m_reinitProcess = false;
         },
         {BusEvent::kRank2Changed},
         [](const UserProfileTest& t) { EXPECT_FALSE(t.param<bool>(BusEvent::kRank2Changed, "rank2Up")); }},
        {"same experience posts again",
         [] {
             // Experience is not compared with the stored value, unlike the level, so two equal
             // calls give two events.
             user()->setExp(10);
             user()->setExp(10);
         },
         {BusEvent::kExpChanged, BusEvent::kExpChanged},
         nullptr},
        {"first second rank is silent",
         [] { user()->setRank2(2); },
         {},
         [](const UserProfileTest&) { EXPECT_EQ(data().m_rank2, 2); }},
        {"honor, second honor and trend post every call",
         [] {
             user()->setHonor(30);
             user()->setHonor2(31);
             user()->setTrend(1);
             user()->setTrend(1);
         },
         {BusEvent::kHonorChanged, BusEvent::kHonor2Changed, BusEvent::kTrendChanged,
          BusEvent::kTrendChanged},
         [](const UserProfileTest& t) {
             EXPECT_EQ(t.param<int>(BusEvent::kHonorChanged, "honor"), 30);
             EXPECT_EQ(t.param<int>(BusEvent::kHonor2Changed, "honor2"), 31);
             // Index 1 reads the second trend event, the one posted for an unchanged value.
             EXPECT_EQ(t.param<int>(BusEvent::kTrendChanged, "trend", 1), 1);
         }},
        {"faction",
         [] { user()->setKind(2); },
         {BusEvent::kKindChanged},
         [](const UserProfileTest& t) {
             EXPECT_EQ(t.param<int>(BusEvent::kKindChanged, "kind"), 2);
             EXPECT_EQ(user()->getKind(), 2);
         }},
        {"area empties the area items",
         [] {
             // Puts one item in place first, so that the empty list checked afterwards is the work
             // of setAreaId.
             data().m_cpyItems.addItem(ItemData(object({{"id", "a"}, {"itemTplId", 1}})));
             user()->setAreaId(9);
         },
         {BusEvent::kAreaChanged},
         [](const UserProfileTest& t) {
             EXPECT_TRUE(user()->getCpyItems().getItems().empty());
             EXPECT_EQ(t.param<int>(BusEvent::kAreaChanged, "areaId"), 9);
         }},
    };
    for (const Case& c : cases) {
        // The order matters: reset may queue events of its own, the flush delivers them, and
        // clearing the recorder then drops them. Without the flush they would arrive with the
        // case's own events and spoil the comparison.
        user()->reset("init");
        flush();
        bus->events.clear();
        c.call();
        flush();
        EXPECT_EQ(posted(), c.posted) << c.title;
        if (c.check) c.check(*this);
    }
}

TEST_F(UserProfileTest, RealMoneyIncreaseShowsAnIncomeOnlyFromAKnownValue) {
    struct Case {
        int before;
        int after;
        int income;  // 0: none shown
    };
    // A value of -1 means unknown. From -1 to 500 no income is shown, as there is nothing to
    // subtract from, while 0 is a known value and 0 to 40 shows 40. From 300 to -1 the stored 300
    // stays.
    const Case cases[] = {{-1, 500, 0}, {200, 500, 300}, {500, 200, 0}, {0, 40, 40}, {300, -1, 0}};
    for (const Case& c : cases) {
        // Notices from earlier rounds remain on the screen, so each round counts only those added
        // since this point.
        const std::size_t shown = notifications().size();
        bus->events.clear();
        // Written directly rather than through setMoney, which would post an event and could show
        // a notice itself.
        data().m_real = c.before;
        user()->setMoney(Money(15, c.after));
        flush();
        EXPECT_EQ(data().m_money, 15);
        EXPECT_EQ(data().m_real, c.after < 0 ? c.before : c.after);
        // The money event goes out once in every case, also when the real money is unchanged or
        // unknown.
        EXPECT_EQ(posted(), std::vector<int>{BusEvent::kMoneyChanged}) << c.before << " -> " << c.after;
        const auto items = notifications();
        ASSERT_EQ(items.size() - shown, c.income ? 1u : 0u) << c.before << " -> " << c.after;
        if (!c.income) continue;
        // A new notice is the last child of the list, so the back element is the one this round
        // added.
        auto income = std::dynamic_pointer_cast<Modules::Notifications::MoneyIncome::ItemFrame>(items.back());
        ASSERT_TRUE(income);
        EXPECT_EQ(income->getAmount(), c.income);
        EXPECT_TRUE(income->isReal());
    }
}

// ---- group records ----------------------------------------------------------------------------

TEST_F(UserProfileTest, PartyRecordWithoutIdOnlyRaisesTheInstanceFlag) {
    PropertyBag party;
    // With an empty id the record is not taken as a party: the instance flag is raised, the id
    // stays empty and nothing is posted.
    party[0] = std::string();
    party[4] = true;
    user()->setParty(party);
    flush();
    EXPECT_TRUE(user()->getParty().getInstance());
    EXPECT_TRUE(user()->getParty().getId().empty());
    EXPECT_TRUE(bus->events.empty());

    AmfLongMap<BaseUser> members;
    // Inserted in reverse on purpose: the stored members follow the keys, so Al with key 1 comes
    // before Bea with key 2.
    members[2] = member("Bea");
    members[1] = member("Al");
    party[0] = std::string("p1");
    party[1] = 3;
    party[2] = 20;
    party[3] = 1;
    party[4] = false;  // leaves the flag
    party[5] = members;
    user()->setParty(party);
    flush();
    const PartyVO& vo = user()->getParty();
    EXPECT_EQ(vo.getId(), "p1");
    EXPECT_EQ(vo.getTplId(), 3);
    EXPECT_EQ(vo.getLevel(), 20);
    EXPECT_EQ(vo.getDropMode(), 1);
    EXPECT_TRUE(vo.getInstance());
    EXPECT_EQ(nicks(vo.getMembers()), (std::vector<std::string>{"Al", "Bea"}));
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kPartyChanged});

    // A record without members keeps the members.
    party[5] = AmfLongMap<BaseUser>();
    // The level changes along with the empty member map, which shows that the record was applied
    // and only its members were passed over.
    party[2] = 21;
    user()->setParty(party);
    EXPECT_EQ(user()->getParty().getLevel(), 21);
    EXPECT_EQ(user()->getParty().getMembers().size(), 2u);
}

TEST_F(UserProfileTest, RaidMentorsPresetsAndTickets) {
    // The member names "2" and "1" are put in numeric order, so the raid lists Al first as well.
    user()->setRaid(RaidType(
        object({{"id", "r7"},
                {"members", object({{"2", object({{"nick", "Bea"}})}, {"1", object({{"nick", "Al"}})}})}})));
    flush();
    EXPECT_EQ(user()->getHeroRaid().getId(), "r7");
    EXPECT_EQ(nicks(user()->getHeroRaid().getMembers()), (std::vector<std::string>{"Al", "Bea"}));
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kRaidChanged});

    bus->events.clear();
    // One old mentor is there beforehand; the size of 2 afterwards shows that the new list
    // replaces it instead of being added to it.
    data().m_mentors = {PropertyBag()};
    std::map<int, PropertyBag> mentors;
    mentors[5].setInt(0, 50);
    mentors[1].setInt(0, 10);
    user()->setMentors(mentors);
    flush();
    // The map's keys 1 and 5 only set the order of the list and are not kept as positions.
    ASSERT_EQ(user()->getMentors().size(), 2u);
    EXPECT_EQ(user()->getMentors()[0].getInt(0), 10);
    EXPECT_EQ(user()->getMentors()[1].getInt(0), 50);
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kMentorsChanged});
    EXPECT_EQ(param<std::string>(BusEvent::kMentorsChanged, "type"), "mentorsInfo");

    bus->events.clear();
    std::map<int, PropertyBag> presets;
    // Presets are filed under their field 0, not under the map key. Keys 10 and 11 both carry 4,
    // so the later one wins, and with the 6 from key 12 two presets remain.
    presets[10].setInt(0, 4);
    presets[10][1] = std::string("first");
    presets[11].setInt(0, 4);
    presets[11][1] = std::string("later");
    presets[12].setInt(0, 6);
    user()->setItemPresets(presets);
    flush();
    ASSERT_EQ(user()->getItemPresets().size(), 2u);
    EXPECT_EQ(user()->getItemPresets().at(4).getString(1), "later");
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kItemPresetsChanged});

    bus->events.clear();
    data().m_mentorTickets = {{3, PropertyBag()}, {4, PropertyBag()}};
    user()->removeMentorsTicket(3);
    user()->removeMentorsTicket(8);  // absent: no error, still posted
    flush();
    EXPECT_EQ(user()->getMentorTickets().size(), 1u);
    EXPECT_EQ(user()->getMentorTickets().count(4), 1u);
    EXPECT_EQ(posted(), (std::vector<int>{BusEvent::kMentorTicketRemoved, BusEvent::kMentorTicketRemoved}));
    // The second event carries the id that was asked for, 8, although no such ticket was held.
    EXPECT_EQ(param<int>(BusEvent::kMentorTicketRemoved, "id", 1), 8);
}

TEST_F(UserProfileTest, WindowMomentsFarmPointsAndEventPanel) {
    // The clock has to be set first, since both window calls store the current server time.
    setServerTime(1500.0);
    user()->setAdminWindowSeen();
    user()->setMentorsWindowSeen();
    flush();
    EXPECT_EQ(data().m_complaintsSeenTime, 1500.0);
    EXPECT_EQ(data().m_mentorTicketsSeenTime, 1500.0);
    EXPECT_EQ(posted(), (std::vector<int>{BusEvent::kAdminWindowSeen, BusEvent::kMentorsWindowSeen}));

    // A null entry is enough, because removal goes by key; asking for the absent 5 afterwards has
    // no effect.
    data().m_farmPoints[4] = nullptr;
    user()->removeFarmPoint(4);
    user()->removeFarmPoint(5);
    EXPECT_TRUE(user()->getFarmPoints().empty());

    // The event panel reaches its listeners at once, before any flush.
    qm::test::BusRecorder panel({BusEvent::kEventFollowTarget});
    user()->setEventPanelId(12);
    EXPECT_EQ(panel.count(BusEvent::kEventFollowTarget), 1u);
    EXPECT_EQ(user()->getEventFollowTarget(), 12);
    flush();
    // Still 1 after the flush: the event is delivered directly and not queued a second time.
    EXPECT_EQ(panel.count(BusEvent::kEventFollowTarget), 1u);
}

TEST_F(UserProfileTest, ModeOptionsAreKeptAndSent) {
    user()->setHideClanInfo(true);
    user()->setChatLangs(6);
    ASSERT_EQ(sent.size(), 2u);
    // Comparing the encoded forms covers the whole command, so a missing or additional member
    // would fail too.
    EXPECT_EQ(encodeAmf(sent[0]),
              encodeAmf(object({{"cmd", "setMode"}, {"mode", "hideClanInfo"}, {"toggle", true}})));
    EXPECT_EQ(encodeAmf(sent[1]), encodeAmf(object({{"cmd", "setMode"}, {"mode", "langs"}, {"toggle", 6}})));
    // Field 5 of the mode record holds the clan option; both options are stored locally without
    // waiting for a reply.
    EXPECT_TRUE(user()->getMode().getBool(5));
    EXPECT_EQ(user()->getChatLangs(), 6);
}

// ---- alerts and notices -----------------------------------------------------------------------

TEST_F(UserProfileTest, ReenterAlertTexts) {
    // The fixture's observer drops the two flags of the alert: record them here.
    std::vector<std::pair<bool, bool>> flags;
    // This observer writes to a local vector, so it must not be called once the test body has
    // ended; TearDown removes it.
    MainGUI::setAlertObserver([this, &flags](const std::string& title, const std::string& text,
                                             const std::list<GUIAlertButtonWithTag>& buttons, bool first,
                                             bool second) {
        alerts.push_back({title, text, buttons});
        flags.emplace_back(first, second);
    });
    user()->showReenterAlert(false);
    user()->showReenterAlert(true);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}}));

    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_EQ(alerts[0].text, "Сервер требует заново войти в игру");
    // Without the argument the player gets a single button and no way to decline; with it, a
    // cancel button and a longer text are added.
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Заново войти в игру");
    EXPECT_EQ(alerts[0].buttons.front().style, "Green");
    EXPECT_TRUE(alerts[0].buttons.front().callback);

    EXPECT_EQ(alerts[1].title, "Информация");
    EXPECT_EQ(alerts[1].text,
              "Сервер при входе требует заново войти в игру(неверный cid).\n<font color=#0xB10000>При отмене "
              "стабильность игры не гарантируется.</font>");
    ASSERT_EQ(alerts[1].buttons.size(), 2u);
    EXPECT_EQ(alerts[1].buttons.front().text, "Заново войти в игру");
    EXPECT_EQ(alerts[1].buttons.back().text, "Отмена");
    EXPECT_EQ(alerts[1].buttons.back().style, "Red");
    // The cancel button has an empty callback, so code that handles a press must test the callback
    // before calling it.
    EXPECT_FALSE(alerts[1].buttons.back().callback);
}

TEST_F(UserProfileTest, ReenterActionResetsTheConnectionAndAsksTheMainScreenToSignInAgain) {
    struct RecordingScreen : MainGUI {
        // Records the event and does not pass it on to MainGUI, so the request to sign in again
        // has no further effect in the test.
        void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) override {
            received.push_back({sender, eventId, code});
        }
        struct Received {
            GUIWidget* sender;
            int id;
            int code;
        };
        std::vector<Received> received;
    };
    auto screen = std::make_shared<RecordingScreen>();
    // The screen is made with make_shared, not with MainGUI::create, because the subclass is
    // needed; init therefore has to be called by hand.
    screen->init();
    World::getInstance()->setMainGUI(screen);

    user()->showReenterAlert(false);
    ASSERT_EQ(alerts.size(), 1u);
    // Stands for pressing the button. The reset event goes through the bus and needs the flush,
    // while the message to the screen waits for the screen's update.
    alerts[0].buttons.front().callback();
    flush();
    const auto resets = bus->of(BusEvent::kConnectionReset);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(resets[0].at("reason")), "resetWithLogout");

    EXPECT_TRUE(screen->received.empty());  // delivered through the screen's own update
    screen->update(0.1f);
    ASSERT_EQ(screen->received.size(), 1u);
    // The sender is null because no widget raised the event, so a handler cannot rely on having
    // one.
    EXPECT_EQ(screen->received[0].sender, nullptr);
    EXPECT_EQ(screen->received[0].id, -151);
    EXPECT_EQ(screen->received[0].code, 323);
    // Gives World the fixture's screen back before the local one goes out of scope.
    World::getInstance()->setMainGUI(gui);
}

TEST_F(UserProfileTest, GuestLimitOpensTheRegistrationWindowCentredOnlyWhenItExists) {
    user()->onGuestLimit();  // before the main screen made its windows: nothing
    EXPECT_FALSE(gui->getGuestRegistrationWindow());

    // The window exists only after these two calls; it is created closed, and onGuestLimit is what
    // opens it.
    gui->rebuildRegistry();
    gui->refreshHud();
    auto window = gui->getGuestRegistrationWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isOpen());
    user()->onGuestLimit();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getAlignment(), 3u);
    // Half of the 1120 by 720 window size set by the fixture.
    EXPECT_EQ(window->getX(), 560);
    EXPECT_EQ(window->getY(), 360);
}

TEST_F(UserProfileTest, LowHitPointsWarning) {
    setServerTime(100.0);
    struct Case {
        const char* title;
        int hp;  // of maxHp
        int maxHp;
        int level;
        int percent;  // "lowHpWarningPercent"
        int levelCap;
        int autoUseTpl;
        bool warn;
    };
    // The warning needs a rounded percentage strictly below the limit: 33 is under 34, but 67 of
    // 200 is 33.5, rounds to 34 and gives none. The level cap is inclusive, so level 10 still
    // warns and 11 does not. A cap or a percentage of 0 turns the warning off.
    const Case cases[] = {
        {"33 of 100 under 34", 33, 100, 5, 34, 10, 0, true},
        {"34 of 100", 34, 100, 5, 34, 10, 0, false},
        {"level at the cap", 33, 100, 10, 34, 10, 0, true},
        {"level above the cap", 33, 100, 11, 34, 10, 0, false},
        {"no level cap", 33, 100, 5, 34, 0, 0, false},
        {"no percentage", 0, 100, 5, 0, 10, 0, false},
        {"food is auto-used", 33, 100, 5, 34, 10, 900, false},
        {"other auto-use item", 33, 100, 5, 34, 10, 901, true},
        {"rounded: 33.5 of 100 is 34", 67, 200, 5, 34, 10, 0, false},
        {"no maximum", 0, 0, 5, 34, 10, 0, false},
    };
    // Field 6 of a template is compared with setting 51, which is 7 here. Template 900 matches and
    // counts as food, so having it on auto-use silences the warning; 901 carries 3 and does not.
    setItemTpls({{900, {{6, 7}}}, {901, {{6, 3}}}});
    for (const Case& c : cases) {
        setSettings({{49, c.levelCap}, {50, c.percent}, {51, 7}});
        data().m_level = c.level;
        data().m_skills.clear();
        // With a maximum of 0 the skill is left out altogether, so that case covers a missing
        // "maxHp".
        if (c.maxHp) data().m_skills["maxHp"] = c.maxHp;
        // Hit points grow from 0 at hpT0 to the maximum at hpT1; the server time is 100.
        data().m_hpT0 = 100.0 - c.hp;
        // One point is gained per unit of time. For 33 of 100 the span runs from 67 to 167, and at
        // time 100 it has covered 33; for 67 of 200 it runs from 33 to 233.
        data().m_hpT1 = data().m_hpT0 + c.maxHp;
        data().m_autoUseItemTpls.clear();
        if (c.autoUseTpl) data().m_autoUseItemTpls[1] = c.autoUseTpl;
        EXPECT_EQ(user()->needsLowHpWarning(), c.warn) << c.title;
    }
}

TEST_F(UserProfileTest, InjuryBuffInTheCurseSlotAddsOneCurseNotice) {
    AmfLongMap<Template::InjuryTpl> injuries;
    // Field 3 is the injury's slot. Injury 8 is in the curse slot, 9 is in another one, and 10 has
    // no record at all.
    injuries[8].m_fields.setInt(3, kCurseSlot);
    injuries[9].m_fields.setInt(3, 1);
    World::getInstance()->setInjuries(std::move(injuries));
    // Buff 2 is held from the start with the same curse injury, so the second case differs from
    // the first only in the buff being known already.
    data().m_buffs[2] = BuffData(object({{"id", 2}, {"itemTplId", 1}, {"injuryId", 8}}));

    struct Case {
        const char* title;
        int buffId;
        int injuryId;
        bool notice;
    };
    const Case cases[] = {
        {"new buff of a curse injury", 5, 8, true},
        {"buff already held", 2, 8, false},
        {"no injury", 6, 0, false},
        {"injury in another slot", 7, 9, false},
        {"unknown injury", 7, 10, false},
    };
    for (const Case& c : cases) {
        const std::size_t shown = notifications().size();
        PropertyBag buff;
        // In a buff record field 0 is the buff id and field 5 the injury id, where 0 means no
        // injury.
        buff.setInt(0, c.buffId);
        buff.setInt(5, c.injuryId);
        user()->checkInjuryBuff(buff);
        const auto items = notifications();
        // No flush comes before the count: the notice is on the screen as soon as checkInjuryBuff
        // returns.
        ASSERT_EQ(items.size() - shown, c.notice ? 1u : 0u) << c.title;
        if (!c.notice) continue;
        auto curse = std::dynamic_pointer_cast<Modules::Notifications::Curse::ItemFrame>(items.back());
        ASSERT_TRUE(curse) << c.title;
        EXPECT_EQ(curse->getInjuryId(), c.injuryId);
    }
}

}  // namespace
