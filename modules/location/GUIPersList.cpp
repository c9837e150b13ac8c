/*
 * Builds a team popup from one fight record and answers clicks on its rows. The constructor
 * filters the fight's participants by team, turns each match into a user record, hands these to
 * the row provider, then stacks the list and the title in a vertical frame that sizes itself to
 * them. Nothing here reads the fight again afterwards, so other members or another team need a new
 * popup.
 */
#include "modules/location/GUIPersList.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/location/AreaBattleUsersProvider.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/GUIFightListItem.h"
#include "modules/main_screen/MainGUI.h"
#include "records/UserRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr PropertyBag::Field kTeamListTeam = 9;
const char* const kTeamListPanel = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
}  // namespace

GUIPersList::GUIPersList(const PropertyBag& fight, int team) {
    m_title = GUILabel::create(localize(team == 1 ? "Состав первой команды" : "Состав второй команды"),
                               Gui::getNormalBoldFontPath(), 0, 0, false);
    m_title->setColor(Gui::getNamedColor("standart"));

    std::vector<BaseUser> members;
    AreaBattlesProvider::forEachParticipant(fight, [&members, team](const PropertyBag& person) {
        if (person.getInt(kTeamListTeam) == team)
            members.push_back(GUIFightListItem::memberRecord(person, false));
    });
    const int count = static_cast<int>(members.size());

    m_provider = std::make_shared<AreaBattleUsersProvider>(members, this);
    m_list = GUIVirtualizedListPanel::create(m_provider, S(60.f), S(10.f), S(3.f), false, false);
    m_provider->sortByLevel();
    // The height is a whole number of rows, at most five: 3 members give three row heights, 12
    // give five, and a team without members gives 0.
    m_list->setSize(m_provider->getRowWidth(), m_provider->getRowHeight() * std::min(count, 5));

    addChild(m_list);
    addChild(m_title);

    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    // The panel is optional: when the tileset can't be made, the popup keeps its size and layout
    // without it.
    if (auto panel = Tileset::create(0, kTeamListPanel, 8)) addDecoration(panel);
}

GUIPersList::~GUIPersList() = default;

void GUIPersList::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    // A click from a widget that is not a GUIChatUser casts to null here and opens no menu.
    auto* line = dynamic_cast<GUIChatUser*>(sender);
    if (!line) return;
    const std::string nick = line->getUser().m_fields.getString(GUIChatUser::kNickField);
    MainGUI* gui = World::getInstance()->getMainGUI().get();
    if (!gui) return;
    auto menu = GUIUserMenu::create(nick, 0, line);
    PopupRequest request(Gui::kPopupUserMenu, menu, line->getSharedPtr());
    request.preferredSides = {1, 2};
    request.showLoading = true;
    request.releaseTextInput = true;
    gui->showPopup(request);
}
