// The Characters page and its character list grouped by shard.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/login/pages/Users.h"
#include "modules/login/pages/UsersList.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using qm::test::LoginScreenTest;
using UsersPageFrame = Modules::Login::Page::Users::Frame;
using Modules::Login::Page::Users::ItemFrame;
using Modules::Login::Page::Users::ShardItemOrUserItemsFrame;

// One directory entry: code is the key that characters refer to, nick the name shown on the
// group's button.
struct Shard {
    const char* code;
    const char* nick;
};
// One row of the account's character map. The map key and uid are separate numbers, and the tests
// give them different values so that a mix-up shows.
struct Character {
    int key;
    int uid;
    const char* nick;
    const char* shard;
    int kind;
};

class UsersPage : public LoginScreenTest {
protected:
    /// A directory of the shards (all at the local endpoint, the first preselected).
    void setDirectory(const std::vector<Shard>& shards) {
        // Entries are filed under shards, then "en", then the code, and each points at the port of
        // the test's local server, so requests from the page arrive there.
        core::Amf dir;
        for (const Shard& s : shards) {
            core::Amf entry = qm::test::shardEntry(s.code, "127.0.0.1:" + std::to_string(server->port()));
            entry["nick"].setString(s.nick);
            dir["shards"]["en"][s.code] = entry;
        }
        // Preselects the first shard for any language; the list must therefore not be empty.
        dir["shardForLang"]["*"].setString(shards.front().code);
        qm::test::deliverDirectory(dir);
    }
    // Goes through the same record form that User is constructed from, so the fields are read as
    // they would be from a reply. The level is fixed at 7 because no test here looks at it.
    static AmfLongMap<Varnok::Login::User> charactersOf(const std::vector<Character>& characters) {
        AmfLongMap<Varnok::Login::User> users;
        for (const Character& c : characters) {
            core::Amf record;
            record["uid"].setInt(c.uid);
            record["nick"].setString(c.nick);
            record["level"].setInt(7);
            record["kind"].setInt(c.kind);
            record["shard"].setString(c.shard);
            users[c.key] = Varnok::Login::User(record);
        }
        return users;
    }
    /// A frame on the Characters page of an account with those characters.
    std::shared_ptr<UsersPageFrame> showCharacters(const std::vector<Character>& characters,
                                                   const std::string& email = "me@x.ru") {
        frame = makeFrame();
        // The account goes in before the page is shown, since the page takes its characters from
        // it.
        frame->setAccount(Varnok::Login::Account(email, {}, charactersOf(characters), boost::none));
        frame->showUsersPage();
        return frame->getUsersPage();
    }
    /// The group's characters from the top (the group adds them from the last one).
    static std::vector<std::shared_ptr<ItemFrame>> itemsOf(const ShardItemOrUserItemsFrame& group) {
        // Items are stored bottom to top, so the reversed copy reads as on screen: stored b2, b1
        // becomes b1, b2. Tests that index getItems() directly use the stored order instead.
        return {group.getItems().rbegin(), group.getItems().rend()};
    }
    // Flattens the list to one string per group, such as "Сервер B:b1,b2", so order, names and
    // members are compared at once. It relies on the first child of an item and of a group button
    // being its text label.
    static std::vector<std::string> groupTexts(const UsersPageFrame& page) {
        std::vector<std::string> out;
        for (const auto& group : page.getListPanel()->getGroups()) {
            std::string text;
            for (const auto& item : itemsOf(*group)) {
                auto nick = std::dynamic_pointer_cast<GUILabel>(item->getChildren().at(0));
                text += (text.empty() ? "" : ",") + nick->getText();
            }
            auto name = std::dynamic_pointer_cast<GUILabel>(group->getShardButton()->getChildren().at(0));
            out.push_back(name->getText() + ":" + text);
        }
        return out;
    }

    std::shared_ptr<Modules::Login::Frame> frame;
};

