// The player's settings kept on the server: intake of the stored values and storing one.

#include "core/events/BusEventIds.h"

#include "core/utils/ServerNumbers.h"
#include "user/UserFieldAccess.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "game/script/ScriptClient.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using UserFieldAccess::kSettingsGlobalStoreNpc;
constexpr std::uint8_t kSettingsLevelCap = 16;  // "levelCap"

/// The array part in index order, else the members named by decimal integers in their order.
std::vector<int> intList(const core::Amf& value) {
    std::vector<int> out;
    // One array element is enough to make the named members ignored; the two sources are never
    // merged.
    if (value.size() > 0) {
        for (auto it = value.elementsBegin(); it != value.elementsEnd(); ++it) out.push_back(it->toInt());
        return out;
    }
    AmfLongMap<int> byKey(value);
    for (const auto& entry : byKey) out.push_back(entry.second);
    return out;
}

/// The array part by decimal index, else the members by name; values as flags.
std::map<std::string, bool> flagMap(const core::Amf& value) {
    std::map<std::string, bool> out;
    if (value.size() > 0) {
        int index = 0;
        // Positions become text keys, so the array [true, false] gives "0" as true and "1" as
        // false.
        for (auto it = value.elementsBegin(); it != value.elementsEnd(); ++it)
            out[std::to_string(index++)] = it->toBool();
        return out;
    }
    // A value that is not an array yields an empty map, which makes the callers below clear their
    // setting.
    if (value.isArray())
        for (auto it = value.membersBegin(); it != value.membersEnd(); ++it)
            out[it->first] = it->second.toBool();
    return out;
}

void assignList(std::vector<int>& list, const core::Amf& value) {
    list = intList(value);
}

}  // namespace

