#pragma once
// The collection notices of the notification list: one per collection that gained an item,
// rebuilt as further pieces arrive; the list item of each collection is kept in the caller's map
// by collection id.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gui/NotificationFrames.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/AmfContainers.h"
#include "world/World.h"

namespace Modules::Notifications::Collections {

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

/// Each collection holding the template gets a new notice in the list and the map; one that
/// stands already is taken out, and the new one keeps its received pieces plus this one.
inline void showForItem(int itemTplId, Gui::Notification::ItemsFrame& list, NoticeMap& notices) {
    for (int collectionId : findCollectionsWithItem(itemTplId)) {
        std::vector<int> received;
        auto it = notices.find(collectionId);
        if (it != notices.end()) {
            std::shared_ptr<Gui::Notification::Item::Frame> old = it->second;
            if (auto notice = std::dynamic_pointer_cast<ItemFrame>(old)) received = notice->getReceived();
            if (old) list.removeItem(old);
        }
        received.push_back(itemTplId);
        auto notice = std::make_shared<ItemFrame>(&notices, collectionId, std::move(received));
        notice->init();
        list.addItem(notice);
        notices[collectionId] = notice;
    }
}

}  // namespace Modules::Notifications::Collections
