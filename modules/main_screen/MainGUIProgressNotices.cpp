// The player's progress and the bag's changes in the notification list (level, finished recipe,
// unique, broken and collection items), and the stored user settings read again by the windows
// that show them.

#include <string>

#include "core/amf/Amf.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/map/GUIMap.h"
#include "modules/notifications/CollectionNotices.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/store/GUIStore.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The number is the field's position in the template record and has to match the record's layout.
constexpr PropertyBag::Field kItemTplUnique = 64;  // "itemTpls" "uniqueItem"

}  // namespace

void MainGUI::onLevel(int level, bool levelUp) {
    // The tabs and the level-up window belong to a level that was just gained. A level that is
    // merely reported, with levelUp false, goes straight to the store.
    if (levelUp) {
        if (m_chatPanel) m_chatPanel->addTradeAndPartySearchTabs();
        openModule("levelUp", EventParams());
    }
    // Runs in both cases, so the store also learns the level when nothing was gained.
    if (m_store) m_store->setLevel(level);
}

void MainGUI::onRecipeFinished(int recipeId) {
    if (!m_notifications) return;
    boost::optional<PropertyBag> recipe;
    // An unknown recipe leaves the optional empty, and the notice is still made from the id alone.
    // A known one has its fields copied, so the frame does not depend on the World's record.
    if (const Recipe* tpl = World::getInstance()->getRecipe(recipeId)) recipe = tpl->m_fields;
    auto frame =
        std::make_shared<Modules::Notifications::FinishRecipe::ItemFrame>(recipeId, std::move(recipe));
    // The frame is initialised before it joins the list, here and for the other notices below.
    frame->init();
    m_notifications->addItem(frame);
}

// Refreshes what shows the bag, then announces a gained item, then brings the broken-item notice
// up to date. m_itemNotices remembers the current broken notice by item id, which is how a later
// call finds and withdraws it.
void MainGUI::onItemCountChanged(const std::string& itemId, int oldCountInBag, bool showBrokenNotification,
                                 bool isRemovedFromAuctionHint) {
    namespace Notifications = Modules::Notifications;
    refreshAfterBagChange();
    if (m_notifications && m_collectionsWindow) {
        const ItemData* item = World::getInstance()->getUserVO()->getBag().findItem(itemId);
        // Announces only a gain: an old count of 2 and 3 now in the bag passes, 3 and 3 does not.
        // An item no longer in the bag gives null and is skipped, and so is a change flagged by
        // the auction hint.
        if (item && oldCountInBag < item->getPlace("bag") && !isRemovedFromAuctionHint) {
            // With the collections window open the player already sees the change, so no
            // collection notice is added.
            if (!m_collectionsWindow->isOpen())
                Notifications::Collections::showForItem(item->getItemTplId(), *m_notifications,
                                                        m_templateNotices);
            // The item's own template is preferred; the lookup by id serves items that carry none.
            // Both may fail, hence the null test below.
            const ItemTpl* tpl =
                item->getItemTpl() ? item->getItemTpl() : records::lookupItemTpl(item->getItemTplId());
            if (tpl && tpl->m_fields.getBool(kItemTplUnique)) {
                auto frame = std::make_shared<Notifications::UniqueItem::ItemFrame>(itemId);
                frame->init();
                m_notifications->addItem(frame);
            }
        }
    }
    auto old = m_itemNotices.find(itemId);
    if (showBrokenNotification && m_notifications) {
        // The notice it replaces leaves the list too: nothing could remove it later.
        if (old != m_itemNotices.end()) m_notifications->removeItem(old->second);
        auto frame = std::make_shared<Notifications::BrokenItem::ItemFrame>(itemId);
        frame->init();
        m_notifications->addItem(frame);
        // Overwrites the entry of the notice removed above, so the map holds one broken notice per
        // item id.
        m_itemNotices[itemId] = frame;
    } else if (old != m_itemNotices.end()) {
        if (m_notifications) m_notifications->removeItem(old->second);
        // The entry is erased even without a list, so no stale notice is kept for this item.
        m_itemNotices.erase(old);
    }
}

// The key names the setting that changed, and the windows showing it read it again. An unknown key
// does nothing, and a missing window is skipped.
void MainGUI::applyUserSetting(const std::string& key) {
    if (key == "storeSettingsMobile") {
        if (m_store) m_store->loadSettings();
    } else if (key == "mapSettingsMobile") {
        if (m_map) m_map->loadSettings();
    } else if (key == "bottomPanelSettingsMobile") {
        UserVO* user = World::getInstance()->getUserVO();
        const core::Amf& settings = user->getBottomPanelSettings();
        const core::Amf* left = settings.find("sliderLeftX");
        const core::Amf* right = settings.find("sliderRightX");
        // Both positions are needed, because the sliders are set as a pair; if one is absent,
        // neither moves. The stored values are scaled to this screen before they are used.
        if (left && right && m_bottomPanel)
            m_bottomPanel->setSliders(Utils::serverInt(scaleToScreen(static_cast<float>(left->toInt()))),
                                      Utils::serverInt(scaleToScreen(static_cast<float>(right->toInt()))));
        // Applied but not stored back: the setting came from the server.
        user->setCurrentBelt(settings.get("belt").toString(), false);
        // As with the belt, false keeps the value from being sent back.
        user->setCurrentLinkedPanel(settings.get("linked").toString(), false);
    } else if (key == "chat") {
        if (m_chatPanel) m_chatPanel->loadTabs();
    } else if (key == "playersTabsFilters") {
        if (m_chatPanel)
            for (const auto& entry : m_chatPanel->getUsersLists())
                if (entry.second) entry.second->loadFilters();
    } else if (key == "globalSettings") {
        if (m_globalSettingsWindow) m_globalSettingsWindow->reloadMainPage();
        if (m_chatPanel) m_chatPanel->loadSettings();
        if (m_persWindow) m_persWindow->loadSettings();
    } else if (key == "chatState") {
        // Nothing is read from storage for this key: the chat's mode follows the main screen's own
        // state.
        if (m_chatPanel) m_chatPanel->setFightMode(m_state == kStateFight);
    }
}
