/*
 * Asks a yes/no question about one area link and reuses the same widgets for each question. The
 * constructor builds the button row and the text view once, setup() stores the link id and swaps
 * in the title and text, and onWidgetEvent() reads the stored id when an answer is clicked.
 */
#include "modules/location/GUIAreaLinkDialog.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AreaLink.h"
#include "world/World.h"

using Gui::Units::S;

GUIAreaLinkDialog::GUIAreaLinkDialog() : GUIWindow2("areaLinkDialog", 1, 0) {
    setAutoHeight(true);
    setAutoWidth(false);
    setWidth(S(720.f));
    setLayout(kLayoutVertical, S(20.f));

    // Read after setWidth(), because both rows take their width from the window's inner width.
    const int inner = getInnerWidth();
    auto row = std::make_shared<GUIFrame>();
    row->init();
    row->setWidth(inner);
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(40.f));
    row->setPadding(S(10.f), S(20.f), S(10.f), S(20.f));

    m_yesButton = Gui::Default::createLightGreenTextButton(localize("Да"));
    m_noButton = Gui::Default::createLightRedTextButton(localize("Нет"));
    for (const auto& button : {m_yesButton, m_noButton}) {
        button->setTarget(this, 0);
        button->setAutoWidth(false);
        row->addChild(button);
    }
    // Both buttons get the width of the wider one, but at least S(200): widths of 120 and 150 with
    // S(200) equal to 200 give 200, while 120 and 260 give 260. Automatic width was switched off
    // above so that the common width holds.
    const int width = std::max({m_yesButton->getWidth(), m_noButton->getWidth(), S(200.f)});
    m_yesButton->setWidth(width);
    m_noButton->setWidth(width);
    addChild(row);

    auto textFrame = std::make_shared<GUIFrame>();
    textFrame->init();
    textFrame->setWidth(inner);
    textFrame->setAutoHeight(true);
    textFrame->setLayout(kLayoutVertical, 0);
    textFrame->setLayoutAlign(3);
    textFrame->setPadding(S(10.f), S(20.f), S(10.f), S(20.f));
    m_text = GUICustomRichTextView::create(static_cast<float>(textFrame->getInnerWidth()), 0.f);
    RichTextStyle style;
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    // The style is pushed once, ahead of any text; setup() later replaces the text alone.
    m_text->pushStyle(style);
    textFrame->addChild(m_text);
    addChild(textFrame);

    m_linkId = 0;
    centreOnMainScreen();
}

GUIAreaLinkDialog::~GUIAreaLinkDialog() = default;

void GUIAreaLinkDialog::centreOnMainScreen() {
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, Gui::Units::kCentre);
}

// A call while the dialog is open swaps the text in place and leaves the position alone. A closed
// dialog is centred again, which picks up a main screen size that changed since the constructor
// ran.
void GUIAreaLinkDialog::setup(int linkId) {
    m_linkId = linkId;
    const AreaLink* link = World::getInstance()->getAreaLink(linkId);
    if (!link) return;
    m_text->setText(link->getConfirmText());
    setTitle(link->getTitle(), 0);
    updateLayout();
    if (!isOpen()) {
        centreOnMainScreen();
        open();
    }
}

void GUIAreaLinkDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The sender needs no null test: both buttons exist from the constructor on, so a null sender
    // matches neither.
    if (code == kUiClicked && (sender == m_yesButton.get() || sender == m_noButton.get())) {
        if (sender == m_yesButton.get()) ScriptClient::processLink(m_linkId, false);
        auto gui = World::getInstance()->getMainGUI();
        if (gui) gui->deselectMapObjects();
        close();
        return;
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