TEST_F(UsersPage, CharactersAreGroupedByShardNameThenCode) {
    const std::string server = localizeCopy("Сервер") + " ";
    // The rows list shards in an order that differs from the expected one, so that sorting is
    // really exercised. "s2" named A comes before "s1" named B, and with equal names code "a1"
    // comes before "z9". A character whose shard is not in the directory is left out without an
    // error.
    const struct {
        const char* name;
        std::vector<Shard> shards;
        std::vector<Character> characters;
        std::vector<std::string> groups;
        bool empty;
    } cases[] = {
        {"names order the groups",
         {{"s1", "B"}, {"s2", "A"}},
         {{1, 11, "b1", "s1", 1}, {2, 12, "a1", "s2", 2}, {3, 13, "b2", "s1", 1}},
         {server + "A:a1", server + "B:b1,b2"},
         false},
        {"one name, two codes",
         {{"z9", "Same"}, {"a1", "Same"}},
         {{1, 11, "z", "z9", 1}, {2, 12, "a", "a1", 1}},
         {server + "Same:a", server + "Same:z"},
         false},
        {"a shard missing from the directory",
         {{"s1", "One"}},
         {{1, 11, "here", "s1", 1}, {2, 12, "gone", "s7", 1}},
         {server + "One:here"},
         false},
        {"every shard missing", {{"s1", "One"}}, {{1, 11, "gone", "s7", 1}}, {}, false},
        {"no characters", {{"s1", "One"}}, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setDirectory(c.shards);
        auto page = showCharacters(c.characters);
        EXPECT_EQ(groupTexts(*page), c.groups);
        // Emptiness follows the account's characters, not the groups drawn: with every shard
        // missing there are no groups, yet the list is not empty and the empty notice stays
        // hidden.
        EXPECT_EQ(page->getListPanel()->isEmpty(), c.empty);
        EXPECT_EQ(page->getEmptyFrame()->isVisible(), c.empty);
        EXPECT_EQ(page->getListPanel()->isVisible(), !c.empty);
        // Nothing has been chosen yet, so there is nobody to enter with, whatever the list holds.
        EXPECT_FALSE(page->getEnterButton()->isVisible());
    }
}

TEST_F(UsersPage, AnOddFactionDrawsTheNickInTheStandardColour) {
    setDirectory({{"s1", "One"}});
    // Kind 3 is the odd one and has to fall back to the named colour; kind 2 has a colour of its
    // own and shows that the fallback is not applied to everyone.
    auto page = showCharacters({{1, 11, "odd", "s1", 3}, {2, 12, "valor", "s1", 2}});
    const auto items = itemsOf(*page->getListPanel()->getGroups().at(0));
    ASSERT_EQ(items.size(), 2u);
    auto colourOf = [&items](std::size_t i) {
        const cocos2d::ccColor3B c = items[i]->getChildren().at(0)->getColor();
        return std::vector<int>{c.r, c.g, c.b};
    };
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    EXPECT_EQ(colourOf(0), (std::vector<int>{standart.r, standart.g, standart.b}));
    EXPECT_EQ(colourOf(1), (std::vector<int>{56, 93, 131}));
}

TEST_F(UsersPage, OpeningAGroupAndChoosingACharacterShowsTheEnterButton) {
    // Names of different length and groups of one and two characters give the count parts a reason
    // to differ, which the width check below rules out.
    setDirectory({{"s1", "A"}, {"s2", "Bee"}});
    auto page = showCharacters({{1, 11, "a1", "s1", 1}, {2, 12, "b1", "s2", 1}, {3, 13, "b2", "s2", 2}});
    auto groups = page->getListPanel()->getGroups();
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& group : groups) {
        EXPECT_TRUE(group->getShardButton()->isVisible());
        EXPECT_FALSE(group->getUserItemsFrame()->isVisible());
    }
    EXPECT_EQ(groups[0]->getCountPartWidth(), groups[1]->getCountPartWidth());

    // Opening a group only unfolds it; choosing needs a further click on an item.
    click(groups[1]->getShardButton());
    EXPECT_TRUE(groups[1]->getUserItemsFrame()->isVisible());
    EXPECT_FALSE(page->getEnterButton()->isVisible());
    // Index 1 in stored order is the upper character, b1, as the items run from the bottom.
    click(groups[1]->getItems()[1]);
    EXPECT_TRUE(page->getEnterButton()->isVisible());
    EXPECT_EQ(page->getListPanel()->getSelectedItem(), groups[1]->getItems()[1]);

    click(groups[0]->getShardButton());  // another group: the first folds, nothing is chosen
    EXPECT_FALSE(groups[1]->getUserItemsFrame()->isVisible());
    EXPECT_TRUE(groups[0]->getUserItemsFrame()->isVisible());
    EXPECT_FALSE(page->getEnterButton()->isVisible());
    EXPECT_EQ(page->getListPanel()->getSelectedItem(), nullptr);

    // Makes a new choice first, so that the refresh has an open group and a selection to clear.
    click(groups[0]->getItems()[0]);
    page->refresh();  // a refresh starts over
    // The groups are asked for again, because the copy taken before the refresh may no longer be
    // what the panel shows.
    for (const auto& group : page->getListPanel()->getGroups())
        EXPECT_FALSE(group->getUserItemsFrame()->isVisible());
    EXPECT_FALSE(page->getEnterButton()->isVisible());
}

