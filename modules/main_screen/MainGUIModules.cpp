// The main screen's module gate and the module openers.

#include <functional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "modules/arena/GUIArenaWindow.h"
#include "modules/bank/GUIClanExchanger.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "modules/moderation/GUIAdmin.h"
#include "modules/service/bug_report/GUIBugReport.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/GUIQuestsWindow.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/LevelupWindow.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/service/help/GUIHelpWindow.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUITradeDialog.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the static records the gate and the openers read.
constexpr int kMenuButtonLevel = 3;
constexpr int kSettingsGlobalStoreNpc = 8;
constexpr int kSettingsDenyAuctionAttr = 57;
constexpr int kNpcDenyAttr = 13;
constexpr int kItemTplKindId = 15;
constexpr int kItemTplSlotId = 46;
constexpr int kItemKindSubtypeId = 2;
constexpr int kUrlUrl = 3;

/// An attribute that blocks when it is not 0; a NaN blocks too. No attribute name blocks nothing.
bool attrBlocks(const UserVO& user, const std::string& name) {
    if (name.empty()) return false;
    const double value = user.getAttr(name);
    // A comparison with NaN is false, so the negation makes NaN block. 1 and -1 block as well; 0
    // does not.
    return !(value == 0.0);
}

// Puts the number in place of the first "%s", so level 12 reads "12" there. A translation without
// the placeholder is returned unchanged.
std::string levelText(int level) {
    std::string text = localize("Будет доступно с %s уровня");
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(level));
    return text;
}

/// The refusal text for the module, empty when the player may use it; `silent` is set for a
/// refusal that shows nothing.
std::string refusal(const std::string& module, int npcId, bool& refused) {
    // Set up front so that every early return below counts as a refusal; only the end of the
    // function clears it. A new rule just has to return before that point. The current user must
    // exist, since the pointer is dereferenced without a check.
    refused = true;
    World* world = World::getInstance();
    const UserVO& user = *world->getUserVO();
    // A module without a menu button has no level limit. With one, a button level of 10 refuses a
    // level 9 user and lets level 10 through. This comes first, so a low-level user in prison is
    // told about the level.
    if (const MenuButton* button = world->getMenuButton(module)) {
        const int level = button->m_fields.getInt(kMenuButtonLevel);
        if (level > user.getLevel()) return levelText(level);
    }
    const bool prison = user.isInPrison();
    if (module == "auction") {
        if (prison) return localize("Участвовать в аукционе запрещено, на Вас наложено наказание");
        // The settings hold the name of an attribute, not its value; the value is then read from
        // the user. An empty name leaves the auction open.
        const std::string& attr = world->getSettings().m_fields.getString(kSettingsDenyAuctionAttr);
        if (attrBlocks(user, attr)) return localize("В текущий момент аукцион недоступен");
    }
    if (module == "store") {
        if (prison) return localize("Магазин недоступен, на Вас наложено наказание");
        // An npcId of 0 stands for the global store's NPC. If the id matches no NPC, the attribute
        // test is skipped and the store is not refused on that ground.
        const int id = npcId != 0 ? npcId : world->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc);
        if (const Npc* npc = world->getNpc(id))
            if (attrBlocks(user, npc->m_fields.getString(kNpcDenyAttr)))
                return localize("В текущий момент магазин недоступен");
    }
    if (module == "battles" && prison) return localize("Сражения недоступны, на Вас наложено наказание");
    if (module == "clans" && (prison || user.isInterfaceHiddenForBg()))
        return localize("Клан недоступен, на Вас наложено наказание");
    if (module == "book" && prison) return localize("Книга магии недоступна при наличии наказания");
    if (module == "professions" && prison) return localize("Профессии недоступны, на Вас наложено наказание");
    if (module == "taskslog" && prison)
        return localize("Журнал заданий недоступен, на Вас наложено наказание");
    if (module == "bag" && prison)
        return localize("Вы не можете использовать рюкзак, на Вас наложено наказание");
    // Refused without a text, because refused is still true here. It stands after the prison
    // tests, so a punished user still gets a reason, and before the fight test, so "battles" stays
    // silent on this battleground even during a fight.
    if ((module == "battles" || module == "taskslog") && user.isInWellFightBattleground()) return {};
    if ((module == "battles" || module == "professions") && FightModel::getInstance()->isInProgress())
        return localize("Не доступно в бою");
    // Reached only when no rule above has matched, which includes module names that none of them
    // mentions.
    refused = false;
    return {};
}

template <class T>
void openSlot(const std::shared_ptr<T>& slot) {
    if (slot) slot->open();
}

}  // namespace

