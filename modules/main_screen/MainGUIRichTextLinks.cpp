// The actions of clicked rich-text elements (bus 353): each element kind ("tag") opens a window,
// a web page, a chat addressee, the user menu or an item card.

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIPopupManager.h"
#include "gui/ModuleRequests.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "modules/store/GUIStore.h"
#include "net/manager/NetworkManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// These are positions within different records: 8, 43 and 44 are read from the World's settings, 7
// from an achievement and 4 from an achievement subgroup. A number is meaningful only with its own
// record.
constexpr PropertyBag::Field kLinkGlobalStoreNpc = 8;
constexpr PropertyBag::Field kLinkFightResultUri = 43;
constexpr PropertyBag::Field kLinkEventResultUri = 44;
constexpr PropertyBag::Field kLinkAchievementSubGroup = 7;
constexpr PropertyBag::Field kLinkSubGroupGroup = 4;

/// The parameter of that type; null when absent or of another type.
template <class T>
const T* findLinkParam(const EventParams& params, const std::string& key) {
    // The pointer form of any_cast gives null on a type mismatch, where the value form would
    // throw. The match is exact: an int asked for as a string counts as absent. The result points
    // into params and lives no longer than they do.
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
}

// Name the type explicitly for texts: with a plain "" as the fallback it would be deduced as a
// char pointer, and a stored std::string would never match.
template <class T>
T valueOr(const EventParams& params, const std::string& key, T fallback) {
    const T* value = findLinkParam<T>(params, key);
    return value ? *value : fallback;
}