TEST_F(UsersPage, AReadOnlyListShowsEveryGroupAndSelectsNothing) {
    setDirectory({{"s1", "A"}, {"s2", "B"}});
    auto list = Modules::Login::Page::Users::ListPanel::create(nullptr, S(800.f), S(600.f));
    // The second argument makes the list read-only: groups stand open without their buttons, since
    // nothing could unfold them by a click.
    list->setUsers(charactersOf({{1, 11, "a1", "s1", 1}, {2, 12, "b1", "s2", 1}}), true);
    for (const auto& group : list->getGroups()) {
        EXPECT_TRUE(group->getUserItemsFrame()->isVisible());
        EXPECT_FALSE(group->getShardButton()->isVisible());
        for (const auto& item : group->getItems()) {
            EXPECT_FALSE(item->isInteractive());
            // Clicks despite the item being non-interactive, to prove that the click is ignored
            // and leaves no selection.
            click(item);
        }
    }
    EXPECT_EQ(list->getSelectedItem(), nullptr);
}

TEST_F(UsersPage, EnterSendsTheChosenCharacterAndItsShard) {
    setDirectory({{"s1", "A"}});
    auto page = showCharacters({{1, 11, "a1", "s1", 1}, {2, 42, "a2", "s1", 1}});
    auto group = page->getListPanel()->getGroups().at(0);
    click(group->getShardButton());
    const auto chosen = itemsOf(*group)[1];
    // Checks for the uid, 42, and not the map key, 2, of the same character.
    EXPECT_EQ(chosen->getUserId(), 42);
    EXPECT_EQ(chosen->getShardCode(), "s1");
    click(chosen);

    // Return with a modifier sends no event 10; on another page it does nothing.
    frame->showManagePage();
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    EXPECT_FALSE(frame->getBusyIndicator()->isVisible());
    // Going back must return to the same page object with its choice intact, as the next Return
    // enters without another click.
    frame->goBack();
    ASSERT_EQ(frame->getTopPage(), page);

    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    // The request travels to the local server, so its arrival is awaited; the assertion also
    // guards the index below.
    ASSERT_TRUE(server->waitForRequests(1));
    const auto request = server->requests()[0];
    EXPECT_EQ(qm::test::actionOf(request), "enter");
    EXPECT_EQ(request.formField("uid"), "42");
}

TEST_F(UsersPage, WithoutCharactersNeitherTheButtonNorReturnEnters) {
    setDirectory({{"s1", "A"}});
    auto page = showCharacters({});
    EXPECT_TRUE(page->getEmptyFrame()->isVisible());
    // Calls enter directly, since the button is hidden; the method itself has to refuse when
    // nobody is chosen.
    page->enter();
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    // Gives a wrongly sent request time to arrive; without the wait a count of zero would prove
    // little.
    qm::test::pumpBusFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(UsersPage, ALongEmailIsSetAgainAtTheColumnWidth) {
    setDirectory({{"s1", "A"}});
    auto page = showCharacters({{1, 11, "a1", "s1", 1}}, std::string(200, 'w') + "@x.ru");
    EXPECT_LE(page->getEmailLabel()->getWidth(), page->getAccountColumn()->getInnerWidth());
    auto shortPage = showCharacters({{1, 11, "a1", "s1", 1}}, "a@b.c");
    // A label made with width 0 takes its natural width. The short email must match it exactly, so
    // the column width is imposed only on text that is too long.
    auto natural = GUILabel::create("a@b.c", "static/data/font/large.fnt", 0, 0, false);
    EXPECT_EQ(shortPage->getEmailLabel()->getWidth(), natural->getWidth());
}

}  // namespace
