// The medal and gift card: its gift buttons, their actions (the alert, the gifts window, the chat
// link, the drop), its reset between openings, and the body it shares with the simple cell's
// tooltip.
#include <gtest/gtest.h>

#include "gui/NamedColors.h"

#include <list>
#include <string>
#include <vector>

#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/tooltips/GUIContentAlts.h"

using namespace qm::test;

namespace {

class MedalCardTest : public ItemCardTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        ItemCardTest::SetUp();
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            for (const auto& b : buttons) alertButtons.push_back(b.text + "|" + b.style + "|" + std::to_string(b.tag));
        });
        callRecorder.attach();
    }
    void TearDown() override {
        if (auto card = medal()) card->close();
        MainGUI::setAlertObserver(nullptr);
        callRecorder.detach();
        ItemCardTest::TearDown();
    }
    std::shared_ptr<GUIMedalInfo> medal() const {
        return gui ? std::dynamic_pointer_cast<GUIMedalInfo>(gui->findChildByName("medalInfoWindow", true, false))
                   : nullptr;
    }
    /// Opens the card through the main screen.
    std::shared_ptr<GUIMedalInfo> show(const EventParams& params) {
        gui->openMedalInfo(params);
        return medal();
    }
    /// The gift buttons as "caption|face colour", left to right (the face read off a drawing of
    /// the button, left of its icon).
    std::vector<std::string> buttons(const GUIMedalInfo& card) {
        std::vector<std::string> out;
        if (!card.getGiftButtonBar()) return out;
        for (const auto& child : card.getGiftButtonBar()->getChildren())
            if (auto* button = dynamic_cast<GUIFrameButton*>(child.get())) {
                render(*button, button->getWidth(), button->getHeight());
                const std::array<int, 3> face = at(S(5.f), button->getHeight() / 2);
                const char* colour = face == rgb(150, 220, 150)   ? "green"
                                     : face == rgb(230, 230, 150) ? "yellow"
                                     : face == rgb(96, 14, 14)   ? "red"
                                                                  : "?";
                out.push_back(button->getName() + "|" + colour);
            }
        return out;
    }
    static void click(GUIMedalInfo& card, int eventId) {
        card.onWidgetEvent(&card, eventId, GUIWidget::kUiClicked, UiEventPoint());
    }
    /// The texts of the labels below the widget.
    static std::vector<std::string> labels(GUIWidget& widget) {
        std::vector<std::string> out;
        if (auto* label = dynamic_cast<GUILabel*>(&widget)) out.push_back(label->getText());
        if (auto* frame = dynamic_cast<GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren())
                for (const auto& text : labels(*child)) out.push_back(text);
        return out;
    }

    std::vector<std::string> alerts;
    std::vector<std::string> alertButtons;
};

TEST_F(MedalCardTest, TheGiftButtonsFollowTheBag) {
    auto card = show({{"title", std::string("Подарок")}, {"dropGift", 5}, {"replyGift", std::string("Оля")}});
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isOpen());
    EXPECT_EQ(buttons(*card), (std::vector<std::string>{"Выкинуть|red", "Ответить|green"}));
    // The bar lies at the bottom of the body.
    EXPECT_EQ(card->getBodyFrame()->getChildAt(0), card->getGiftButtonBar());

    card = show({{"title", std::string("Медаль")}, {"chatButton", std::string("medal")}, {"id", 12}});
    EXPECT_EQ(buttons(*card), (std::vector<std::string>{"В чат|yellow"}));
    // Another type for a key reads as missing: no button bar.
    card = show({{"title", std::string("Медаль")}, {"dropGift", std::string("5")}});
    EXPECT_FALSE(card->getGiftButtonBar());
}

TEST_F(MedalCardTest, TheGiftActions) {
    // "В чат" appends the link to the input and leaves the card open.
    auto card = show({{"chatButton", std::string("medal")}, {"id", 12}});
    auto chat = gui->getChatPanel();
    ASSERT_TRUE(chat && chat->getInput());
    chat->getInput()->setText("abc");
    click(*card, -176);
    EXPECT_EQ(chat->getInput()->getText(), "abc{medal 12}");
    EXPECT_TRUE(card->isOpen());
    // "Ответить" opens the gifts window for the sender, then closes the card.
    card = show({{"dropGift", 5}, {"replyGift", std::string("Оля")}});
    callRecorder.clear();
    click(*card, -194);
    bool giftsOpened = false;
    for (const auto& call : callRecorder.calls())
        if (call.op == "show" && call.args.find("Оля") != std::string::npos) giftsOpened = true;
    EXPECT_TRUE(giftsOpened);
    EXPECT_FALSE(card->isOpen());
    // "Выкинуть" asks first; the card stays open and nothing is sent.
    card = show({{"dropGift", 5}, {"replyGift", std::string("Оля")}});
    click(*card, -193);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Выкидывание подарка|Вы уверены, что хотите выкинуть подарок?");
    EXPECT_EQ(alertButtons, (std::vector<std::string>{"Да|Red|-195", "Нет|Green|0"}));
    EXPECT_TRUE(card->isOpen());
    EXPECT_TRUE(sentWith("dropGift").empty());
    // The alert's "Да" reaches the open card: "dropGift" with the bag's id, and the card closes.
    gui->onWidgetEvent(nullptr, -195, GUIAlert::kButtonCode, UiEventPoint());
    ASSERT_EQ(sentWith("dropGift").size(), 1u);
    EXPECT_EQ(sentWith("dropGift")[0].get("id").toInt(), 5);
    EXPECT_FALSE(card->isOpen());
    // Without a gift id the confirmation sends nothing and the card stays.
    card = show({{"chatButton", std::string("medal")}});
    card->confirmDropGift();
    EXPECT_EQ(sentWith("dropGift").size(), 1u);
    EXPECT_TRUE(card->isOpen());
}

