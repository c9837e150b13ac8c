/*
 * Checks the option list and the page switcher that drives its pages from one. Events are queued,
 * so the tests post a click and then deliver it step by step: from the entry to the list, and from
 * there to the list's target. In the list tests that target is a recording widget whose received
 * events are counted; in the switcher tests the switcher takes its place. Selection history and
 * page hooks are written to logs, so both the order and the absence of calls can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/ActionPointer.h"
#include "gui/widgets/GUIOptionButton.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIOptions.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "gui/widgets/tests/WidgetTestSupport.h"

using qm::test::RecordingWidget;

namespace {

/// An entry that counts its loads and logs its selection changes.
class CountingItem : public GUIOptionItem {
public:
    CountingItem() : GUIOptionItem(20, 10) {}
    // Replaces the base load without calling it, so the count is the sole effect.
    void load() override { ++loads; }
    // The values form a history: true, false means chosen once and then dropped, and an empty one
    // means the entry was never told anything.
    void onSelectionChanged(bool selected) override { changes.push_back(selected); }
    int loads = 0;
    std::vector<bool> changes;
};

class OptionsTest : public qm::test::WidgetTest {
protected:
    // The base SetUp comes first, before a widget is made. The list reports to owner, which is
    // given as a raw pointer.
    void SetUp() override {
        WidgetTest::SetUp();
        options = make<GUIOptions>(0, 0);
        options->setTarget(owner.get(), 6);
    }
    std::shared_ptr<CountingItem> item() { return make<CountingItem>(); }
    /// The 327 events the owner received since the last call.
    size_t changes() {
        // The update lets the owner take in its queued events. Clearing them after the count keeps
        // one step's events out of the next step's result.
        owner->update(0.f);
        const size_t count = withCode(*owner, GUIOptions::kUiSelectionChanged).size();
        owner->received.clear();
        return count;
    }
    // Posts a click and delivers it to the entry first and the list second, as the list learns of
    // the click from the entry. The owner's share waits until changes() is called.
    void clickOn(const std::shared_ptr<GUIOptionItem>& entry) {
        entry->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        deliver({entry.get(), options.get()});
    }

    // Declared before options, so it is destroyed after the list that was given a raw pointer to
    // it.
    std::shared_ptr<RecordingWidget> owner = std::make_shared<RecordingWidget>();
    std::shared_ptr<GUIOptions> options;
};

TEST_F(OptionsTest, TheFirstEntryIsSelectedAtOnceAndLaterOnesChangeNothing) {
    auto a = item();
    auto b = item();
    options->addItem(a);
    EXPECT_EQ(options->getSelected(), a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(changes(), 1u);
    options->addItem(b);
    EXPECT_EQ(options->getSelected(), a);
    EXPECT_FALSE(b->isSelected());
    // An entry added later gets no call at all, not even one with false.
    EXPECT_EQ(b->changes, std::vector<bool>{});
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(options->getCount(), 2);
    EXPECT_EQ(options->getItemAt(1), b);
    // An index past the end or below zero gives null instead of failing.
    EXPECT_EQ(options->getItemAt(2), nullptr);
    EXPECT_EQ(options->getItemAt(-1), nullptr);
    // Entries lie in a row, in the order added.
    EXPECT_LT(a->getLeft(), b->getLeft());

    // An entry made by the list itself is added behind the others and is already loaded.
    auto plain = options->createItem("title", "icon", true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(options->getItemAt(2), plain);
    EXPECT_TRUE(plain->isLoaded());
}

TEST_F(OptionsTest, ClicksSelectAndOnlyChangesAreReported) {
    auto a = item();
    auto b = item();
    options->addItem(a);
    options->addItem(b);
    // Throws away the event of the first automatic selection, so the counts below start from zero.
    changes();

    // The entry is already chosen: no event is sent and its history gets no second true.
    clickOn(a);
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(a->changes, std::vector<bool>{true});

    clickOn(b);
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(options->getSelected(), b);
    EXPECT_EQ(a->changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->changes, std::vector<bool>{true});

    // The second argument silences the event, while the choice itself still moves from b to a.
    options->select(a, true);
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(options->getSelected(), a);
    EXPECT_FALSE(b->isSelected());

    // The toolkit's selected flag is not the entry's choice: hiding an entry keeps it chosen.
    a->setVisible(false);
    EXPECT_TRUE(a->isSelected());
    a->setVisible(true);

    // A click on an entry whose list is gone does nothing.
    options.reset();
    // The test still holds b, so the entry outlives its list and can be clicked. The event is
    // delivered to the entry alone, since no list is left to take it.
    b->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    deliver({b.get()});
    EXPECT_EQ(changes(), 0u);
    EXPECT_FALSE(b->isSelected());
}

TEST_F(OptionsTest, RemovingTheSelectedEntryLeavesNoneAndIsReported) {
    auto a = item();
    auto b = item();
    options->addItem(a);
    options->addItem(b);
    changes();

    // Removing an entry that is not chosen keeps the choice and reports nothing.
    options->removeItem(b);
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(options->getSelected(), a);
    // No entry takes over the choice. The change to none counts as a selection change and is
    // reported once.
    options->removeItem(a);
    EXPECT_EQ(options->getSelected(), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(options->getCount(), 0);
    EXPECT_EQ(options->getItemAt(0), nullptr);
    EXPECT_EQ(options->getChildCount(), 0);

    options->addItem(a);
    options->addItem(b);
    changes();
    // Two entries go at once, but one event is reported, for the lost choice and not for each
    // entry.
    options->clear();
    EXPECT_EQ(options->getSelected(), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(options->getCount(), 0);
}

TEST_F(OptionsTest, TheHintShowsOnlyWhileItsEntryIsNotSelected) {
    auto a = item();
    auto b = item();
    options->addItem(a);
    options->addItem(b);

    options->showHint(item());  // not an entry: nothing
    EXPECT_EQ(options->getHintIcon(), nullptr);

    // The entry is chosen at this point, so the icon is created but stays hidden until another
    // entry is selected.
    options->showHint(a);
    auto icon = options->getHintIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(icon->isLayoutIgnored());
    options->select(b, false);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getX(), a->getRight());
    // The icon starts at the entry's right edge, S(16) below its middle. For an entry with bottom
    // 0 and height 10 that is 5 - S(16). The layout ignores the icon, so the list has to place it
    // itself.
    EXPECT_EQ(icon->getY(), a->getBottom() + a->getHeight() / 2 - S(16));
    options->select(a, true);
    EXPECT_FALSE(icon->isVisible());

    options->hideHint();
    EXPECT_EQ(options->getHintIcon(), nullptr);
    // The test's own pointer keeps the icon alive, so it can be seen that it was detached and not
    // just forgotten.
    EXPECT_EQ(icon->getParent(), nullptr);
}

// ---- page switcher -----------------------------------------------------------------------------

using Log = std::vector<std::string>;

class LoggingPage : public GUIPropertyPage {
public:
    // The id also serves as the page's title. The base is initialised first and gets id unmoved;
    // the move into m_id comes after it.
    LoggingPage(std::string id, std::shared_ptr<Log> log)
        : GUIPropertyPage("", id, nullptr), m_id(std::move(id)), m_log(std::move(log)) {}
    void onPageShown() override { m_log->push_back("shown:" + m_id); }
    void onPageHidden() override { m_log->push_back("hidden:" + m_id); }

private:
    std::string m_id;
    std::shared_ptr<Log> m_log;
};

class PageSwitcherTest : public OptionsTest {
protected:
    // The list must exist before the switcher is made around it. Creating the switcher makes it
    // the list's target in place of owner.
    void SetUp() override {
        OptionsTest::SetUp();
        switcher = GUIPageSwitcher::create(200, 100, options, true);
    }
    std::shared_ptr<LoggingPage> page(const std::string& id) { return make<LoggingPage>(id, log); }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<GUIPageSwitcher> switcher;
};

TEST_F(PageSwitcherTest, EachPageGetsOneEntryAndTheFirstIsShown) {
    EXPECT_EQ(options->getTarget(), switcher.get());
    auto a = page("A");
    auto b = page("B");
    switcher->addPage(a);
    switcher->addPage(b);
    // Adding the same page again must make neither a second entry nor a second page.
    switcher->addPage(a);
    EXPECT_EQ(options->getCount(), 2);
    EXPECT_EQ(switcher->getPageList().size(), 2u);
    EXPECT_EQ(switcher->getCurrentPage(), a);
    EXPECT_EQ(*log, Log{"shown:A"});
    EXPECT_EQ(a->getParentFrame(), switcher.get());
    EXPECT_EQ(a->getWidth(), 200);
    EXPECT_EQ(a->getHeight(), 100);
    EXPECT_FALSE(a->isOpen());  // never opened by the switcher
    EXPECT_EQ(switcher->findOption(b), options->getItemAt(1));

    // The page was shown when it was added, while the list's event was still queued. Its late
    // arrival must not run the hook twice.
    deliver({options.get(), switcher.get()});  // the first entry's selection arrives: no change
    EXPECT_EQ(*log, Log{"shown:A"});
    switcher->showPage(a, true);
    EXPECT_EQ(*log, Log{"shown:A"});
}

TEST_F(PageSwitcherTest, ChoosingAnEntryShowsItsPage) {
    auto a = page("A");
    auto b = page("B");
    switcher->addPage(a);
    switcher->addPage(b);
    deliver({switcher.get()});
    log->clear();

    clickOn(options->getItemAt(1));
    deliver({switcher.get()});
    // The old page is hidden before the new one is shown, and it is also taken out of the
    // switcher.
    EXPECT_EQ(*log, (Log{"hidden:A", "shown:B"}));
    EXPECT_EQ(switcher->getCurrentPage(), b);
    EXPECT_EQ(a->getParentFrame(), nullptr);
    EXPECT_EQ(b->getParentFrame(), switcher.get());

    // From code with selectOption: the list shows the choice without reporting it back.
    log->clear();
    switcher->showPage(a, true);
    EXPECT_EQ(options->getSelected(), switcher->findOption(a));
    // If the list had reported the choice back, this delivery would bring it in; the log shows a
    // single switch.
    deliver({switcher.get()});
    EXPECT_EQ(*log, (Log{"hidden:B", "shown:A"}));

    log->clear();
    // These run the hooks on the current page without changing which page that is.
    switcher->notifyHidden();
    switcher->notifyShown();
    EXPECT_EQ(*log, (Log{"hidden:A", "shown:A"}));

    // Page b is not the current one, so the list shows the hint beside its entry at once.
    switcher->showHint(b);
    ASSERT_NE(options->getHintIcon(), nullptr);
    EXPECT_TRUE(options->getHintIcon()->isVisible());
    switcher->hideHint();
    EXPECT_EQ(options->getHintIcon(), nullptr);
}

TEST_F(PageSwitcherTest, OptionButtonsGetThePageTitlesInTheSwitchersStyle) {
    auto buttons = GUIOptionButtons::create(0, 0, 80);
    // The last argument is the style, and the switcher hands it on to each button it has the list
    // create.
    auto light = GUIPageSwitcher::create(200, 100, buttons, true);
    light->addPage(page("Свойства"));
    light->addPage(page("Навыки"));
    ASSERT_EQ(buttons->getCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto button = std::dynamic_pointer_cast<GUIOptionButton>(buttons->getItemAt(i));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isLightStyle());
        EXPECT_EQ(button->getWidth(), 80);
        // Each entry carries its page as data, in the same order as the switcher's page list.
        EXPECT_EQ(button->getData(), light->getPageList()[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(buttons->getItemAt(1)->getTitle(), "Навыки");
}

TEST_F(PageSwitcherTest, WithoutItsListTheSwitcherStillShowsPages) {
    auto a = page("A");
    options.reset();  // the switcher held it weakly
    switcher->addPage(a);
    EXPECT_EQ(switcher->getCurrentPage(), a);
    EXPECT_EQ(switcher->findOption(a), nullptr);
    // With no list to show them, both hint calls must simply return.
    switcher->showHint(a);
    switcher->hideHint();
    auto b = page("B");
    switcher->addPage(b);
    switcher->showPage(b, true);
    // Adding b showed nothing, as a page was already current. The switch in the log comes from
    // showPage, which works although there is no entry to select.
    EXPECT_EQ(*log, (Log{"shown:A", "hidden:A", "shown:B"}));
}

}  // namespace
