// The informational notification kinds: their lifetimes, icons and clocks, the quest item tags,
// the achievement's click, the curse's text and the collection notices.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NotificationFrames.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/notifications/CollectionNotices.h"
#include "modules/notifications/NotificationKinds.h"
#include "tests/support/BusRecorder.h"

namespace N = Modules::Notifications;
using Gui::Notification::ItemsFrame;
using Gui::Notification::Item::Frame;
using Gui::Notification::Item::Lifetime;
using qm::test::kHelm;
using qm::test::kSword;
using qm::test::object;

namespace {

// The keys under which SetUp stores its templates. Collection A has the lower id, which the order
// of the notices depends on.
constexpr int kAchievementId = 31;
constexpr int kOrphanAchievementId = 32;  // its subgroup is missing
constexpr int kInjuryId = 5;
constexpr int kCollectionA = 3;
constexpr int kCollectionB = 8;

// Passing the record through Notification puts the values into the slots that the notification
// kinds read; only the resulting bag is returned.
PropertyBag notificationRecord(const std::string& type, int timeOut, const std::string& picture = "") {
    return Notification(object({{"type", type},
                                {"clientTitle", "Заголовок"},
                                {"picture", picture},
                                {"timeOut", timeOut},
                                {"preloaderId", 0}}))
        .m_fields;
}

/// A kind whose countdown does not wait for the list.
class FreeRunningItem : public Frame {
public:
    // The false argument is what frees the clock from being shown; the lifetime is 5 s.
    FreeRunningItem() : Frame({}, Lifetime{true, 5.f}, false, "") {}
};

// Gives each test a small set of world templates, a list that is showing its items, and the map of
// standing collection notices. Tests add items through add() or receive() and then examine the
// frames.
class InfoKindsTest : public qm::test::ItemCellTest {
protected:
    // The base goes first, since the templates are stored into the world that it prepares. The
    // list comes last, when the data its items look up is in place.
    void SetUp() override {
        ItemCellTest::SetUp();
        AmfLongMap<Achievement> achievements;
        achievements[kAchievementId] =
            Achievement(object({{"id", kAchievementId}, {"title", "Первый шаг"}, {"picture", "test_red.png"},
                                {"subGroupId", 4}}));
        // Subgroup 99 is not among the subgroups stored below, so no group can be found for this
        // achievement.
        achievements[kOrphanAchievementId] =
            Achievement(object({{"id", kOrphanAchievementId}, {"title", "Сирота"}, {"subGroupId", 99}}));
        store(&World::setAchievements, std::move(achievements));
        AmfLongMap<AchievementsSubGroup> subgroups;
        subgroups[4] = AchievementsSubGroup(object({{"id", 4}, {"groupId", 2}}));
        store(&World::setAchievementsSubGroups, std::move(subgroups));
        AmfLongMap<Template::InjuryTpl> injuries;
        injuries[kInjuryId] = Template::InjuryTpl(
            object({{"id", kInjuryId}, {"title", "Гниль"}, {"slot", 47185}, {"itemTplId", kHelm}}));
        store(&World::setInjuries, std::move(injuries));
        AmfLongMap<Quality> qualities;
        // The colour that the collection test later expects on a title, as 0x20, 0xC0, 0x40.
        qualities[2] = Quality(object({{"id", 2}, {"color", "#20C040"}}));
        store(&World::setQualities, std::move(qualities));
        // Collection A needs the sword and the helm, B only the sword. One sword therefore touches
        // both, completing B and leaving A half done.
        AmfLongMap<Template::Collection> collections;
        // Keys compared as strings: "10" before "2".
        collections[kCollectionA] = Template::Collection(object(
            {{"id", kCollectionA}, {"title", "Доспехи"}, {"targetItem", kHelm},
             {"items", object({{"2", kSword}, {"10", kHelm}})}}));
        collections[kCollectionB] = Template::Collection(
            object({{"id", kCollectionB}, {"title", "Клинки"}, {"items", object({{"1", kSword}})}}));
        store(&World::setCollections, std::move(collections));
        list = std::make_shared<ItemsFrame>(5);
        list->init();
        // Items added from here on are shown, which starts the clocks that wait for it.
        list->showRecent();
    }
    // Frames are released before the base teardown, first those held by the map and then those in
    // the list.
    void TearDown() override {
        notices.clear();
        list.reset();
        ItemCellTest::TearDown();
    }
    // init() runs before the item joins the list. The returned pointer keeps the item alive after
    // it closes, so tests can still ask whether it has a parent.
    template <class Kind, class... Args>
    std::shared_ptr<Kind> add(Args&&... args) {
        auto item = std::make_shared<Kind>(std::forward<Args>(args)...);
        item->init();
        list->addItem(item);
        return item;
    }
    // Keeps the list's child order, which the collection test relies on, and skips items of other
    // kinds.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> items() const {
        std::vector<std::shared_ptr<Kind>> out;
        for (const auto& child : list->getChildren())
            if (auto item = std::dynamic_pointer_cast<Kind>(child)) out.push_back(item);
        return out;
    }
    // Looks at direct children only, in the order they were added. A column that stacks upward
    // therefore yields its lowest text first.
    static std::vector<std::string> richTexts(GUIWidget& frame) {
        std::vector<std::string> out;
        for (const auto& child : frame.getChildren())
            if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.push_back(view->getText());
        return out;
    }
    static std::vector<std::string> labels(GUIWidget& frame) {
        std::vector<std::string> out;
        for (const auto& child : frame.getChildren())
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label->getText());
        return out;
    }
    // The piece is in the bag before the notices are worked out, so it counts as owned when a
    // collection is checked for completeness.
    void receive(const std::string& itemId, int tplId) {
        addToBag(item(itemId, tplId, {{"bag", 1}}));
        N::Collections::showForItem(tplId, *list, notices);
    }

    std::shared_ptr<ItemsFrame> list;
    N::Collections::NoticeMap notices;
};