// Decodes one stored setting (Base64 text around an AMF value) and routes it by key into the
// matching field of m_data. List settings also post their own event first, so their listeners run
// before the general kCustomDataApplied that ends each successful decode, even for a key that
// stores nothing. This is the reverse of the encoding in storeCustomData.
void UserVO::applyCustomData(const std::string& key, const std::string& text) {
    Base64Buffer buffer;
    int length = 0;
    int error = 0;
    const unsigned char* bytes = base64Decode(buffer, text.c_str(), &length, &error);
    // Text that fails to decode, or decodes to nothing, returns before any field is touched: the
    // earlier setting stays and no event is posted.
    if (error != 0 || !bytes || length <= 0) return;
    core::Amf value;
    if (value.decode(bytes, length) < 0) return;

    Data& d = *m_data;
    Model* bus = Model::getInstance();
    if (key == "bagClient") {
        // The loops below append, so without clearing, a second intake would add to the old filter
        // instead of replacing it.
        d.m_bagClientTypes.clear();
        d.m_bagClientCheckedTypes.clear();
        d.m_bagClientQualities.clear();
        const core::Amf* minLevel = value.find("minLevel");
        d.m_bagClientMinLevel = minLevel ? minLevel->toInt() : 0;
        const core::Amf* maxLevel = value.find("maxLevel");
        d.m_bagClientMaxLevel = maxLevel ? maxLevel->toInt() : 0;
        const core::Amf& types = value.get("types");
        if (types.isArray())
            for (auto it = types.membersBegin(); it != types.membersEnd(); ++it) {
                // The member name carries the type number and the value its check mark: "3" as
                // true and "5" as false give types 3 and 5, with only 3 checked.
                const int type = Utils::textInt(it->first);
                d.m_bagClientTypes.push_back(type);
                if (it->second.toBool()) d.m_bagClientCheckedTypes.push_back(type);
            }
        // Here the value is the quality and the member name is ignored, unlike the types above.
        const core::Amf& qualities = value.get("quality");
        if (qualities.isArray())
            for (auto it = qualities.membersBegin(); it != qualities.membersEnd(); ++it)
                d.m_bagClientQualities.push_back(it->second.toInt());
    } else if (key == "linkedArticles" || key == "linked2Articles") {
        assignList(key == "linkedArticles" ? d.m_linkedArticles : d.m_linked2Articles, value);
        // Both linked lists share this event and it carries no arguments, so a listener cannot
        // tell from it which list changed.
        bus->post(BusEvent::kLinkedListsChanged, {});
    } else if (key == "beltArticles" || key == "belt2Articles" || key == "moroksBeltArticles") {
        assignList(key == "beltArticles"    ? d.m_beltArticles
                   : key == "belt2Articles" ? d.m_belt2Articles
                                            : d.m_moroksBeltArticles,
                   value);
        bus->post(BusEvent::kBeltListsChanged, {});
    } else if (key == "storeFavorites") {
        // Rebuilt on every intake: the stored object is the whole list of favourites.
        const int storeNpc = World::getInstance()->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc);
        assignList(d.m_storeFavorites, value.get(std::to_string(storeNpc)));
        bus->post(BusEvent::kStoreFavoritesChanged, {});
    } else if (key == "targetTaskGoalId") {
        setTargetTaskGoal(value.toInt(), false);
    } else if (key == "ignoreList") {
        d.m_ignoreList = flagMap(value);
    } else if (key == "mapSettingsMobile") {
        d.m_mapSettings = flagMap(value);
    } else if (key == "socShareSelectedNets") {
        d.m_socShareSelectedNets = flagMap(value);
    } else if (key == "myshowDeadCheck") {
        d.m_myshowDeadCheck = value.toBool();
    } else if (key == "oppshowDeadCheck") {
        d.m_oppshowDeadCheck = value.toBool();
    } else if (key == "chatState") {
        d.m_chatState = value.toBool();
    } else if (key == "globalSettings") {
        d.m_globalSettings = value;
        // A missing switch counts as sound on, while a stored false is left alone. The default is
        // filled in before applySoundSetting so that the kept settings are complete by then.
        if (!d.m_globalSettings.find("soundEnabled")) d.m_globalSettings["soundEnabled"].setBool(true);
        applySoundSetting();
    } else if (key == "playersTabsFilters") {
        d.m_playersTabsFilters = value;
        const int levelCap = World::getInstance()->getSettings().m_fields.getInt(kSettingsLevelCap);
        for (const char* tab : {"all", "clan"}) {
            // Checked first because indexing with [] below would add a tab that the stored filters
            // do not have.
            if (!value.find(tab)) continue;
            core::Amf& filter = d.m_playersTabsFilters[tab];
            const core::Amf* levelTo = filter.find("levelTo");
            // An upper bound of zero or less is replaced by the level cap: with a cap of 20, 0
            // becomes 20 and 15 stays 15. A filter without the bound is left without it.
            if (levelTo && levelTo->toInt() <= 0) filter["levelTo"].setInt(levelCap);
        }
    } else if (key == "storeSettingsMobile") {
        d.m_storeSettings = value;
    } else if (key == "bottomPanelSettingsMobile") {
        d.m_bottomPanelSettings = value;
    } else if (key == "chat") {
        d.m_chatSettings = value;
    } else if (key == "slots_mobile") {
        d.m_slotsSettings = value;
    } else if (key == "fightlistSettings") {
        d.m_fightListSettings = value;
    } else if (key == "tutorials") {
        d.m_tutorialsSetting = value;
    } else if (key == "fight_spells_disabled") {
        d.m_fightSpellsDisabled = value;
    } else if (key == "eventTasks") {
        d.m_eventTasks = value;
    } else if (key == "collectionsWindowFilterSettings") {
        d.m_collectionsFilterSettings = value;
    }
    // "expirableItems" and unknown keys store nothing.
    bus->post(BusEvent::kCustomDataApplied, {{"key", key}, {"reinitProcess", d.m_reinitProcess}});
}

// Only sends the value. Neither m_data nor the event bus is touched, so a caller that wants the
// local copy changed must do that itself.
void UserVO::storeCustomData(const core::Amf& value, const std::string& key) {
    const std::vector<std::uint8_t> bytes = value.encodeToVector();
    Base64Buffer buffer;
    const char* text = base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()), false);
    // A null result from the encoder is sent as empty text, since a std::string must not be built
    // from a null pointer.
    ScriptClient::storeCustomData(key, text ? text : "");
}

void UserVO::applySoundSetting() {
    // The desktop build has no sound switch: "soundEnabled" is kept and stored, and changes
    // nothing audible.
}
