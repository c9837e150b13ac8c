// The catalogue of the main screen's windows.

#include "modules/main_screen/WindowCatalogue.h"

#include <SDL.h>

#include <boost/any.hpp>

#include "gui/GUILabel.h"
#include "gui/GUIWidget.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"

namespace MainScreen {
namespace {

using O = WindowOpening;
using S = WindowScene;

// The lookups below scan this table from the top and return the first match, so a repeated name or
// key would hide the later row. A row that leaves out its last value gets a hotKey of 0, which
// counts as no key. Rows with a window carry slots 1 to 124 in rising order; the five that share
// slot 0 close the table. The vector is const and never resized, so pointers to its rows stay good
// while the program runs. It is filled during static initialisation, so initialisers of other
// source files must not rely on it.
const std::vector<WindowEntry> kCatalogue = {
    {"loadFrame", 1, "Загрузка", O::Lobby, S::Lobby, ""},
    {"login", 2, "Вход", O::Lobby, S::Lobby, ""},
    {"loader", 3, "Подождите", O::Call, S::World, "showLoader: a text and a countdown"},
    {"alert", 4, "Сообщение", O::Call, S::World, "showAlert: a title and a text"},
    {"book", 5, "Заклинания", O::Menu, S::World, "", SDL_SCANCODE_N},
    {"bottomPanel", 6, "Нижняя панель", O::Hud, S::World, ""},
    {"buttonPanel", 7, "Меню", O::Hud, S::World, ""},
    {"persPanel", 8, "Портрет", O::Hud, S::World, ""},
    {"oppPanel", 9, "Портрет противника", O::Hud, S::Fight, ""},
    {"topPanel", 10, "Верхняя панель", O::Hud, S::World, ""},
    {"chat", 11, "Чат", O::Button, S::World, ""},
    {"popupManager", 12, "Подсказка", O::Call, S::World, "showPopup: a request"},
    {"lootPopup", 13, "Добыча", O::Call, S::World, "the loot of a fight or a gathering"},
    {"messageWindow", 14, "Сообщение", O::Call, S::World, "showMessage: message parameters"},
    {"changeRoleDialog", 15, "Роль в чате", O::Call, S::World, "openChangeRoleDialog: a player"},
    {"clanListWindow", 16, "Выбор", O::Call, S::World, "openClanRankChoice, openClanLeaderChoice: a member"},
    {"infoWindow", 17, "Информация", O::Call, S::World, "showInfoMessage: a title and a text"},
    {"botPanel", 18, "Противник", O::Call, S::World, "showBotPanel: a bot of the location"},
    {"attackPanel", 19, "Нападение", O::Call, S::World, "showAttackPanel: a player of the location"},
    {"profAlt", 20, "Точка сбора", O::Call, S::World, "showProfAlt: a farm point"},
    {"detailsFrame", 21, "Точки сбора", O::Call, S::World, "showFarmPointsPopup: a location"},
    {"fightWidgets", 22, "Бой", O::Hud, S::Fight, ""},
    {"fightResults", 23, "Итоги боя", O::Call, S::Fight, "showFightResults: a fight's result"},
    {"itemInfoWindow", 24, "Предмет", O::Call, S::World, "showItemInfo: an item"},
    {"medalInfoWindow", 25, "Медаль", O::Call, S::World, "openMedalInfo: a medal"},
    {"battles", 26, "Сражения", O::Button, S::World, "", SDL_SCANCODE_F},
    {"arenaReminder", 27, "Напоминание", O::Call, S::World, "a queue's fight about to start"},
    {"bag", 28, "Сумка", O::Button, S::World, "", SDL_SCANCODE_B},
    {"map", 29, "Карта", O::Menu, S::World, "", SDL_SCANCODE_M},
    {"taskslog", 30, "Задания", O::Menu, S::World, "", SDL_SCANCODE_Q},
    {"taskWindow", 31, "Задание", O::Module, S::World, "id: a task of the player"},
    {"npcDialog", 32, "Собеседник", O::Module, S::World, "a click on a character of the location"},
    {"taskList", 33, "Задания", O::Hud, S::World, ""},
    {"store", 34, "Магазин", O::Button, S::World, "", SDL_SCANCODE_S},
    {"reputations", 35, "Репутации", O::Menu, S::World, "", SDL_SCANCODE_R},
    {"repairWindow", 36, "Ремонт", O::Call, S::World, "openRepairWindow: a broken item"},
    {"collections", 37, "Коллекции", O::Menu, S::World, "", SDL_SCANCODE_C},
    {"areaLinkDialog", 38, "Переход", O::Call, S::World, "openAreaLinkDialog: a link of the location"},
    {"attackUserDialog", 39, "Нападение", O::Call, S::World, "openAttackUserDialog: a player"},
    {"curseUserDialog", 40, "Проклятие", O::Call, S::World, "a player to curse"},
    {"healerDialog", 41, "Лекарь", O::Call, S::World, "a healer of the location"},
    {"partyLootDialog", 42, "Добыча группы", O::Module, S::World, "a party"},
    {"lootDistribution", 43, "Раздел добычи", O::Call, S::World, "openLootDistribution: a party's item"},
    {"areaFightsDialog", 44, "Бои локации", O::Button, S::World, "a location with fights"},
    {"notifications", 45, "Оповещения", O::Hud, S::World, ""},
    {"auction", 46, "Аукцион", O::Menu, S::World, "", SDL_SCANCODE_A},
    {"dailyBonusWindow", 47, "Ежедневный бонус", O::Call, S::World, "openDailyBonus: a bonus due"},
    {"bonusOfferWindow", 48, "Предложение", O::Call, S::World, "an offer of the bank"},
    {"npcActionWindow", 49, "Акция", O::Call, S::World, "openNpcActionWindow: an offer"},
    {"levelUp", 50, "Новый уровень", O::Module, S::World, "a level reached"},
    {"bugReportWindow", 51, "Сообщить об ошибке", O::Module, S::World, "", SDL_SCANCODE_F1},
    {"reputationRankWindow", 52, "Звание репутации", O::Call, S::World, "a reputation rank reached"},
    {"rankWindow", 53, "Звание", O::Call, S::World, "a rank reached"},
    {"rank2Window", 54, "Звание", O::Call, S::World, "a second rank reached"},
    {"processResultWindow", 55, "Результат", O::Call, S::World, "a finished process"},
    {"healRequestedWindow", 56, "Просьбы о лечении", O::Call, S::World, "addHealRequest: a request"},
    {"editTextWindow", 57, "Текст", O::Call, S::World, "openEditTextWindow: edit parameters"},
    {"collectionReadyWindow", 58, "Коллекция собрана", O::Call, S::World, "a collection completed"},
    {"collectionBuyWindow", 59, "Покупка коллекции", O::Call, S::World, "openCollectionBuyWindow: a controller"},
    {"professions", 60, "Профессии", O::Menu, S::World, "", SDL_SCANCODE_P},
    {"achievements", 61, "Достижения", O::Menu, S::World, ""},
    {"mentors", 62, "Хранители мудрости", O::Module, S::World, "a mentor"},
    {"mentors_support", 63, "Поддержка хранителей", O::Module, S::World, "a mentor"},
    {"admin", 64, "Модерация", O::Module, S::World, "a moderator"},
    {"selectclass", 65, "Выбор класса", O::Module, S::World, "a link of the location"},
    {"clans", 66, "Кланы", O::Menu, S::World, "", SDL_SCANCODE_K},
    {"numpad", 67, "Число", O::Call, S::World, "showNumpad: a request"},
    {"areaLinks", 68, "Переходы", O::Hud, S::World, ""},
    {"teleportDialog", 69, "Телепорт", O::Call, S::World, "openTeleportDialog: a location"},
    {"teleportItemBuyDialog", 70, "Свиток телепорта", O::Call, S::World, "openTeleportItemBuyDialog"},
    {"dragonRenameWindow", 71, "Имя дракона", O::Module, S::World, "a dragon"},
    {"presetWindow", 72, "Имя комплекта", O::Call, S::World, "openPresetRenameWindow: a preset"},
    {"renameWindow", 73, "Название", O::Module, S::World, "name, title, callback"},
    {"shipRenameWindow", 74, "Имя корабля", O::Call, S::World, "openShipRenameWindow: a ship"},
    {"shipBuffsWindow", 75, "Усиления корабля", O::Module, S::Sea, ""},
    {"enchants", 76, "Зачарование", O::Module, S::World, "item: an item to enchant"},
    {"chest", 77, "Сундук", O::Call, S::World, "openChest: a house"},
    {"dressroom", 78, "Примерочная", O::Module, S::World, "a link of the location"},
    {"giftsWindow", 79, "Подарки", O::Call, S::World, "openGiftsWindow: a nick"},
    {"tradeDialogWindow", 80, "Обмен", O::Call, S::World, "a trade with another player"},
    {"linkConfirmWindow", 81, "Переход", O::Call, S::World, "openAreaLinkConfirm: a link"},
    {"chestBonusIcon", 82, "Сундук бонуса", O::Hud, S::World, ""},
    {"bonusInfoWindow", 83, "Бонус", O::Call, S::World, "a bonus"},
    {"bonusInfoWindow2", 84, "Бонус", O::Call, S::World, "a bonus"},
    {"uniqueItemBuyWindow", 85, "Уникальный предмет", O::Call, S::World, "a unique item"},
    {"mainAreaFrame", 86, "Локация", O::Hud, S::World, ""},
    {"subAreaWindow", 87, "Подлокация", O::Call, S::World, "openSubAreaWindow: a sub-area"},
    {"recItemsWindow", 88, "Рекомендуемые предметы", O::Call, S::World, "openRecommendedItems: slots"},
    {"recEnchantWindow", 89, "Рекомендуемые зачарования", O::Call, S::World, "openRecommendedEnchants"},
    {"farmSeedWindow", 90, "Посадка", O::Call, S::World, "openFarmSeedWindow: a farm point"},
    {"netWindow", 91, "Сети", O::Call, S::World, "openNetWindow: a farm point"},
    {"areaItemsWindow", 92, "Предметы локации", O::Call, S::World, "openAreaItemsWindow"},
    {"minerWindow", 93, "Шахта", O::Call, S::World, "openMinerWindow: a farm point group"},
    {"expirableItems", 94, "Срок предметов", O::Hud, S::World, "an item that expires"},
    {"settings", 95, "Настройки", O::Menu, S::World, ""},
    {"bank", 96, "Банк", O::Button, S::World, "", SDL_SCANCODE_G},
    {"helpInfo", 97, "Учебник", O::Menu, S::World, ""},
    {"tutorialPad", 98, "Обучение", O::Hud, S::World, ""},
    {"eventsPad", 99, "События", O::Hud, S::World, ""},
    {"guestRegistrationWindow", 100, "Регистрация", O::Call, S::World, "openGuestRegistrationWindow: a guest"},
    {"actionDialog", 101, "Действие", O::Call, S::World, "an action offered"},
    {"userExtInfoWindow", 102, "Информация", O::Call, S::World, "another player's data from the server"},
    {"userCompare", 103, "Сравнение", O::Call, S::World, "another player's data to compare"},
    {"statueWindow", 104, "Статуя", O::Call, S::World, "openStatueWindow: a statue's history"},
    {"areaPreloader", 105, "Загрузка локации", O::Call, S::World, "openAreaPreloader"},
    {"seaFightWidgets", 106, "Морской бой", O::Hud, S::Sea, ""},
    {"seaFightStatus", 107, "Морской бой", O::Hud, S::Sea, ""},
    {"seaJourneyStatus", 108, "Плавание", O::Hud, S::Sea, ""},
    {"captureTheFlagStatus", 109, "Захват флага", O::Hud, S::World, "a flag battleground"},
    {"sloughStatus", 110, "Топь", O::Hud, S::World, "the slough"},
    {"nearUserPanel", 111, "Рядом", O::Hud, S::World, ""},
    {"prisonWindow", 112, "Наказания", O::Module, S::World, "a punished player"},
    {"ammoPanel", 113, "Снаряды", O::Module, S::Sea, "part, mode"},
    {"GUIBuffsList", 114, "Эффекты", O::Call, S::World, "a click on the buffs"},
    {"quickBuyEffect", 115, "Быстрая покупка", O::Module, S::World, ""},
    {"bagBoostWindow", 116, "Расширение сумки", O::Call, S::World, "openBagBoostWindow: an action"},
    {"seaDockWindow", 117, "Верфь", O::Call, S::World, "openSeaDock: a seaport"},
    {"shipInfoWindow", 118, "Корабль", O::Call, S::World, "openShipInfo: a ship"},
    {"detectShipsWindow", 119, "Корабли рядом", O::Module, S::Sea, ""},
    {"miniGameWindow", 120, "Мини-игра", O::Call, S::World, "openMiniGame: a game"},
    {"diceWindow", 121, "Кости", O::Call, S::World, "updateDiceWindow: a game of dice"},
    {"clanexchanger", 122, "Обменник клана", O::Module, S::World, "a clan"},
    {"chatMessageWindow", 123, "Сообщение чата", O::Call, S::World, "showChatMessage: a message"},
    {"altManager", 124, "Подсказки", O::Hud, S::World, ""},
    {"forum", 0, "Форум", O::Site, S::World, ""},
    {"profile", 0, "Профиль", O::Site, S::World, ""},
    {"ratings", 0, "Рейтинги", O::Site, S::World, ""},
    {"nv", 0, "", O::Site, S::World, ""},
    {"exit", 0, "Выход", O::Menu, S::World, ""},
};

// Walks the widget tree depth first, a parent before its children, and appends to `out`, so one
// vector gathers the tabs of the whole window across the recursive calls. The vector shares
// ownership of the tabs, so a caller may keep them after the window lets them go.
void collectTabs(GUIWidget& widget, std::vector<std::shared_ptr<GUITab>>& out) {
    // Tested before anything else, so an out-of-sight widget cuts off its whole subtree. This
    // holds for the root too: a window that is itself out of sight yields no tabs, whatever it
    // contains.
    if (widget.isOutOfSight()) return;
    if (auto* panel = dynamic_cast<GUITabPanel*>(&widget)) {
        // Tabs come from the strip's own list, which gives them in strip order. Null entries and
        // tabs out of sight are skipped one by one, so a strip with three tabs whose second is out
        // of sight adds the first and the third.
        for (const auto& tab : panel->getTabs())
            if (tab && !tab->isOutOfSight()) out.push_back(tab);
        // The walk ends at a strip: its child nodes are not searched, so a strip nested among them
        // is not collected through it. Going on would also mix such inner tabs in after the
        // strip's own.
        return;
    }
    // The qualified call reads the node's own child list even where a derived class declares a
    // getChildren of its own. A null child or one that is not a GUIWidget fails the cast and is
    // passed over with everything beneath it, so a widget placed under a plain node is not
    // reached.
    for (const auto& node : widget.cocos2d::CCNode::getChildren())
        if (auto* child = dynamic_cast<GUIWidget*>(node.get())) collectTabs(*child, out);
}

// Finds a label by the same parent-first descent as collectTabs, but without testing visibility: a
// hidden label counts too. The pointer is not owning and is good only while the widget tree keeps
// the label; tabName copies the text out at once.
const GUILabel* firstLabel(const GUIWidget& widget) {
    if (const auto* label = dynamic_cast<const GUILabel*>(&widget)) return label;
    // The first child subtree with a label ends the search, so an icon followed by two labels
    // gives the first of the two. That label is returned even when its text is empty; later ones
    // are not tried.
    for (const auto& node : widget.cocos2d::CCNode::getChildren())
        if (const auto* child = dynamic_cast<const GUIWidget*>(node.get()))
            if (const GUILabel* label = firstLabel(*child)) return label;
    return nullptr;
}

}  // namespace

const std::vector<WindowEntry>& windowCatalogue() { return kCatalogue; }

// Compares the characters, not the addresses, and case counts: "bag" finds the row of slot 28,
// "Bag" finds nothing. An empty name finds nothing either, as no row has one.
const WindowEntry* findWindowEntry(const std::string& name) {
    for (const WindowEntry& entry : kCatalogue)
        if (name == entry.name) return &entry;
    return nullptr;
}

const WindowEntry* findWindowEntryOfKey(int scancode) {
    // Rows without a key hold 0, so without this test a scancode of 0 would match the first of
    // them, "loadFrame", and a key that means nothing would appear to open a window.
    if (scancode == 0) return nullptr;
    for (const WindowEntry& entry : kCatalogue)
        if (entry.hotKey == scancode) return &entry;
    return nullptr;
}

std::vector<const WindowEntry*> windowEntriesOfSlot(int slot) {
    std::vector<const WindowEntry*> out;
    // Slot 0 marks rows without a window of their own, not a place they share. The second
    // condition therefore gives an empty list for it rather than the site pages and the exit
    // question together. An unknown slot gives an empty list as well.
    for (const WindowEntry& entry : kCatalogue)
        if (entry.slot == slot && slot != 0) out.push_back(&entry);
    return out;
}

// The list is built afresh on each call and shows the visibility of that moment; after a page
// switch it has to be asked for again.
std::vector<std::shared_ptr<GUITab>> windowTabs(GUIWidget& window) {
    std::vector<std::shared_ptr<GUITab>> out;
    collectTabs(window, out);
    return out;
}

// Tries three sources in turn, each only while the caption is still empty. Nothing makes the
// result unique: two tabs of one window with the same caption get the same name.
std::string tabName(const WindowEntry& entry, const GUITab& tab) {
    std::string caption;
    // A tab without content, or whose content holds no label or an empty one, leaves the caption
    // empty and so falls through to the tooltip.
    if (const auto& content = tab.getContent())
        if (const GUILabel* label = firstLabel(*content)) caption = label->getText();
    if (caption.empty()) {
        const auto it = tab.getAltParams().find("text");
        // The pointer form of any_cast gives null when the stored value is not exactly a
        // std::string, a character pointer for instance, where the reference form would throw.
        // Such a tooltip is ignored and the tag is used.
        if (it != tab.getAltParams().end())
            if (const auto* text = boost::any_cast<std::string>(&it->second)) caption = *text;
    }
    // The last resort, which leaves no caption empty: a tab of "bag" with tag 3 and no text
    // becomes "bag/#3".
    if (caption.empty()) caption = "#" + std::to_string(tab.getTag());
    // Runs after all the fallbacks, so a tooltip of several lines is flattened as well and the
    // name stays on one line. Each break becomes one space: "A\nB" turns into "A B".
    for (char& c : caption)
        if (c == '\n') c = ' ';
    return std::string(entry.name) + "/" + caption;
}

const char* openingName(WindowOpening opening) {
    // There is no default case, so compilers that check switches over enums can warn when a new
    // WindowOpening value lacks its name here.
    switch (opening) {
        case WindowOpening::Hud: return "hud";
        case WindowOpening::Menu: return "menu";
        case WindowOpening::Button: return "button";
        case WindowOpening::Module: return "module";
        case WindowOpening::Call: return "call";
        case WindowOpening::Site: return "site";
        case WindowOpening::Lobby: return "lobby";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The caller then
    // gets an empty text rather than null, so the result can be printed or compared without a
    // test.
    return "";
}

}  // namespace MainScreen