// Takes each kind through its whole life: built and initialised with a stopped clock, started by
// joining the shown list, still there just before its lifetime ends and gone just after.
TEST_F(InfoKindsTest, EachKindHasItsLifetimeIconAndAStoppedClockUntilShown) {
    struct Row {
        const char* name;
        std::function<std::shared_ptr<Frame>()> make;
        float lifetime;
        bool icon;
    };
    // Rows hold factories, so an item is created only when its turn comes. A timeOut of 0 falls
    // back to 15 s while 40 is used as given. The curse has no icon, as its picture is part of the
    // content.
    const Row rows[] = {
        {"achievement", [] { return std::make_shared<N::Achievement::ItemFrame>(kAchievementId, "test_red.png"); }, 60.f,
         true},
        {"collections", [this] { return std::make_shared<N::Collections::ItemFrame>(&notices, kCollectionA, std::vector<int>{kSword}); },
         60.f, true},
        {"curse", [] { return std::make_shared<N::Curse::ItemFrame>(kInjuryId); }, 60.f, false},
        {"quests 0", [] { return std::make_shared<N::Quests::ItemFrame>(notificationRecord("info", 0), "Текст"); }, 15.f,
         true},
        {"quests 40", [] { return std::make_shared<N::Quests::ItemFrame>(notificationRecord("info", 40), "Текст"); }, 40.f,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = row.make();
        item->init();
        EXPECT_TRUE(item->getLifetime().enabled);
        EXPECT_FLOAT_EQ(item->getLifetime().seconds, row.lifetime);
        EXPECT_EQ(static_cast<bool>(item->getIcon()), row.icon);
        EXPECT_FALSE(item->isClockRunning());
        // Shown, it counts down and closes past its lifetime.
        list->addItem(item);
        ASSERT_TRUE(item->isClockRunning());
        // For a 60 s kind this reaches 59.5 s, and the next step 60.5 s. Half a second on each
        // side avoids depending on what happens at exactly 60.
        item->update(row.lifetime - 0.5f);
        EXPECT_TRUE(item->getParent());
        item->update(1.f);
        EXPECT_FALSE(item->getParent());
    }
}

// The opposite of the waiting clock: this one runs from construction, through hiding, and closes
// an item that was not shown.
TEST_F(InfoKindsTest, AFreeRunningClockStartsAtConstructionAndExpiresWhileHidden) {
    auto item = std::make_shared<FreeRunningItem>();
    item->init();
    EXPECT_TRUE(item->isClockRunning());
    // Hidden before the item is added, so the item joins the list invisible.
    list->hideAll();
    list->addItem(item);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(item->isClockRunning());
    // Three seconds pass and are then wiped by setShown(false). The next 4 s leave the item below
    // its 5 s limit, where 7 s without the reset would have closed it; 2 more make 6 and close it.
    item->update(3.f);
    // Switching it off still resets the elapsed time; the clock keeps running.
    item->setShown(false);
    EXPECT_EQ(item->getElapsed(), 0.f);
    EXPECT_TRUE(item->isClockRunning());
    item->update(4.f);
    EXPECT_TRUE(item->getParent());
    item->update(2.f);
    EXPECT_FALSE(item->getParent());

    // The setter form starts the clock as well.
    auto late = std::make_shared<Frame>(Lifetime{true, 1.f}, "");
    // Neither init() nor a list is involved here: the setter alone must start the clock.
    late->setClockOnlyWhileShown(false);
    EXPECT_TRUE(late->isClockRunning());
}

// Checks how a notice splits its text: complete tags turn into cells of the row, and the rest is
// shown as it stands.
TEST_F(InfoKindsTest, QuestTagsBecomeCellsAndLeaveTheText) {
    struct Row {
        const char* type;
        const char* text;
        std::vector<std::pair<int, int>> cells;  // template, count
        const char* shown;
        bool icon;
    };
    // A missing or unreadable count becomes 1 and an unreadable template id becomes 0, so the tag
    // still gives a cell. An unclosed tag stays in the text. The spaces around a removed tag
    // remain, which is why two stand in a row. The icon is absent only when a quest text gave
    // cells, and types other than quest keep their tags.
    const Row rows[] = {
        {"quest", "Держи {QUESTITEM 1201,3} скорее", {{1201, 3}}, "Держи  скорее", false},
        {"quest", "Держи {QUESTITEM 1201}", {{1201, 1}}, "Держи ", false},
        {"quest", "Держи {QUESTITEM 1201, x}", {{1201, 1}}, "Держи ", false},
        {"quest", "Держи {QUESTITEM x,2}", {{0, 2}}, "Держи ", false},
        {"quest", "{QUESTITEM 5,1}{QUESTITEM 7", {{5, 1}}, "{QUESTITEM 7", false},
        {"quest", "{QUESTITEM 7", {}, "{QUESTITEM 7", true},
        {"quest", "коротко", {}, "коротко", true},
        {"info", "Держи {QUESTITEM 1201,3}", {}, "Держи {QUESTITEM 1201,3}", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto item = add<N::Quests::ItemFrame>(notificationRecord(row.type, 0), row.text);
        EXPECT_EQ(item->getShownText(), row.shown);
        EXPECT_EQ(static_cast<bool>(item->getIcon()), row.icon);
        const auto& children = item->getCellsRow()->getChildren();
        ASSERT_EQ(children.size(), row.cells.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto cell = std::dynamic_pointer_cast<GUICell>(children[i]);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getItemId(), row.cells[i].first);
            // The count is written even when it is 1.
            ASSERT_TRUE(cell->getCountLabel());
            EXPECT_EQ(cell->getCountLabel()->getText(), std::to_string(row.cells[i].second));
        }
        // The title above the text.
        const std::vector<std::string> texts = richTexts(*item->getTextColumn());
        // The text is the first child and the title the second, because the column stacks upward.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], row.shown);
        EXPECT_EQ(texts[1], "Заголовок");
        // Empties the list again, so rows do not affect one another.
        item->close();
    }
    // The extraction on its own: a text shorter than 11 characters is left as it is.
    std::string text = "{QUESTITEM}";
    std::vector<std::string> tags;
    N::Quests::extractQuestItems(text, tags);
    EXPECT_EQ(text, "{QUESTITEM}");
    EXPECT_TRUE(tags.empty());
}

/// Each tag found and erased from the front of the text in turn (the reading that the one pass
/// must give on any text).
std::vector<std::string> tagsFromTheFront(std::string& text) {
    // The opening is 11 characters long, which is where the length limit in the loop comes from: a
    // shorter text cannot contain it.
    const std::string open = "{QUESTITEM ";
    std::vector<std::string> tags;
    // Searching from the start after each removal also finds tags that the removal has joined. In
    // "{QUEST{QUESTITEM 1}ITEM 2}" the inner tag goes first, leaving "{QUESTITEM 2}" for the next
    // round. This is simple but slow on long texts, so it serves only as the model for short ones.
    while (text.size() >= 11) {
        const std::size_t begin = text.find(open);
        if (begin == std::string::npos) break;
        const std::size_t end = text.find('}', begin);
        if (end == std::string::npos) break;
        // Stored without its braces: in "{QUESTITEM 5}" begin is 0 and end is 12, so 11 characters
        // from position 1 are kept and 13 are erased.
        tags.push_back(text.substr(begin + 1, end - begin - 1));
        text.erase(begin, end - begin + 1);
    }
    return tags;
}

// Checks the extraction in two ways: chosen texts with written results, including a very long one,
// then a large set of generated texts compared with tagsFromTheFront.
TEST_F(InfoKindsTest, QuestTagsAreTakenInOnePass) {
    std::string manyTags;
    // Ids run from 1000 to 9999, so each tag has 18 characters and the count follows from a plain
    // division. The text stops growing once it reaches 4,194,304 characters, at 233,017 tags.
    for (int i = 0; manyTags.size() < 4u << 20; ++i) manyTags += "{QUESTITEM " + std::to_string(1000 + i % 9000) + ",2}";
    const std::size_t manyCount = manyTags.size() / std::string("{QUESTITEM 1000,2}").size();
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> tags;
        std::string left;
    } rows[] = {
        {"two tags in a sentence", "Держи {QUESTITEM 1201,3} и {QUESTITEM 7}!", {"QUESTITEM 1201,3", "QUESTITEM 7"},
         "Держи  и !"},
        {"a tag the removal of another joins", "{QUEST{QUESTITEM 1}ITEM 2}", {"QUESTITEM 1", "QUESTITEM 2"}, ""},
        {"a tag inside a tag ends at the first brace", "{QUESTITEM {QUESTITEM 4}}", {"QUESTITEM {QUESTITEM 4"}, "}"},
        {"an unclosed tag after a closed one", "{QUESTITEM 5,1}{QUESTITEM 7", {"QUESTITEM 5,1"}, "{QUESTITEM 7"},
        {"no tag", "коротко", {}, "коротко"},
        {"an empty text", "", {}, ""},
        {"4 MB of tags", manyTags, {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = row.text;
        std::vector<std::string> tags;
        N::Quests::extractQuestItems(text, tags);
        EXPECT_EQ(text, row.left);
        // The long row leaves its tag list empty in the table, so the count and both ends are
        // checked instead. The last index is 233,016, which modulo 9000 is 8016, giving the id
        // 9016.
        if (row.text.size() > 1000) {
            ASSERT_EQ(tags.size(), manyCount);
            EXPECT_EQ(tags.front(), "QUESTITEM 1000,2");
            EXPECT_EQ(tags.back(), "QUESTITEM " + std::to_string(1000 + (manyCount - 1) % 9000) + ",2");
        } else {
            EXPECT_EQ(tags, row.tags);
        }
    }
    // Every text of up to six pieces of tags, braces and letters reads as from the front.
    const std::vector<std::string> pieces = {"{QUESTITEM ", "}", "{", "QUEST", "ITEM ", "a"};
    // Each digit picks a piece for one position. All six positions are filled in each round, so
    // the loop covers 6 to the power of 6, or 46,656 texts.
    std::vector<std::size_t> digits(6, 0);
    for (bool more = true; more;) {
        std::string text;
        for (std::size_t d : digits) text += pieces[d];
        std::string expectedText = text;
        const std::vector<std::string> expected = tagsFromTheFront(expectedText);
        std::vector<std::string> tags;
        std::string actual = text;
        N::Quests::extractQuestItems(actual, tags);
        EXPECT_EQ(actual, expectedText) << text;
        EXPECT_EQ(tags, expected) << text;
        more = false;
        // Counts up like an odometer with the lowest digit first: 5,0 becomes 0,1. A digit that
        // wraps carries into the next, and when all six have wrapped, more stays false and the
        // loop ends.
        for (std::size_t k = 0; k < digits.size() && !more; ++k) {
            if (++digits[k] < pieces.size()) more = true;
            else digits[k] = 0;
        }
    }
}

// A row has limited width, so a notice with thousands of tags must create only the cells that fit,
// while all the tags still leave the text.
TEST_F(InfoKindsTest, AQuestNoticeShowsTheCellsThatFitItsRow) {
    auto tagsOf = [](int count) {
        std::string text = "Награда:";
        // The id gives away a tag's position and the counts cycle from 1 to 5, so a skipped or
        // swapped cell would show below.
        for (int i = 0; i < count; ++i) text += "{QUESTITEM " + std::to_string(100 + i) + "," + std::to_string(i % 5 + 1) + "}";
        return text;
    };
    const struct {
        const char* what;
        int tags;
        bool all;  // every tag has its cell
    } rows[] = {
        {"three tags", 3, true},
        {"1,000 tags", 1000, false},
        {"20,000 tags", 20000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto item = add<N::Quests::ItemFrame>(notificationRecord("quest", 0), tagsOf(row.tags));
        EXPECT_EQ(item->getShownText(), "Награда:");
        const auto& children = item->getCellsRow()->getChildren();
        ASSERT_FALSE(children.empty());
        if (row.all)
            EXPECT_EQ(children.size(), static_cast<std::size_t>(row.tags));
        else
            EXPECT_LT(children.size(), 100u);
        EXPECT_LE(item->getCellsRow()->getWidth(), item->getContent()->getInnerWidth());
        // The cells kept must be the first ones, in the order of the text.
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto cell = std::dynamic_pointer_cast<GUICell>(children[i]);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getItemId(), 100 + static_cast<int>(i));
            EXPECT_EQ(cell->getCount(), static_cast<int>(i % 5 + 1));
        }
        item->close();
    }
}

// A record's own picture wins and the alert icon stands in for an empty one. A quest text with a
// tag gives an empty path, which means no icon.
TEST_F(InfoKindsTest, AnInfoMessageShowsItsPictureOrTheAlertIcon) {
    EXPECT_EQ(N::Quests::ItemFrame::iconOf(notificationRecord("info", 0, "test_red.png"), "x"), "test_red.png");
    EXPECT_EQ(N::Quests::ItemFrame::iconOf(notificationRecord("info", 0), "x"),
              "static/data/gui/icons/notification/i_alert2.png");
    EXPECT_EQ(N::Quests::ItemFrame::iconOf(notificationRecord("quest", 0), "{QUESTITEM 3,1}"), "");
}

// A click must post two events in this order, since the selection is meant for the window that the
// first one opens. The orphan row shows that a missing subgroup gives group 0 while the subgroup
// id is passed on unchanged.
TEST_F(InfoKindsTest, AnAchievementClickOpensTheWindowThenSelectsIt) {
    struct Row {
        int id;
        int groupId;
        int subgroupId;
    };
    for (const Row row : {Row{kAchievementId, 2, 4}, Row{kOrphanAchievementId, 0, 99}}) {
        SCOPED_TRACE(row.id);
        auto item = add<N::Achievement::ItemFrame>(row.id, "test_red.png");
        // The title above the name.
        EXPECT_EQ(labels(*item->getContent()).size(), 2u);
        // Listens before the click, so that both events are recorded.
        qm::test::BusRecorder bus({BusEvent::kOpenModule, BusEvent::kAchievementSelect});
        item->onWidgetEvent(item->getContent().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        // Posted events are delivered at the flush, so the recorder has to be read after it.
        Model::getInstance()->flush();
        ASSERT_EQ(bus.events.size(), 2u);
        EXPECT_EQ(bus.events[0].first, BusEvent::kOpenModule);
        // any_cast needs the exact stored type and throws otherwise, so these lines also check the
        // types of the arguments.
        EXPECT_EQ(boost::any_cast<std::string>(bus.events[0].second.at("module")), "achievements");
        EXPECT_EQ(bus.events[1].first, BusEvent::kAchievementSelect);
        EXPECT_EQ(boost::any_cast<int>(bus.events[1].second.at("groupId")), row.groupId);
        EXPECT_EQ(boost::any_cast<int>(bus.events[1].second.at("subgroupId")), row.subgroupId);
        EXPECT_EQ(boost::any_cast<int>(bus.events[1].second.at("achievementId")), row.id);
        // Following the achievement does not close its notice; only the close button below does.
        EXPECT_TRUE(item->getParent());
        // The close button posts nothing and closes it.
        bus.events.clear();
        item->onWidgetEvent(item->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        Model::getInstance()->flush();
        EXPECT_TRUE(bus.events.empty());
        EXPECT_FALSE(item->getParent());
    }
}

// A known injury gives two children, the picture and one label with the title in quotes. An id
// without a template, 77 here, leaves the content empty rather than failing.
TEST_F(InfoKindsTest, ACurseShowsThePictureAndTheFormattedTitle) {
    auto item = add<N::Curse::ItemFrame>(kInjuryId);
    EXPECT_EQ(labels(*item->getContent()), (std::vector<std::string>{"Вас поразили порчей \"Гниль\""}));
    EXPECT_EQ(item->getContent()->getChildren().size(), 2u);
    auto missing = add<N::Curse::ItemFrame>(77);
    EXPECT_TRUE(missing->getContent()->getChildren().empty());
}

// Follows two pieces through the notices: a later piece must replace its collection's notice and
// keep what the earlier one had gathered, so a collection has one notice at a time.
TEST_F(InfoKindsTest, CollectionPiecesRebuildOneNoticePerCollection) {
    // The sword belongs to both collections: two notices, in ascending collection id.
    receive("s1", kSword);
    auto standing = items<N::Collections::ItemFrame>();
    ASSERT_EQ(standing.size(), 2u);
    EXPECT_EQ(standing[0]->getKey(), kCollectionA);
    EXPECT_EQ(standing[1]->getKey(), kCollectionB);
        EXPECT_EQ(standing[0]->getStatusLabel()->getText(), "Получен элемент коллекции");
    EXPECT_EQ(standing[1]->getStatusLabel()->getText(), "Собрана вся коллекция");
    // The title is tinted with the quality colour stored in SetUp, #20C040, compared here channel
    // by channel.
    const cocos2d::ccColor3B titleColour = standing[0]->getTitleLabel()->getColor();
    EXPECT_EQ((std::vector<int>{titleColour.r, titleColour.g, titleColour.b}), (std::vector<int>{0x20, 0xC0, 0x40}));

    // The helm completes the first: one notice for it, both cells framed, the map on the newest.
    receive("h1", kHelm);
    // Still two: the notice for A was replaced, and B, which has no helm, was left alone.
    standing = items<N::Collections::ItemFrame>();
    ASSERT_EQ(standing.size(), 2u);
    auto a = list->findItem<N::Collections::ItemFrame>(kCollectionA);
    ASSERT_TRUE(a);
    // Received pieces stay in order of arrival, sword then helm, unlike the cells below, which
    // follow the collection's keys.
    EXPECT_EQ(a->getReceived(), (std::vector<int>{kSword, kHelm}));
    // The map must hold the very frame that stands in the list, not the one it replaced.
    EXPECT_EQ(notices.at(kCollectionA), a);
    EXPECT_EQ(a->getStatusLabel()->getText(), "Собрана вся коллекция");
    const auto& cells = a->getCellsRow()->getChildren();
    ASSERT_EQ(cells.size(), 2u);
    // String-key order: "10" (the helm) before "2" (the sword).
    auto first = std::dynamic_pointer_cast<GUICell>(cells[0]);
    auto second = std::dynamic_pointer_cast<GUICell>(cells[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getItemId(), kHelm);
    EXPECT_EQ(second->getItemId(), kSword);
    // The sword came with the earlier notice, so its frame shows that the rebuilt notice took over
    // the old pieces.
    for (const auto& cell : {first, second}) {
        ASSERT_TRUE(cell->getSelectedFrame());
        EXPECT_TRUE(cell->getSelectedFrame()->isVisible());
    }

    // Closing a notice erases its entry.
    a->onWidgetEvent(a->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(notices.count(kCollectionA), 0u);
    EXPECT_EQ(notices.count(kCollectionB), 1u);
}

}  // namespace
