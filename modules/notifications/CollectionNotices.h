#pragma once
// The collection notices of the notification list: one per collection that gained an item,
// refreshed while it stands. Narrow form: the notice keeps its collection id and counts its
// refreshes; the list item of each collection is kept in the caller's map by collection id.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gui/NotificationFrames.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AmfContainers.h"
#include "world/World.h"

namespace Modules::Notifications::Collections {

using NoticeMap = std::unordered_map<std::int64_t, std::shared_ptr<Gui::Notification::Item::Frame>>;

/// The ids of the "collections" records, in the table's key order, one of whose "items" (field 4)
/// is the template.
inline std::vector<int> findCollectionsWithItem(int itemTplId) {
    constexpr PropertyBag::Field kCollectionItems = 4;
    std::vector<int> out;
    for (const auto& entry : World::getInstance()->getCollections()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.find(kCollectionItems) == fields.end()) continue;
        for (const auto& item : fields.getIntMap(kCollectionItems)) {
            if (item.second == itemTplId) {
                out.push_back(entry.first);
                break;
            }
        }
    }
    return out;
}

/// Every collection holding the template gets its notice refreshed, or a new one added to the
/// list and kept in the map.
inline void showForItem(int itemTplId, Gui::Notification::ItemsFrame& list, NoticeMap& notices) {
    for (int collectionId : findCollectionsWithItem(itemTplId)) {
        auto it = notices.find(collectionId);
        if (it != notices.end() && it->second && it->second->getParent()) {
            if (auto notice = std::dynamic_pointer_cast<ItemFrame>(it->second)) {
                notice->refresh();
                continue;
            }
        }
        auto notice = std::make_shared<ItemFrame>(collectionId);
        notice->init();
        list.addItem(notice);
        notices[collectionId] = notice;
    }
}

}  // namespace Modules::Notifications::Collections
