#pragma once
// Store purchases: a basket line, the record kept until the server answers, and the deferred
// purchase that sends the command.

#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "game/script/ProcessStoreItem.h"

struct NpcItem;

/// One line of a basket: the offer (an "npcItems" record) and how many.
struct PurchaseLine {
    const NpcItem* offer = nullptr;
    int count = 0;
};

/// What is remembered of a line sent: a copy of the offer's fields and the count.
struct PurchaseRecord {
    PropertyBag offer;
    int count = 0;
};

/// Sends a purchase: works out the belt place and template, sends "processStore" and files the
/// records under the command's number. It keeps copies of everything it needs and finds the
/// player through the world when it runs, so it may outlive the player's model.
class PurchaseAction {
public:
    PurchaseAction(std::string beltKey, int npcId, int firstItemTplId, std::vector<PurchaseRecord> records,
                   std::vector<ProcessStoreItem> items);
    /// The command's number, or -1 when it was not sent (then nothing is filed).
    int operator()() const;

private:
    std::string m_beltKey;
    int m_npcId = 0;
    int m_firstItemTplId = 0;
    std::vector<PurchaseRecord> m_records;
    std::vector<ProcessStoreItem> m_items;
};
