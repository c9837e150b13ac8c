// The Loading page: progress texts, step rows, the advice box and its postpone button.

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using Modules::Login::Page::Loading::formatProgress;
using LoadingFrame = Modules::Login::Page::Loading::Frame;
using qm::test::LoginScreenTest;

// Without a total size the text counts files. With one it shows sizes and ignores the file counts,
// and a missing number of bytes reads as zero, so {0, 5, none, 10485760} gives the same text as
// zero bytes.
TEST(LoadingProgress, TextsInFilesOrInSizes) {
    using Bytes = boost::optional<std::uint64_t>;
    // Units change at 1024, and the unit is chosen before rounding: 1536 bytes are 1.50 kb, 1023
    // stay in b, and 1048575 is still under a megabyte, so it rounds up to 1024.00 kb and not to
    // 1.00 mb.
    const struct {
        std::uint64_t done, files;
        Bytes bytes, total;
        const char* text;
    } cases[] = {
        {3, 12, boost::none, boost::none, "3/12"},
        {0, 5, boost::none, Bytes(10485760), "0.00 b/10.00 mb"},
        {0, 5, Bytes(0), Bytes(10485760), "0.00 b/10.00 mb"},
        {1, 5, Bytes(1536), Bytes(10485760), "1.50 kb/10.00 mb"},
        {0, 1, Bytes(1023), Bytes(1024), "1023.00 b/1.00 kb"},
        {0, 1, Bytes(1048576), Bytes(1073741824), "1.00 mb/1.00 gb"},
        {0, 1, Bytes(1048575), Bytes(1073741823), "1024.00 kb/1024.00 mb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatProgress(c.done, c.files, c.bytes, c.total), c.text) << c.text;
}

class LoadingPage : public LoginScreenTest {
protected:
    // The base set-up has to run before makeFrame(). The fatal assertion keeps a test body from
    // running without a page.
    void SetUp() override {
        LoginScreenTest::SetUp();
        frame = makeFrame();
        page = frame->getLoadingPage();
        ASSERT_NE(page, nullptr);
    }

    /// The caption and progress labels of a row of the list.
    static std::pair<std::shared_ptr<GUILabel>, std::shared_ptr<GUILabel>> labelsOf(
        const std::shared_ptr<GUIWidget>& row) {
        // A row is a frame with two children: a nested frame that starts with the caption label,
        // then the progress label. A change to that layout has to be followed here.
        auto frame = std::dynamic_pointer_cast<GUIFrame>(row);
        auto left = std::dynamic_pointer_cast<GUIFrame>(frame->getChildren().at(0));
        return {std::dynamic_pointer_cast<GUILabel>(left->getChildren().at(0)),
                std::dynamic_pointer_cast<GUILabel>(frame->getChildren().at(1))};
    }
    static bool colourIs(const GUILabel& label, const char* name) {
        const cocos2d::ccColor3B c = label.getColor(), n = Gui::getNamedColor(name);
        return c.r == n.r && c.g == n.g && c.b == n.b;
    }

    std::shared_ptr<Modules::Login::Frame> frame;
    std::shared_ptr<LoadingFrame> page;
};

TEST_F(LoadingPage, EachStepAddsARowAndTheEarlierOnesTurnDone) {
    // No total size is given, so this step counts files and starts at 0/12.
    page->showStep("Таблицы", 12, boost::none, false, boost::none, boost::none);
    ASSERT_EQ(page->getList()->getItemCount(), 1);
    auto first = labelsOf(page->getList()->getItemAt(0));
    EXPECT_EQ(first.first->getText(), "Таблицы");
    EXPECT_EQ(first.second->getText(), "0/12");
    // Dark orange marks the running step; it turns olive drab once the next step is shown.
    EXPECT_TRUE(colourIs(*first.first, "darkOrange"));
    // The labels taken before this call show the new text, so progress is written into the
    // existing row and no new row is made.
    page->showProgress(4, boost::none);
    EXPECT_EQ(first.second->getText(), "4/12");

    // The size of 2048 bytes switches this row to sizes, although it also has a file count of 2.
    page->showStep("Картинки", 2, std::size_t{2048}, false, boost::none, boost::none);
    ASSERT_EQ(page->getList()->getItemCount(), 2);
    EXPECT_TRUE(colourIs(*first.first, "oliveDrab"));
    EXPECT_TRUE(colourIs(*first.second, "oliveDrab"));
    // A finished row keeps the last progress it was given; it is not filled up to 12/12.
    EXPECT_EQ(first.second->getText(), "4/12");
    // The rows in the order they came (the list keeps its newest row at the end).
    auto second = labelsOf(page->getList()->getItemAt(0));
    // The test does not rely on which index the new row gets: if index 0 holds the caption label
    // already known, the new row is at index 1.
    if (second.first == first.first) second = labelsOf(page->getList()->getItemAt(1));
    EXPECT_EQ(second.first->getText(), "Картинки");
    EXPECT_TRUE(colourIs(*second.first, "darkOrange"));
    EXPECT_EQ(second.second->getText(), "0.00 b/2.00 kb");
    page->showProgress(1, std::size_t{1024});
    EXPECT_EQ(second.second->getText(), "1.00 kb/2.00 kb");
}

TEST_F(LoadingPage, APostponableStepShowsTheAdviceAndItsButtonPostsOncePerClick) {
    qm::test::BusRecorder skips{BusEvent::kLoadStepSkip};
    // The advice box holds the button as child 0 and the label as child 1. With any other number
    // of children the result is empty, so the comparisons below fail instead of reading a wrong
    // child.
    auto adviceTexts = [this] {
        std::vector<std::string> texts;
        const auto& children = page->getAdvice()->getChildren();
        if (children.size() != 2) return texts;
        std::string text = std::dynamic_pointer_cast<GUILabel>(children[1])->getText();
        std::replace(text.begin(), text.end(), '\n', ' ');  // the label wraps at the box's width
        texts.push_back(text);
        return texts;
    };
    // With no advice given, the page falls back to its own localized recommendation.
    page->showStep("Обновления", 3, boost::none, true, boost::none, boost::none);
    EXPECT_TRUE(page->getAdvice()->isVisible());
    EXPECT_EQ(adviceTexts(), (std::vector<std::string>{localizeCopy(
                                 "Рекомендуем загружать все обновления для более комфортной игры.")}));
    // A second postponable step replaces the contents of the box: there are still two children,
    // not four.
    page->showStep("Обновления", 3, boost::none, true, std::string("Свой совет"), std::string("Потом"));
    EXPECT_EQ(adviceTexts(), (std::vector<std::string>{"Свой совет"}));
    ASSERT_EQ(page->getAdvice()->getChildren().size(), 2u);
    // The click hides the box at once, but the recorder is read only after the queues are drained.
    click(page->getAdvice()->getChildren()[0]);
    EXPECT_FALSE(page->getAdvice()->isVisible());
    qm::test::drainMainThreadAndBus();
    EXPECT_EQ(skips.count(BusEvent::kLoadStepSkip), 1u);
    // The hidden box keeps its button, and a second click posts one more event. The total of 2
    // also shows that building the box twice did not leave the button posting twice.
    click(page->getAdvice()->getChildren()[0]);
    qm::test::drainMainThreadAndBus();
    EXPECT_EQ(skips.count(BusEvent::kLoadStepSkip), 2u);

    page->showStep("Звуки", 1, boost::none, false, boost::none, boost::none);
    EXPECT_FALSE(page->getAdvice()->isVisible());
    EXPECT_TRUE(page->getAdvice()->getChildren().empty());
}

TEST_F(LoadingPage, ARelayoutCentresTheGearAndGivesTheListTheRest) {
    // A postponable step fills the advice box, so its height takes part in the sum at the end.
    page->showStep("Обновления", 3, boost::none, true, boost::none, boost::none);
    frame->getPageArea()->setSize(S(900.f), S(700.f));
    page->relayout();
    EXPECT_EQ(page->getHeight(), frame->getPageArea()->getInnerHeight());
    const int width = page->getWidth(), height = page->getHeight();
    const auto gear = page->getGear();
    // Where a widget of the gear's size centred on the new page size stands.
    auto probe = GUIFrame::create(gear->getWidth(), gear->getHeight());
    // Placing a frame of the same size with setPosition leaves the anchor arithmetic to the widget
    // code, so the test need not repeat it.
    probe->setPosition(width / 2, height / 2, 3);
    EXPECT_EQ(gear->getX(), probe->getX());
    EXPECT_EQ(gear->getY(), probe->getY());
    // Guards against a gear that stayed near the left edge.
    EXPECT_GT(gear->getX(), S(300.f));
    page->updateLayout();
    // The list takes what the advice and one spacing leave: with an inner height of 680, an advice
    // of 100 and a spacing of 10 it would be 570 high.
    EXPECT_EQ(page->getList()->getHeight() + page->getAdvice()->getHeight() + page->getSpacing(),
              page->getInnerHeight());
}

}  // namespace
