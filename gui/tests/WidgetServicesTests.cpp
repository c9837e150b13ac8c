// A hook of the widget services that nobody installed stops the test build where a widget uses
// it, naming the hook; the installed stand-in answers the ones it stands in for. So does a rich-text
// view that meets the game's words while the game's vocabulary is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gui/GUIFrame.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/tests/RichTextDump.h"
#include "gui/tests/GuiTestSupport.h"

namespace qm::test {
namespace {

class UnwiredHooks : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(UnwiredHooks, AWidgetUsingAHookNoServicesAnswerStopsNamingIt) {
    auto frame = make<GUIFrame>();
    // The stand-in answers the tooltips: hiding them is no failure.
    frame->hideAlt(true);
    EXPECT_DEATH(
        {
            WidgetServices::set(nullptr);
            frame->hideAlt(true);
            std::_Exit(0);
        },
        "WidgetServices::hideAlt is not installed");
    // A hook the stand-in does not stand in for fails under it too.
    EXPECT_DEATH(
        {
            WidgetServices::get().isScreenInFight();
            std::_Exit(0);
        },
        "WidgetServices::isScreenInFight is not installed");
}

TEST_F(UnwiredHooks, AViewMeetingTheGamesWordsWithoutItsVocabularyStopsNamingThem) {
    // The stand-in's vocabulary is empty: a game element and a smile show as written. Without one
    // the view stops where it needs it.
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    view->setText("{sys a} {achiev 5} (sm)");
    EXPECT_EQ(richTextWordsText(*view), "a { achiev 5 } ( sm )");
    EXPECT_DEATH(
        {
            services->vocabulary.reset();
            view->setText("{sys a}");  // the toolkit's own elements need no vocabulary
            view->setText("{achiev 5}");
            std::_Exit(0);
        },
        "RichTextVocabulary is not installed: element \"achiev\"");
    EXPECT_DEATH(
        {
            services->vocabulary.reset();
            view->setText("(sm)");
            std::_Exit(0);
        },
        "RichTextVocabulary is not installed: smile \"\\(sm\\)\"");
    EXPECT_DEATH(
        {
            services->vocabulary.reset();
            view->setText("https://quillmoor.example/");
            std::_Exit(0);
        },
        "RichTextVocabulary is not installed: the game site");
}

}  // namespace
}  // namespace qm::test
