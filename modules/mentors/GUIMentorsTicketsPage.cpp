#include "modules/mentors/GUIMentorsTicketsPage.h"

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace mentorspage {
constexpr PropertyBag::Field kTicketId = 0;
constexpr PropertyBag::Field kTicketMsg = 4;
constexpr const char* kRowTiles = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
}  // namespace mentorspage

GUIMentorsTicketsPage::GUIMentorsTicketsPage()
    : GUIPropertyPage(std::string(), Utils::localizeText("Вопросы"), nullptr) {
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    addChild(m_list);
}

GUIMentorsTicketsPage::~GUIMentorsTicketsPage() = default;

void GUIMentorsTicketsPage::onPageShown() {
    m_list->clear();
    m_list->setSize(getInnerWidth(), getInnerHeight());
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    for (const auto& entry : user->getMentorTickets()) addTicketRow(entry.second);
}

void GUIMentorsTicketsPage::onPageHidden() { m_list->clear(); }

void GUIMentorsTicketsPage::addTicketRow(const PropertyBag& ticket) {
    auto row = GUIFrame::create(m_list->getWidth(), 0);
    row->setLayout(kLayoutHorizontal, 0);
    row->setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    row->setAutoHeight(true);
    if (auto tiles = Tileset::create(0, mentorspage::kRowTiles, 8)) row->addDecoration(tiles);
    auto text = GUILabel::create(ticket.getString(mentorspage::kTicketMsg), Gui::getLargeFontPath(), 0, 0, false);
    text->setColor(Gui::getNamedColor("standart"));
    row->addChild(text);
    auto complain = Gui::Default::createColorButton(Utils::localizeText("Жалоба"), "Red");
    complain->setTag(ticket.getInt(mentorspage::kTicketId));
    complain->setTarget(this, kComplainButtonId);
    row->addChild(complain);
    m_list->addItem(row);
}

void GUIMentorsTicketsPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (!sender || code != kUiClicked || eventId != kComplainButtonId) return;
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr)
        panel->confirmMentorTicketComplaint(sender->getTag());
}
