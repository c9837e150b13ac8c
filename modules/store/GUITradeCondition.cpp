/*
 * Lays out a centred window with one text box and, on the own side, a send button above it. The
 * button's click and the box's submit both arrive in onWidgetEvent, which hands the text to the
 * callback and then closes the window. The children hold this window as their event target, so the
 * destructor clears those targets.
 */
#include "modules/store/GUITradeCondition.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionButton.h"
#include "world/World.h"

using Gui::Units::S;

namespace tradecondition {

constexpr const char* kTextPanel = "static/data/gui/panels/panel3";
constexpr const char* kWindowPanel = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// Null while there is no world or it has no main screen; the two size helpers then answer 0.
std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

int screenWidth() {
    const std::shared_ptr<MainGUI> gui = mainGui();
    return gui ? gui->getWidth() : 0;
}

int screenHeight() {
    const std::shared_ptr<MainGUI> gui = mainGui();
    return gui ? gui->getHeight() : 0;
}

}  // namespace tradecondition

GUITradeCondition::GUITradeCondition(bool own, SendCallback onSend)
    : GUIWindow2(own ? "myTradeCondition" : "oppTradeCondition", 1, 0), m_own(own), m_onSend(std::move(onSend)) {
    // Half the screen less 140 units: at a scale of 1, a screen 1920 wide gives 960 - 120 - 20 =
    // 820, and the window around it is 840.
    const int boxWidth = tradecondition::screenWidth() / 2 - S(120.f) - S(20.f);
    const int boxHeight = S(220.f);

    setTitle(localize(std::string(own ? "Ваше условие сделки" : "Условие оппонента")), 1);
    setHelpVisible(false);

    m_textBox = GUIRichTextEdit::create(Gui::getNormalFontPath(), boxWidth, boxHeight);
    m_textBox->applyPanelStyle();
    m_textBox->setTarget(this, 0);
    if (auto panel = Tileset::create(0, tradecondition::kTextPanel, 8)) m_textBox->addDecoration(panel);

    auto buttonRow = GUIFrame::createAutoSized();
    buttonRow->setLayout(kLayoutHorizontal, 0);
    buttonRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    if (own) {
        m_sendButton = GUIAuctionButton::createWithText(localize(std::string("Отправить условие")),
                                                        boxWidth - S(40.f), Gui::getNormalBoldFontPath());
        m_sendButton->setTarget(this, 0);
        buttonRow->addChild(m_sendButton);
        buttonRow->updateLayout();
    } else {
        m_textBox->setInteractive(false);
    }

    // In the opponent's window the row has no button, so it adds no height and is not added as a
    // child below. With a row of 60 at a scale of 1 the window is 220 + 60 + 140 = 420 high.
    const int rowHeight = buttonRow->countWidgets() > 0 ? buttonRow->getHeight() : 0;
    setSize(boxWidth + S(20.f), boxHeight + rowHeight + S(140.f));
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    if (auto panel = Tileset::create(0, tradecondition::kWindowPanel, 8)) addDecoration(panel);
    setLayoutIgnored(true);
    setAlwaysOnTop(true);

    if (m_sendButton) addChild(buttonRow);
    addChild(m_textBox);
    updateLayout();

    setPosition(tradecondition::screenWidth() / 2, tradecondition::screenHeight() / 2, kAlignCenterX | kAlignCenterY);
}

GUITradeCondition::~GUITradeCondition() {
    // The children are shared and handed out by getters, so one may outlive the window; its target
    // must not keep pointing here.
    if (m_textBox) m_textBox->setTarget(nullptr, 0);
    if (m_sendButton) m_sendButton->setTarget(nullptr, 0);
}

void GUITradeCondition::onClose() {
    // Detached from the input method first, so that typing no longer goes to the box of a closed
    // window.
    if (m_textBox) m_textBox->detachWithIME();
    GUIWindow2::onClose();
}

void GUITradeCondition::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!sender) return;
    const bool sendClick = code == kUiClicked && m_sendButton && sender == m_sendButton.get();
    const bool submitted = code == GUIRichTextEdit::kUiSubmitted && sender == m_textBox.get();
    if (!sendClick && !submitted) return;
    // Copied out before the callback runs, so the callback works on its own text whatever it does
    // to the box. An empty text is sent as well.
    const std::string text = m_textBox->getText();
    if (m_onSend) m_onSend(text);
    close();
}
