#pragma once
// The kinds of notification items the player's model and the main screen raise; the request,
// group and ship kinds live in their own headers, included here. The finder's key of a kind is
// its getKey() (keyId() of party and raid requests, the node tag for OutForItem).

#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"
#include "modules/notifications/GroupRequests.h"
#include "modules/notifications/InfoKinds.h"
#include "modules/notifications/RequestItem.h"
#include "modules/notifications/ShipKinds.h"
#include "modules/notifications/SocialRequests.h"
#include "records/ClanRecords.h"
#include "records/FightResultRecords.h"
#include "records/ItemRecords.h"
#include "records/UserRecords.h"

namespace Modules::Notifications {

namespace FightResults {
/// A finished fight's results.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(FightResultVO result) : m_result(std::move(result)) {}
    const FightResultVO& getResult() const { return m_result; }

private:
    FightResultVO m_result;
};
}  // namespace FightResults

namespace MinerAttack {
/// A miner of the player's farm point under attack: the farm point id and the attacker.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int farmPointId, BaseUser user) : m_farmPointId(farmPointId), m_user(std::move(user)) {}
    int getFarmPointId() const { return m_farmPointId; }
    const BaseUser& getUser() const { return m_user; }

private:
    int m_farmPointId;
    BaseUser m_user;
};
}  // namespace MinerAttack

namespace HouseRentFinished {
/// A rented room's rent ends within a day.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_alert1.png";
    static constexpr const char* kText = "Аренда комнаты заканчивается через сутки";
    ItemFrame();
    void init() override;
};
}  // namespace HouseRentFinished

namespace ExpiredItem {
/// An item about to expire: the item id and the seconds left (0: none known).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int id, double time) : m_id(id), m_time(time) {}
    int getId() const { return m_id; }
    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }

private:
    int m_id;
    double m_time;
};
}  // namespace ExpiredItem

namespace Message {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string text) : m_text(std::move(text)) {}
    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};
}  // namespace Message

namespace MoneyIncome {
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int amount, bool real) : m_amount(amount), m_real(real) {}
    int getAmount() const { return m_amount; }
    bool isReal() const { return m_real; }
    /// The icon shown beside the amount (premium money or ordinary money).
    const std::string& getIcon() const { return m_icon; }
    void setIcon(const std::string& icon) { m_icon = icon; }

private:
    int m_amount;
    bool m_real;
    std::string m_icon;
};
}  // namespace MoneyIncome

namespace OutForItem {
/// The finder's key is the item's template id, kept as the node's tag.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(ItemData item, bool first, bool second)
        : m_item(std::move(item)), m_first(first), m_second(second) {
        setTag(m_item.getItemTplId());
    }
    const ItemData& getItem() const { return m_item; }
    bool getFirst() const { return m_first; }
    bool getSecond() const { return m_second; }

private:
    ItemData m_item;
    bool m_first;
    bool m_second;
};
}  // namespace OutForItem

// ---- progress and item notices of the main screen ----

namespace FinishRecipe {
/// A finished recipe: its id and its "recipes" template (none when no template has that id).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int recipeId, boost::optional<PropertyBag> recipe)
        : m_recipeId(recipeId), m_recipe(std::move(recipe)) {}
    int getKey() const { return m_recipeId; }
    const boost::optional<PropertyBag>& getRecipe() const { return m_recipe; }

private:
    int m_recipeId;
    boost::optional<PropertyBag> m_recipe;
};
}  // namespace FinishRecipe

namespace UniqueItem {
/// A unique item came into the bag: the item id.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId) : m_itemId(std::move(itemId)) {}
    const std::string& getKey() const { return m_itemId; }

private:
    std::string m_itemId;
};
}  // namespace UniqueItem

namespace BrokenItem {
/// An item of the player broke: the item id.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId) : m_itemId(std::move(itemId)) {}
    const std::string& getKey() const { return m_itemId; }

private:
    std::string m_itemId;
};
}  // namespace BrokenItem

}  // namespace Modules::Notifications
