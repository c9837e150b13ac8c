// The player's interface settings: what each operation keeps and what it stores on the server.
#include <gtest/gtest.h>

#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using qm::test::encodeAmf;
using qm::test::object;

// A settings operation changes the record, sends one "storeCustomData" at once and, for some
// settings, posts a bus event that arrives with the next flush. The tests therefore check sent
// directly but call flush() before looking at events.
class UserSettingsTest : public qm::test::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        bus = std::make_unique<qm::test::BusRecorder>(
            std::initializer_list<int>{BusEvent::kLinkedListsChanged, BusEvent::kBeltListsChanged,
                                       BusEvent::kStoreFavoritesChanged, BusEvent::kSpellDisabledChanged,
                                       BusEvent::kCurrentBeltChanged, BusEvent::kCurrentLinkedPanelChanged});
    }

    /// The one "storeCustomData" sent: its key and decoded value.
    void expectStored(const std::string& key, const Amf& value, const std::string& title = "") {
        // Exactly one command is accepted, so callers clear sent between operations. A failure
        // here leaves only this helper; the calling test goes on.
        ASSERT_EQ(sent.size(), 1u) << title;
        EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData") << title;
        EXPECT_EQ(sent[0].get("key").toString(), key) << title;
        // Both sides are encoded again, so values are compared whole, nested members included.
        EXPECT_EQ(encodeAmf(storedValue(sent[0])), encodeAmf(value)) << title;
    }
    // Keeps order and repeats, so an event posted twice shows up as two entries.
    std::vector<int> posted() const {
        std::vector<int> ids;
        for (const auto& event : bus->events) ids.push_back(event.first);
        return ids;
    }
};

// Base64 turns three bytes into four characters. One byte left over needs two padding signs, two
// bytes need one and three need none, so these lengths cover each padding case.
TEST_F(UserSettingsTest, StoredTextIsPaddedBase64OfTheAmfBytes) {
    struct Case {
        Amf value;
        const char* text;
    };
    const Case cases[] = {
        {Amf(true), "Aw=="},           // one byte
        {Amf(1), "BAE="},              // two bytes
        {Amf("a"), "BgNh"},            // three bytes: no padding
        {Amf(std::string()), "BgE="},  // the empty string
    };
    for (const Case& c : cases) {
        sent.clear();
        user()->storeCustomData(c.value, "k");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].get("val").toString(), c.text);
    }
}

