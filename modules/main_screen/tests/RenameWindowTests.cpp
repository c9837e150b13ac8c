// The rename window, opened and closed by module name: its edit and title, the refusal of an
// unchanged or empty name, the callback of a new one, cancelling, and one set of widgets per
// opening.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/Model.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/ModuleRequests.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"

namespace qm::test {
namespace {

class RenameWindowTest : public MainScreenRecordingFixture {
protected:
    void SetUp() override {
        MainScreenRecordingFixture::SetUp();
        gui->rebuildRegistry();
        gui->refreshHud();
        window = gui->getRenameWindow();
        ASSERT_TRUE(window);
        startRecording();
    }
    void TearDown() override {
        window.reset();
        stopRecording();
        MainScreenRecordingFixture::TearDown();
    }

    /// openModule("renameWindow") with the current name "Bob" and the title "Ранг", as a caller
    /// posts it; the callback records the names it gets.
    void openForBob() {
        EventParams params;
        params["name"] = std::string("Bob");
        params["title"] = std::string("Ранг");
        params["callback"] = std::function<void(const std::string&)>(
            [this](const std::string& name) { names.push_back(name); });
        openModule("renameWindow", params);
        Model::getInstance()->flush();
    }
    /// A click on the button, delivered by the updates of the button and the window as the input
    /// does.
    void click(std::shared_ptr<GUIFrameButton> button) const {
        ASSERT_TRUE(button);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint());
        button->update(0.f);
        window->update(0.f);
    }
    void type(const std::u16string& text) const { window->getEdit()->setWideText(text); }

    std::shared_ptr<GUIRenameWindow> window;
    std::vector<std::string> names;
};

TEST_F(RenameWindowTest, OpensWithTheCurrentNameTheTitleAndItsPlaceAtTheTop) {
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getName(), "renameWindow");
    EXPECT_EQ(window->getKind(), 1);
    EXPECT_EQ(window->getWidth(), 1120 / 3);
    openForBob();
    ASSERT_TRUE(window->isOpen());
    ASSERT_TRUE(window->getEdit());
    EXPECT_EQ(window->getEdit()->getText(), "Bob");
    // Never lower than one line of its text, whatever the background's borders.
    EXPECT_GT(window->getEdit()->getHeight(),
              GUILabel::create("Ag", "static/data/font/large.fnt", 0, 0, false)->getHeight());
    EXPECT_EQ(window->getEdit()->getWidth(), window->getContent()->getInnerWidth());
    ASSERT_TRUE(window->getTitleLabel());
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "РАНГ");
    EXPECT_EQ(window->getLabel()->getStoredText(), "Введите название:");
    EXPECT_EQ(window->getAlignment(), 0x11u);
    EXPECT_EQ(window->getX(), 560);
    EXPECT_EQ(window->getY(), 720);
    EXPECT_TRUE(window->isReleaseWithoutPress());
    EXPECT_TRUE(window->isHelpEnabled());
}

TEST_F(RenameWindowTest, AnUnchangedOrEmptyNameIsRefusedAndTheWindowStays) {
    for (const std::u16string& text : {std::u16string(u"Bob"), std::u16string()}) {
        openForBob();
        alerts.clear();
        type(text);
        click(window->getRenameButton());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Переименование");
        EXPECT_EQ(alerts[0].text, "Введите новое название");
        EXPECT_TRUE(alerts[0].buttons.empty());
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(window->isOpen());
    }
}

TEST_F(RenameWindowTest, ANewNameReachesTheCallbackOnceAndClosesTheWindow) {
    // A longer name beginning with the current one, and one differing only in letter case, are new.
    for (const std::u16string& text :
         {std::u16string(u"Bobby"), std::u16string(u"bob"), std::u16string(u"Бобр")}) {
        names.clear();
        alerts.clear();
        openForBob();
        type(text);
        click(window->getRenameButton());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(utf8ToUtf16(names[0]), text);
        EXPECT_TRUE(alerts.empty());
        EXPECT_FALSE(window->isOpen());
        // Closed: the widgets are gone and the edit has left text input.
        EXPECT_FALSE(window->getEdit());
        EXPECT_FALSE(window->getContent());
    }
}

TEST_F(RenameWindowTest, CancelClosesWithoutACallAndOtherEventsAreIgnored) {
    openForBob();
    type(u"Bobby");
    window->onWidgetEvent(window->getRenameButton().get(), 0, GUIWidget::kUiClicked + 1, UiEventPoint());
    EXPECT_TRUE(window->isOpen());
    click(window->getCancelButton());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RenameWindowTest, OpeningTwiceGivesOneContentFrameAndOneButtonRow) {
    openForBob();
    const int children = window->getChildCount();
    window->close();
    openForBob();
    openForBob();  // opening while open builds nothing more
    EXPECT_EQ(window->getChildCount(), children);
    int contents = 0, rows = 0;
    for (const auto& child : window->getChildren()) {
        contents += child == window->getContent() ? 1 : 0;
        rows += child == window->getButtonsRow() ? 1 : 0;
    }
    EXPECT_EQ(contents, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(window->getButtonsRow()->getChildCount(), 2);
    EXPECT_EQ(window->getContent()->getChildCount(), 2);
}

TEST_F(RenameWindowTest, SetUpAgainWhileOpenTheEditShowsTheNewCurrentName) {
    openForBob();
    EventParams params;
    params["name"] = std::string("Ann");
    params["title"] = std::string("Ранг");
    openModule("renameWindow", params);
    Model::getInstance()->flush();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getEdit()->getText(), "Ann");
    // "Bob" is a new name now; without a callback the window still closes.
    type(u"Bob");
    click(window->getRenameButton());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RenameWindowTest, CloseModuleByNameClosesIt) {
    openForBob();
    ASSERT_TRUE(window->isOpen());
    closeModule("renameWindow");
    Model::getInstance()->flush();
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->getContent());
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace qm::test