TEST_F(MedalCardTest, ClosingEmptiesTheCard) {
    auto card = show({{"title", std::string("Медаль")}, {"icon", std::string("test_red.png")}, {"quality", 1},
                      {"stars", 3}});
    EXPECT_EQ(card->getIcon()->getPath(), "test_red.png");
    // The quality's green, darkened to read on the title's plate.
    EXPECT_EQ(rgb(card->getTitleLabel()->getColor()),
              rgb(Gui::readableOn(cocos2d::ccColor3B{0, 255, 0}, cocos2d::ccColor3B{240, 220, 180})));
    EXPECT_NE(rgb(card->getTitleLabel()->getColor()), rgb(0, 255, 0));
    card->close();
    EXPECT_TRUE(card->getParams().empty());
    EXPECT_EQ(card->getBodyFrame()->getChildCount(), 0);
    // Reopened without "icon": no picture, and the title in the "title" colour.
    card = show({{"title", std::string("Другая")}, {"quality", 9}});
    EXPECT_EQ(card->getIcon()->getPath(), "");
    EXPECT_EQ(rgb(card->getTitleLabel()->getColor()), rgb(Gui::getNamedColor("title")));
}

TEST_F(MedalCardTest, TheBodyBlocks) {
    auto frame = GUIFrame::create(S(600.f), 0);
    frame->setAutoHeight(true);
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    // Only "stars": one framed block with the points row.
    GUISimpleCellAlt::setup(*frame, {{"stars", 15}});
    ASSERT_EQ(frame->getChildCount(), 1);
    EXPECT_TRUE(frame->getChildAt(0)->getDecoration(0));
    EXPECT_EQ(labels(*frame), (std::vector<std::string>{"Очков достижений", "15"}));

    // Only "unavailable": the red label alone.
    frame->removeAllChildren();
    GUISimpleCellAlt::setup(*frame, {{"unavailable", true}});
    ASSERT_EQ(frame->getChildCount(), 1);
    auto* label = dynamic_cast<GUILabel*>(frame->getChildAt(0).get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Медаль не получена.");
    EXPECT_EQ(rgb(label->getColor()), rgb(Gui::getNamedColor("red")));

    // "skills" of the exact map type gives a table; another type none.
    using Values = std::map<std::string, std::vector<double>>;
    frame->removeAllChildren();
    GUISimpleCellAlt::setup(*frame, {{"skills", Values{{"Сила", {4}}}}});
    ASSERT_EQ(frame->getChildCount(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<StatsViewImmutable>(frame->getChildAt(0)));
    frame->removeAllChildren();
    GUISimpleCellAlt::setup(*frame, {{"skills", std::map<std::string, double>{{"Сила", 4}}}});
    EXPECT_EQ(frame->getChildCount(), 0);

    // Every block, bottom first; the info rows in their order, the price as money.
    frame->removeAllChildren();
    GUISimpleCellAlt::setup(*frame, {{"unavailable", true},
                                     {"reward", std::string("100 монет")},
                                     {"description", std::string("Описание")},
                                     {"note", std::string("Заметка")},
                                     {"skills", Values{{"Сила", {4}}}},
                                     {"price", 30},
                                     {"moneyType", kReal},
                                     {"expireTime", std::string("2 дн.")},
                                     {"author", std::string("Старейшина Велимир")},
                                     {"stars", 2}});
    ASSERT_EQ(frame->getChildCount(), 6);
    EXPECT_TRUE(dynamic_cast<GUILabel*>(frame->getChildAt(0).get()));
    EXPECT_TRUE(std::dynamic_pointer_cast<StatsViewImmutable>(frame->getChildAt(4)));
    auto info = std::dynamic_pointer_cast<GUIFrame>(frame->getChildAt(5));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->getChildCount(), 4);
    std::vector<std::string> captions;
    for (const auto& row : info->getChildren()) captions.push_back(labels(*row).front());
    EXPECT_EQ(captions, (std::vector<std::string>{"Цена", "Срок истекает через", "Отправитель", "Очков достижений"}));
    auto priceRow = std::dynamic_pointer_cast<GUIFrame>(info->getChildAt(0));
    ASSERT_TRUE(priceRow && priceRow->getChildCount() == 2);
    auto price = std::dynamic_pointer_cast<GUIMoney>(priceRow->getChildAt(1));
    ASSERT_TRUE(price);
    // On the card's light face the light figures stand on their own dark plate.
    EXPECT_FALSE(price->getDecorations().empty());
    EXPECT_GE(frame->getChildAt(5)->getBottom(), frame->getChildAt(4)->getTop());
}

}  // namespace
