// The catalogue of the popups.

#include "modules/main_screen/PopupCatalogue.h"

namespace MainScreen {
namespace {

// Read-only table of the main screen's popups, searched by kind or by name through the lookups
// below. Both scan from the top and return the first match, so a second entry with the same kind
// or name would never be found. Nothing changes the table after it is built, so an entry's address
// stays good while the program runs. The values are positional and the last four are all plain
// strings: swapping two of them still compiles. Titles may repeat ("Фильтр" stands in two
// entries), so they cannot serve as keys.
const std::vector<PopupEntry> kPopups = {
    {Gui::kPopupHeroSlot, "heroSlot", "Пустой слот", "GUIEmptySlotDescrWindow: the slot's items",
     "a click on an empty slot of the character"},
    {Gui::kPopupMapA, "mapInstance", "Подземелье", "GUIMiniInstAlt: an instance's information",
     "a click on an instance's marker of the map"},
    {Gui::kPopupMapB, "mapAllies", "Союзники", "GUIChatUsersList: the clan's members in a location",
     "a click on an allies' or a team's marker of the map"},
    {Gui::kPopupMapC, "mapTeleport", "Телепорт", "GUITeleportDialog: a teleport to a location",
     "a click on a teleport's marker of the map"},
    {Gui::kPopupTaskGoalInfo, "taskGoalTeleport", "Телепорт к цели", "GUITeleportDialog: a teleport to a goal",
     "the teleport button of a task's goal"},
    {Gui::kPopupMentorsRequest, "partyMembers", "Состав группы", "GUIChatUsersList: a party's members",
     "the members button of a party's invitation"},
    {Gui::kPopupRaidRequest, "raidMembers", "Состав рейда", "GUIChatUsersList: a raid's members",
     "the members button of a raid's invitation"},
    {Gui::kPopupClanChestA, "clanChestKinds", "Фильтр", "the clan chest's kind filter",
     "the gear button of the clan chest"},
    {Gui::kPopupMapD, "mapFilters", "Фильтры", "GUIMapFilters' panel: the map's filters",
     "the filters button of the map"},
    {Gui::kPopupChatA, "chatTabSettings", "Настройки вкладки", "GUITabSettingsPanel: a chat tab's settings",
     "the gear of a chat tab"},
    {Gui::kPopupChatB, "chatSettings", "Настройки чата", "GUIChatSettingsFrame: the chat's settings",
     "the chat's settings button"},
    {Gui::kPopupChatC, "chatLanguage", "Язык", "GUISelectChatLanguageFrame: the chat's language",
     "the flag of the chat's input line"},
    {Gui::kPopupChatD, "chatSmiles", "Смайлы", "the chat's smiles", "the smiles button of the chat's input line"},
    {Gui::kPopupFightListItem, "fightMembers", "Участники боя", "GUIChatUsersList: a fight's fighters",
     "a side of a location fight's row"},
    {Gui::kPopupClanRole, "clanRole", "Роль", "GUIPermissionsList: a clan role's rights", "a role of the clan roles' page"},
    {Gui::kPopupUserMenu, "userMenu", "Меню игрока", "GUIUserMenu: a player's actions",
     "a player's nick (chat, lists, mentors, clans, fights, the map's pursuit)"},
    {Gui::kPopupTaskContent, "taskEvent", "Событие", "GUIEventTaskFrame: a task's event", "the event button of a task"},
    {Gui::kPopupClanChestB, "clanChestCalendar", "Календарь", "the clan chest's calendar",
     "the date button of the clan chest"},
    {Gui::kPopupClanChestC, "clanChestMembers", "Члены клана", "GUIClanMembersListFrame: the clan's members",
     "the name field of the clan chest"},
    {Gui::kPopupAchievementInfo, "achievementFilter", "Фильтр", "an achievement's filter",
     "the gear button of an achievement"},
};

}  // namespace

// Hands out the table itself by reference, not a copy, so its entries are the same objects the
// lookups point to.
const std::vector<PopupEntry>& popupCatalogue() { return kPopups; }

const PopupEntry* findPopupEntry(Gui::PopupType kind) {
    // The loop variable must stay a reference: with a copy, the returned address would die with
    // the loop.
    for (const PopupEntry& entry : kPopups)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

const PopupEntry* findPopupEntry(const std::string& name) {
    // The comparison is by text, because one side is a std::string, and it is case-sensitive:
    // "mapFilters" finds its entry, "mapfilters" gives null. It also needs a non-null name in each
    // entry.
    for (const PopupEntry& entry : kPopups)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace MainScreen