// With an empty title this is a quiet test that just returns the answer; with a title, a refusal
// that has a text also shows an alert.
bool MainGUI::checkModuleAccess(const std::string& module, const std::string& title, int npcId) {
    bool refused = false;
    const std::string text = refusal(module, npcId, refused);
    if (!refused) return true;
    // A refusal without a text (the well battleground's) stays silent even with a title.
    if (!title.empty() && !text.empty()) showAlert(title, text, {}, false, true, nullptr);
    return false;
}

bool MainGUI::closeModule(const std::string& name) {
    auto widget = findChildByName(name, true, false);
    // The result tells whether a widget of that name was found, not whether it was open.
    if (!widget) return false;
    widget->close();
    // Closing the chat puts an open trade dialog back in front.
    if (name == "chat" && m_tradeDialog && m_tradeDialog->isOpen()) bringToFront(m_tradeDialog);
    return true;
}

void MainGUI::openStore(int npcId, int itemTplId) {
    // Done before the checks below, so the auction closes even when the store turns out to be
    // missing or refused.
    closeModule("auction");
    if (!m_store) return;
    if (!checkModuleAccess("store", localize("Магазин"), npcId)) return;
    World* world = World::getInstance();
    if (itemTplId != 0) {
        const ItemTpl* tpl = world->getItemTpl(itemTplId);
        // The kind is looked up through the template, so an unknown template skips that step. If
        // either is unknown, the function returns without opening the store, although the auction
        // is already closed.
        const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(kItemTplKindId)) : nullptr;
        if (!tpl || !kind) return;
        // The subtype comes from the kind record, while the kind id and the slot come from the
        // item template.
        m_store->setNpc(npcId, kind->m_fields.getInt(kItemKindSubtypeId),
                        tpl->m_fields.getInt(kItemTplKindId), tpl->m_fields.getInt(kItemTplSlotId));
        return;
    }
    m_store->openNpc(npcId);
}

void MainGUI::openStoreForTarget(const std::vector<int>& itemTplIds) {
    if (!m_store) return;
    // The 0 makes the gate test the global store's NPC, the same one that is opened on the next
    // line.
    if (!checkModuleAccess("store", localize("Магазин"), 0)) return;
    m_store->openNpc(World::getInstance()->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc));
    TargetObjectVO target;
    target.setIds(itemTplIds);
    // The restock items are handed over after openNpc, to a store already set to its NPC. Unlike
    // openStore, this path does not close the auction.
    m_store->setRestockItems(target);
}

void MainGUI::openStoreForItems(const std::vector<int>& itemTplIds) { openStoreForTarget(itemTplIds); }

void MainGUI::openReputations(int reputationId) {
    if (!m_reputationsWindow) return;
    if (!checkModuleAccess("reputations", localize("Репутации"), 0)) return;
    // Closed and reopened so that a window already showing another reputation starts afresh; the
    // choice of reputation comes last.
    m_reputationsWindow->close();
    m_reputationsWindow->open();
    m_reputationsWindow->showReputation(reputationId);
}