TEST_F(UserSettingsTest, BagFilterIsStoredWithSelectedTypesAsFlags) {
    // The arguments are the types, the selected types, the qualities and the level range. Types
    // are stored as flags, so 1, 2, 3 with 2 selected gives false, true, false, while qualities
    // are stored as a list keyed "0", "1".
    user()->setBagClientFilter({1, 2, 3}, {2}, {4, 5}, 3, 20);
    expectStored("bagClient", object({{"quality", object({{"0", 4}, {"1", 5}})},
                                      {"types", object({{"1", false}, {"2", true}, {"3", false}})},
                                      {"minLevel", 3},
                                      {"maxLevel", 20}}));
    EXPECT_EQ(user()->getBagFilterTypes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(user()->getBagFilterTypesOn(), (std::vector<int>{2}));
    EXPECT_EQ(user()->getBagFilterMaxLevel(), 20);

    // The record's own lists passed back in are kept as they are.
    sent.clear();
    // The arguments come from the very filter being set. A setter that emptied its lists before
    // reading the arguments could lose them; type 2 and the qualities 4 and 5 must survive.
    user()->setBagClientFilter(user()->getBagFilterTypes(), user()->getBagFilterTypesOn(),
                               user()->getBagFilterQualities(), 1, 2);
    EXPECT_EQ(user()->getBagFilterQualities(), (std::vector<int>{4, 5}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(storedValue(sent[0]).get("types").get("2").toBool(), true);

    // Read back, the filter is the same.
    const std::string text = sent[0].get("val").toString();
    user()->reset("init");
    user()->applyCustomData("bagClient", text);
    EXPECT_EQ(user()->getBagFilterTypes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(user()->getBagFilterTypesOn(), (std::vector<int>{2}));
    EXPECT_EQ(user()->getBagFilterQualities(), (std::vector<int>{4, 5}));
}

TEST_F(UserSettingsTest, ToggleBeltAndLinkedPanel) {
    struct Case {
        const char* from;
        const char* to;
    };
    // Whatever is not "belt" switches to "belt", so an unknown name such as "other" also ends in a
    // valid state; only "belt" leads to "belt2".
    const Case belts[] = {{"belt2", "belt"}, {"other", "belt"}, {"belt", "belt2"}};
    for (const Case& c : belts) {
        sent.clear();
        bus->events.clear();
        data().m_beltName = c.from;
        // The slider value must still be there after the toggle: the settings are stored as one
        // object, and writing the belt name alone would wipe the other members.
        data().m_bottomPanelSettings = object({{"sliderLeftX", 7}});
        user()->toggleBelt();
        flush();
        EXPECT_EQ(user()->getBeltName(), c.to) << c.from;
        expectStored("bottomPanelSettingsMobile", object({{"belt", c.to}, {"sliderLeftX", 7}}), c.from);
        ASSERT_EQ(bus->count(BusEvent::kCurrentBeltChanged), 1u) << c.from;
        EXPECT_EQ(boost::any_cast<std::string>(bus->of(BusEvent::kCurrentBeltChanged)[0].at("belt")), c.to);
    }

    const Case panels[] = {{"linked", "linked2"}, {"linked2", "linked"}};
    for (const Case& c : panels) {
        sent.clear();
        bus->events.clear();
        data().m_linkedName = c.from;
        // Starts from an undefined value, which the toggle must turn into an object with the
        // single member "linked".
        data().m_bottomPanelSettings = Amf();
        user()->toggleLinkedPanel();
        flush();
        EXPECT_EQ(user()->getLinkedName(), c.to);
        expectStored("bottomPanelSettingsMobile", object({{"linked", c.to}}), c.from);
        ASSERT_EQ(bus->count(BusEvent::kCurrentLinkedPanelChanged), 1u);
        EXPECT_EQ(boost::any_cast<std::string>(bus->of(BusEvent::kCurrentLinkedPanelChanged)[0].at("place")),
                  c.to);
    }
}

// An empty name or the current one does nothing at all. The flag decides only about storing: a new
// name given with false still posts its event.
TEST_F(UserSettingsTest, SetCurrentBeltAndPanelOnlyForANewName) {
    struct Case {
        const char* title;
        std::function<void()> call;
        std::vector<int> posted;
        bool stored;
    };
    const Case cases[] = {
        {"same belt", [] { user()->setCurrentBelt("belt", true); }, {}, false},
        {"empty belt", [] { user()->setCurrentBelt("", true); }, {}, false},
        {"new belt, not stored",
         [] { user()->setCurrentBelt("belt2", false); },
         {BusEvent::kCurrentBeltChanged},
         false},
        {"new belt, stored",
         [] { user()->setCurrentBelt("belt2", true); },
         {BusEvent::kCurrentBeltChanged},
         true},
        {"same panel", [] { user()->setCurrentLinkedPanel("linked", true); }, {}, false},
        {"empty panel", [] { user()->setCurrentLinkedPanel("", true); }, {}, false},
        {"new panel, stored",
         [] { user()->setCurrentLinkedPanel("linked2", true); },
         {BusEvent::kCurrentLinkedPanelChanged},
         true},
    };
    for (const Case& c : cases) {
        // Brings the names back to "belt" and "linked" and empties the panel settings. Without it
        // the second "belt2" case would be a repeat of the current name and send nothing.
        user()->reset("init");
        sent.clear();
        bus->events.clear();
        c.call();
        flush();
        EXPECT_EQ(posted(), c.posted) << c.title;
        EXPECT_EQ(sent.size(), c.stored ? 1u : 0u) << c.title;
    }
    // Relies on the last case of the table, whose command is still in sent. The belt stored by an
    // earlier case is absent because of the reset.
    EXPECT_EQ(user()->getLinkedName(), "linked2");
    expectStored("bottomPanelSettingsMobile", object({{"linked", "linked2"}}));
}

TEST_F(UserSettingsTest, BottomPanelSlidersAndStoreSettings) {
    // The belt name is already kept, and both sliders must be added next to it.
    data().m_bottomPanelSettings = object({{"belt", "belt2"}});
    user()->setBottomPanelSliders(10, 90);
    expectStored("bottomPanelSettingsMobile",
                 object({{"belt", "belt2"}, {"sliderLeftX", 10}, {"sliderRightX", 90}}));

    sent.clear();
    user()->setStoreSettings(true, 2, false);
    // One value serves for both checks: what is sent and what the getter returns must be the same.
    const Amf store = object({{"hide", true}, {"trend", 2}, {"basket", false}});
    expectStored("storeSettingsMobile", store);
    EXPECT_EQ(encodeAmf(user()->getStoreSettings()), encodeAmf(store));
}

TEST_F(UserSettingsTest, StoreFavoritesKeepOnlyTheGlobalStoreEntry) {
    // Setting 8 has the value 5, which selects entry "5" as the list to edit.
    setSettings({{8, 5}});
    // Entry "6" is there to be dropped: the first store writes back entry "5" alone.
    const Amf both = object({{"5", object({{"0", 1}, {"1", 2}})}, {"6", object({{"0", 3}})}});
    user()->applyCustomData("storeFavorites", base64Of(both));
    flush();
    // Loading the favourites may post as well; only the events of the edits below should count.
    bus->events.clear();

    user()->setStoreFavorite(7, true);
    // Adding 7 again changes nothing, so one command and one event are expected for the two calls.
    user()->setStoreFavorite(7, true);
    flush();
    expectStored("storeFavorites", object({{"5", object({{"0", 1}, {"1", 2}, {"2", 7}})}}));
    EXPECT_EQ(bus->count(BusEvent::kStoreFavoritesChanged), 1u);

    sent.clear();
    bus->events.clear();
    user()->setStoreFavorite(9, false);  // not a favourite
    flush();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(bus->events.empty());

    // Removing 1 from 1, 2, 7 closes the gap: the stored keys start at "0" again, with 2 and then
    // 7.
    user()->setStoreFavorite(1, false);
    flush();
    expectStored("storeFavorites", object({{"5", object({{"0", 2}, {"1", 7}})}}));
    EXPECT_EQ(bus->count(BusEvent::kStoreFavoritesChanged), 1u);
    EXPECT_EQ(user()->getStoreFavorites(), (std::vector<int>{2, 7}));
}

TEST_F(UserSettingsTest, BeltAndLinkedRemovalStoreTheListThatChanged) {
    // The 4 is listed twice because a removal takes out only its first occurrence: 4, 8, 4 becomes
    // 8, 4.
    data().m_belt2Articles = {4, 8, 4};
    user()->removeFromBelt(5, "belt2");   // absent
    user()->removeFromBelt(4, "linked");  // not a belt
    flush();
    // Neither an absent article nor a name that is no belt may cause a command or an event.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(bus->events.empty());

    user()->removeFromBelt(4, "belt2");
    flush();
    EXPECT_EQ(data().m_belt2Articles, (std::vector<int>{8, 4}));
    expectStored("belt2Articles", object({{"0", 8}, {"1", 4}}));
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kBeltListsChanged});

    sent.clear();
    bus->events.clear();
    data().m_linked2Articles = {3, 6};
    user()->removeFromLinkedPanel(6, "any");  // any other name is "linked2"
    flush();
    EXPECT_EQ(data().m_linked2Articles, std::vector<int>{3});
    expectStored("linked2Articles", object({{"0", 3}}));
    EXPECT_EQ(posted(), std::vector<int>{BusEvent::kLinkedListsChanged});

    sent.clear();
    // Article 6 is not in the "linked" list, so nothing is sent. Sending does not wait for a
    // flush, so none is needed before the check.
    user()->removeFromLinkedPanel(6, "linked");
    EXPECT_TRUE(sent.empty());
}

// The server keeps one value per key, so an edit of one member must send all the others along.
// Each case makes two edits and checks that the second command still holds the first; the last two
// cases differ, as they replace their value.
TEST_F(UserSettingsTest, KeptValuesAreEditedOneMemberAtATimeAndStoredWhole) {
    struct Case {
        const char* key;
        std::function<void()> first;
        std::function<void()> second;
        Amf stored;
        std::function<const Amf&()> kept;  // null: the kept value is not changed
    };
    const Case cases[] = {
        {"slots_mobile", [] { user()->setSlotsSetting("weapons", "1"); },
         [] { user()->setSlotsSetting("weapons", "2"); },
         object({{"weapons", object({{"1", true}, {"2", true}})}}),
         []() -> const Amf& { return data().m_slotsSettings; }},
        {"fightlistSettings", [] { user()->setFightListSetting("bots", true); },
         [] { user()->setFightListSetting("dead", false); }, object({{"bots", true}, {"dead", false}}),
         []() -> const Amf& { return user()->getFightListSettings(); }},
        {"playersTabsFilters",
         [] {
             // The value under a tab name may be an object or, as in the second call, a plain
             // number; both are stored as given.
             user()->setPlayersTabsFilters("all", object({{"levelTo", 5}}));
         },
         [] { user()->setPlayersTabsFilters("clan", Amf(3)); },
         object({{"all", object({{"levelTo", 5}})}, {"clan", 3}}),
         []() -> const Amf& { return user()->getPlayersTabsFilters(); }},
        {"tutorials", [] { user()->setTutorialsSetting("bag"); }, [] { user()->setTutorialsSetting("map"); },
         object({{"bag", true}, {"map", true}}),
         []() -> const Amf& { return user()->getTutorialsSetting(); }},
        {"eventTasks", [] { user()->setEventTaskSetting(3, 10.5); },
         [] { user()->setEventTaskSetting(12, 100.0); }, object({{"3", 10.5}, {"12", 100.0}}),
         []() -> const Amf& { return user()->getEventTasksSetting(); }},
        {"collectionsWindowFilterSettings", [] { user()->setCollectionsFilterSettings(Amf(1)); },
         [] {
             // There are no members to merge here: the object replaces the earlier 1 completely.
             user()->setCollectionsFilterSettings(object({{"a", 2}}));
         },
         object({{"a", 2}}), []() -> const Amf& { return user()->getCollectionsFilterSettings(); }},
        {"chat", [] { user()->setChatTabs(Amf(1)); },
         [] {
             // The tabs are wrapped in a "tabs" member before they are stored, and the later tabs
             // replace the earlier ones.
             user()->setChatTabs(object({{"t", 2}}));
         },
         object({{"tabs", object({{"t", 2}})}}), nullptr},
    };
    for (const Case& c : cases) {
        // Empties the kept values, so that a case finds only what its own first edit wrote.
        user()->reset("init");
        c.first();
        // Drops the command of the first edit, since expectStored accepts exactly one.
        sent.clear();
        c.second();
        expectStored(c.key, c.stored, c.key);
        // Without a getter in the case, the chat settings must still be undefined: storing tabs
        // does not touch the kept value.
        if (c.kept)
            EXPECT_EQ(encodeAmf(c.kept()), encodeAmf(c.stored)) << c.key;
        else
            EXPECT_TRUE(user()->getChatSettings().isUndefined()) << c.key;
    }
}

TEST_F(UserSettingsTest, FlagsOfTheirOwnKeys) {
    // A reset keeps both dead-check flags: start from known values whatever ran before.
    data().m_myshowDeadCheck = false;
    data().m_oppshowDeadCheck = false;
    // The key is the prefix followed by "showDeadCheck", and the flag of the other side must stay
    // as it was.
    user()->setDeadCheck(true, "opp");
    expectStored("oppshowDeadCheck", Amf(true));
    EXPECT_TRUE(data().m_oppshowDeadCheck);
    EXPECT_FALSE(data().m_myshowDeadCheck);

    sent.clear();
    user()->setDeadCheck(true, "my");
    expectStored("myshowDeadCheck", Amf(true));
    EXPECT_TRUE(data().m_myshowDeadCheck);

    // Any prefix but "my" is the opponent's side.
    sent.clear();
    // The prefix still goes into the key unchanged, giving "enemyshowDeadCheck", while the record
    // has only two flags and uses the opponent's for it.
    user()->setDeadCheck(false, "enemy");
    expectStored("enemyshowDeadCheck", Amf(false));
    EXPECT_FALSE(data().m_oppshowDeadCheck);
    EXPECT_TRUE(data().m_myshowDeadCheck);

    sent.clear();
    user()->setChatState(true);
    expectStored("chatState", Amf(true));
    EXPECT_TRUE(user()->getChatState());

    sent.clear();
    // The getter gives access to the kept object itself. Editing it sends nothing; only the save
    // does, with both members in one command.
    user()->getGlobalSettings()["music"] = Amf(40);
    user()->getGlobalSettings()["soundEnabled"] = Amf(false);
    user()->saveGlobalSettings();
    expectStored("globalSettings", object({{"music", 40}, {"soundEnabled", false}}));
}

TEST_F(UserSettingsTest, DisabledSpellIsStoredThenPosted) {
    // Spell 3 is already disabled, so the stored object must hold both spells and not just the new
    // one.
    data().m_fightSpellsDisabled = object({{"3", true}});
    user()->setSpellDisabled(12, true);
    expectStored("fight_spells_disabled", object({{"12", true}, {"3", true}}));
    EXPECT_TRUE(bus->events.empty());  // posted for the next flush
    flush();
    const auto events = bus->of(BusEvent::kSpellDisabledChanged);
    ASSERT_EQ(events.size(), 1u);
    // any_cast needs the exact type that was posted and throws on another, so these lines also fix
    // the parameter types as int and bool.
    EXPECT_EQ(boost::any_cast<int>(events[0].at("spellId")), 12);
    EXPECT_TRUE(boost::any_cast<bool>(events[0].at("disabled")));
}

// Unlike the belt and favourites removals, this one stores the list even when nothing was removed.
TEST_F(UserSettingsTest, IgnoreListRemovalStoresTheListEvenForAnAbsentNick) {
    // Bob's flag is false, and the stored list must keep that value rather than drop the entry.
    data().m_ignoreList = {{"Eve", true}, {"Bob", false}};
    user()->removeFromIgnoreList("Nobody");
    expectStored("ignoreList", object({{"Bob", false}, {"Eve", true}}));

    sent.clear();
    user()->removeFromIgnoreList("Eve");
    expectStored("ignoreList", object({{"Bob", false}}));
    EXPECT_FALSE(user()->isIgnored("Eve"));
}

}  // namespace