/// The decimal value of the text, 0 for an empty one; false when it is no number.
bool parseLinkNumber(const std::string& text, int& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    // strtol reports overflow through errno but does not reset it on success, so an old error
    // would otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing characters: "12x" stops after two of three characters. The
    // range test matters where long is wider than int, since strtol then accepts values that int
    // cannot hold.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// Fills the "%s" of an address pattern from the World's settings. How the value is treated depends
// on where the slot stands: "/a/%s?b=1" has it in the path, so the value is URL-encoded, while
// "/a?b=%s" has it as a query value. An empty result means refused, and openUrl with its relative
// flag set opens nothing for it.
std::string linkResultUrl(PropertyBag::Field field, const std::string& value) {
    const std::string pattern = World::getInstance()->getSettings().m_fields.getString(field);
    const std::size_t slot = pattern.find("%s");
    const std::size_t query = pattern.find('?');
    const bool inPath = slot != std::string::npos && (query == std::string::npos || slot < query);
    // A query fragment ("?%s") goes in as it is. A query value ("=%s") does too, the opener
    // encoding it; one that would split the query opens nothing.
    const bool queryValue = slot != std::string::npos && !inPath && slot > 0 && pattern[slot - 1] == '=';
    // With "/a?b=%s", the value "1&c=2" would add a second parameter, so it is turned down.
    if (queryValue && value.find_first_of("&=+#?") != std::string::npos) {
        Varnok::Log::Logger::getInstance()->write(0, "linkResultUrl",
                                                  "refused a value that would split the page address's query");
        return std::string();
    }
    return formatString(pattern, inPath ? Varnok::Network::NetworkManager::urlEncode(value, false) : value);
}

// Dispatches on the element's tag. Parameters are looked up by name and exact type; most branches
// do nothing when a required one is missing, and an unknown tag is ignored. Web pages go through
// openUrl as relative addresses, so a bare path is completed with the game's site.
void MainGUI::onRichTextLink(const EventParams& params) {
    const std::string* tagValue = findLinkParam<std::string>(params, "tag");
    if (!tagValue) return;
    const std::string& tag = *tagValue;
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> self = std::static_pointer_cast<MainGUI>(getSharedPtr());

    if (tag == "obj") {
        const auto* tplId = findLinkParam<std::string>(params, "tplId");
        const auto* elementId = findLinkParam<int>(params, "elementId");
        // Of the "obj" elements, only those that refer to "queueTpls" lead anywhere: they open the
        // battles on that id.
        if (!tplId || !elementId || *tplId != "queueTpls") return;
        openModule("battles", EventParams{{"id", *elementId}});
    } else if (tag == "auction") {
        if (const auto* itemTplId = findLinkParam<int>(params, "itemTplId")) openAuction(*itemTplId);
    } else if (tag == "fight") {
        if (const auto* fightId = findLinkParam<std::string>(params, "fightId"))
            openUrl(self, localizeCopy("Бой"), linkResultUrl(kLinkFightResultUri, *fightId), false, true);
    } else if (tag == "link") {
        if (const auto* url = findLinkParam<std::string>(params, "url"))
            openUrl(self, localizeCopy("Информация"), *url, false, true);
    } else if (tag == "smile") {
        // The code is wrapped in brackets for the chat's input: "abc" is inserted as "(abc)".
        if (m_chatPanel) m_chatPanel->insertText("(" + valueOr<std::string>(params, "code", "") + ")");
    } else if (tag == "bank") {
        ::openModule("bank", EventParams());
    } else if (tag == "helpInfo") {
        ::openModule("helpInfo", params);
    } else if (tag == "user") {
        if (m_chatPanel) m_chatPanel->addAddressee(valueOr<std::string>(params, "nick", ""));
    } else if (tag == "usermenu") {
        const auto* item = findLinkParam<std::shared_ptr<GUIWidget>>(params, "item");
        // The clicked widget is needed to build and place the menu, so both a missing parameter
        // and a null pointer end here.
        if (!item || !*item) return;
        const std::string nick = valueOr<std::string>(params, "nick", "");
        if (nick.empty()) return;
        PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick, 0, item->get()), *item);
        request.preferredSides = {2, 1};
        // The clicked element is also listed among the popup's hit widgets, along with serving as
        // its anchor.
        request.extraHitWidgets = {*item};
        showPopup(request);
    } else if (tag == "userinfo") {
        UserVO* user = world->getUserVO();
        // While the interface is hidden, no data about the other player is requested.
        if (user->isInterfaceHiddenForBg()) return;
        const std::string nick = valueOr<std::string>(params, "nick", "");
        if (!nick.empty()) user->requestUserPubData(nick, false);
    } else if (tag == "users") {
        if (!m_chatPanel) return;
        // A missing list of nicks becomes an empty set, which is still passed on; a missing
        // "private" counts as false.
        m_chatPanel->setAddressees(valueOr<std::set<std::string>>(params, "nicks", {}),
                                   valueOr<bool>(params, "private", false));
    } else if (tag == "privateuser") {
        if (m_chatPanel) m_chatPanel->addPrivateAddressee(valueOr<std::string>(params, "nick", ""));
    } else if (tag == "event") {
        if (const auto* key = findLinkParam<std::string>(params, "url"))
            openUrl(self, localizeCopy("Статистика"), linkResultUrl(kLinkEventResultUri, *key), false, true);
    } else if (tag == "store") {
        const auto* subtypeText = findLinkParam<std::string>(params, "subtypeId");
        const auto* kindText = findLinkParam<std::string>(params, "kindId");
        int subtypeId = 0;
        int kindId = 0;
        // Both ids arrive as texts and both must be present, but an empty text is allowed and
        // means 0. Anything that is not a number cancels the whole action, so the store is not
        // opened on half of the selection.
        if (!subtypeText || !kindText || !parseLinkNumber(*subtypeText, subtypeId) ||
            !parseLinkNumber(*kindText, kindId))
            return;
        if (m_store)
            m_store->selectNpcGoods(world->getSettings().m_fields.getInt(kLinkGlobalStoreNpc), subtypeId,
                                    kindId);
    } else if (tag == "collection") {
        if (const auto* collectionId = findLinkParam<int>(params, "collectionId"))
            openCollections(*collectionId);
    } else if (tag == "achievement") {
        const auto* achievId = findLinkParam<int>(params, "achievId");
        if (!achievId) return;
        // The window is opened before the selection is posted, so that it is there to receive the
        // event. An unknown achievement leaves it open without a selection.
        openModule("achievements", EventParams());
        const auto* achievement = world->getAchievement(*achievId);
        if (!achievement) return;
        const int subgroupId = achievement->m_fields.getInt(kLinkAchievementSubGroup);
        const auto* subgroup = world->getAchievementsSubGroup(subgroupId);
        // An unknown subgroup gives group 0, and the event is still posted with the subgroup's id.
        const int groupId = subgroup ? subgroup->m_fields.getInt(kLinkSubGroupGroup) : 0;
        Model::getInstance()->post(
            BusEvent::kAchievementSelect,
            {{"groupId", groupId}, {"subgroupId", subgroupId}, {"achievementId", *achievId}});
    } else if (tag == "iteminfo") {
        const auto* itemTplId = findLinkParam<int>(params, "itemTplId");
        if (!itemTplId) return;
        // The place is wrapped in std::string because parameters are matched by exact type; a bare
        // literal would be stored as a char pointer. "chat" is the place used unless the item
        // turns up in the bag.
        EventParams card{{"place", std::string("chat")}, {"itemTplId", *itemTplId}};
        const std::string itemId = valueOr<std::string>(params, "itemId", "");
        if (!itemId.empty()) {
            // When the user owns this very item, the card shows its real place and data instead of
            // the bare template.
            if (const ItemData* item = world->getUserVO()->getBag().findItem(itemId)) {
                card["place"] = item->getPlaceName();
                card["itemData"] = *item;
            }
            // The offer is looked up only for links that carry an item id, whether or not the bag
            // holds that item.
            const int npcId = world->getSettings().m_fields.getInt(kLinkGlobalStoreNpc);
            if (const NpcItem* offer = world->findRealMoneyNpcItem(npcId, *itemTplId))
                card["npcItem"] = *offer;
        }
        showItemInfo(card);
    }
}