bool MainGUI::openModule(const std::string& module, const EventParams& params) {
    // Only what the window catalogue lists opens.
    if (!MainScreen::findWindowEntry(module)) return false;
    // The empty title keeps this gate silent. Openers such as openStore ask again with a title of
    // their own, and there a refusal can show an alert.
    if (!checkModuleAccess(module, std::string(), 0)) return false;
    World* world = World::getInstance();
    // Opens nothing when the code has no URL record.
    const auto openSiteUrl = [world](const std::string& code, const char* caption) {
        if (const Url* url = world->getUrl(code))
            openUrl(nullptr, localize(caption), url->m_fields.getString(kUrlUrl), true, true);
    };
    if (module == "store") {
        const int globalNpc = world->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc);
        // A call without parameters opens the global NPC's store. An itemTplId of 0 means no
        // particular item, so openStore shows the NPC's goods.
        openStore(getParam<int>(params, "npcId", globalNpc), getParam<int>(params, "itemTplId", 0));
    } else if (module == "helpInfo") {
        if (m_helpWindow)
            m_helpWindow->showChapter(getParam<int>(params, "partId", 0),
                                      getParam<int>(params, "chapterId", 0));
    } else if (module == "chat") {
        if (m_chatPanel) {
            m_chatPanel->setOpen(true);
            m_chatPanel->open();
        }
    } else if (module == "auction") {
        if (m_auction) {
            // The exclusive windows leave at once, without their close animation.
            for (const auto& node : getChildren()) {
                auto* widget = dynamic_cast<GUIWidget*>(node.get());
                // Children that are not widgets give a null cast and are skipped, and so are
                // closed and non-exclusive ones. The auction is left out so that it does not shut
                // itself.
                if (!widget || widget == m_auction.get() || !widget->isOpen() ||
                    !widget->hasFlags(kFlagExclusive))
                    continue;
                // As close() is not called, its parts are done by hand: the open flag is cleared,
                // the widget stops listening for main screen state changes, and onClose runs last.
                widget->clearFlags(kFlagOpen);
                Model::getInstance()->removeListener(BusEvent::kMainScreenState, widget);
                widget->onClose();
            }
            m_auction->openFromTarget();
        }
    } else if (module == "reputations") {
        // The auction goes before the window opens, as it does for collections, the task log, the
        // book and professions. The bag, achievements and clans branches leave it open.
        closeModule("auction");
        openSlot(m_reputationsWindow);
    } else if (module == "collections") {
        closeModule("auction");
        openSlot(m_collectionsWindow);
    } else if (module == "taskslog") {
        closeModule("auction");
        openSlot(m_questsWindow);
    } else if (module == "taskWindow") {
        const int id = getParam<int>(params, "id", 0);
        // A missing id is read as 0 and opens nothing.
        if (id != 0 && m_taskWindow) m_taskWindow->openTask(id);
    } else if (module == "book") {
        closeModule("auction");
        openSlot(m_bookWindow);
    } else if (module == "bag") {
        openSlot(m_persWindow);
    } else if (module == "professions") {
        closeModule("auction");
        openSlot(m_professionsWindow);
    } else if (module == "achievements") {
        openSlot(m_achievementsWindow);
    } else if (module == "clans") {
        // The site page is the fallback when the screen has no clan window.
        if (m_clanInfoWindow)
            m_clanInfoWindow->open();
        else
            openSiteUrl("clans", "Кланы");
    } else if (module == "nv") {
    } else if (module == "forum") {
        openSiteUrl("forum", "Форум");
    } else if (module == "profile") {
        openSiteUrl("profile", "Профиль");
    } else if (module == "ratings") {
        openSiteUrl("ratings", "Рейтинги");
    } else if (module == "settings") {
        openSlot(m_globalSettingsWindow);
    } else if (module == "npcDialog") {
        openSlot(m_npcDialog);
    } else if (module == "battles") {
        if (m_arenaWindow) {
            // The window opens first, and an entry is selected in it only when a non-zero id was
            // passed.
            m_arenaWindow->open();
            const int id = getParam<int>(params, "id", 0);
            if (id != 0) m_arenaWindow->showEntry(id);
        }
    } else if (module == "levelUp") {
        openSlot(m_levelupWindow);
    } else if (module == "renameWindow") {
        if (m_renameWindow) {
            // Absent parameters become empty strings and a null callback.
            m_renameWindow->setup(
                getParam<std::string>(params, "name", std::string()),
                getParam<std::string>(params, "title", std::string()),
                getParam<std::function<void(const std::string&)>>(params, "callback", nullptr));
        }
    } else if (module == "enchants") {
        if (m_enchants) {
            // Closed first, so a window open on another item is set up anew. A request without an
            // item passes a default ItemData.
            m_enchants->close();
            m_enchants->openForItem(getParam<ItemData>(params, "item", ItemData()));
        }
    } else if (module == "ammoPanel") {
        // Runs even when there is no ammo panel, so the ship buffs window closes either way.
        closeModule("shipBuffsWindow");
        if (m_ammoPanel) {
            m_ammoPanel->close();
            // Set after the close above, so a panel open in another mode is switched rather than
            // left as it was. The defaults are part 0 and Buy.
            m_ammoPanel->setMode(getParam<int>(params, "part", 0),
                                 getParam<GUIAmmoPanelMode>(params, "mode", GUIAmmoPanelMode::Buy));
        }
    } else if (module == "clanexchanger") {
        const auto* clan = world->getUserVO()->getClan();
        // A user without a clan, or with a clan id of 0, gets no window.
        if (clan && clan->getId() != 0) openSlot(m_clanExchanger);
    } else if (module == "admin") {
        if (m_admin)
            m_admin->openWithParams(getParam<std::string>(params, "nick", std::string()),
                                    getParam<std::string>(params, "page", std::string()));
    } else if (module == "exit") {
        showGameExitConfirm();
    } else if (auto child = findChildByName(module, false, false)) {
        // The last resort for a catalogue name without a branch of its own: a child widget of that
        // name is opened if one exists.
        child->open();
    }
    // True means that the name is in the catalogue and passed the gate, not that a window opened:
    // null windows, a zero task id and the empty "nv" branch all end here too.
    return true;
}
