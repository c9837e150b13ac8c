#pragma once
// The item kinds: an item of the bag broke or a unique one dropped (with their repair and
// to-the-backpack buttons), an item's lifetime runs out, a recipe was finished, and an item set
// up for use ran out (with a shortcut to the store). Each passes its lifetime and icon to the
// base and builds its content in init(). Main thread only.

#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"
#include "records/ItemRecords.h"

class GUILabel;
class GUIItemCell;

namespace Modules::Notifications {

namespace BrokenItem {
/// An item of the player broke completely: the item id. "Починить и надеть" opens the repair
/// window while the item is still in the bag. Lives 15 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId);
    void init() override;
    /// The repair button's action.
    void repair();

    const std::string& getKey() const { return m_itemId; }
    std::shared_ptr<GUIWidget> getButton() const { return m_button; }

private:
    std::string m_itemId;
    std::shared_ptr<GUIWidget> m_button;
};
}  // namespace BrokenItem

namespace UniqueItem {
/// A unique item came into the bag: the item id. With an expiry time a line shows the remaining
/// lifetime, rewritten once a second; "В рюкзак" opens the character window on the item's tab.
/// Lives 15 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    explicit ItemFrame(std::string itemId);
    void init() override;
    void update(float dt) override;
    /// The "В рюкзак" button's action for the item's template.
    static void showInBag(int itemTplId);

    const std::string& getKey() const { return m_itemId; }
    /// Empty when the item has no expiry time.
    std::shared_ptr<GUILabel> getLifetimeLabel() const { return m_lifetimeLabel; }
    std::shared_ptr<GUIWidget> getButton() const { return m_button; }

private:
    std::string m_itemId;
    std::shared_ptr<GUILabel> m_lifetimeLabel;
    float m_refresh = 1.f;
    std::shared_ptr<GUIWidget> m_button;
};
}  // namespace UniqueItem

namespace ExpiredItem {
/// An item's lifetime runs out (seconds left above 0, with a countdown line refreshed about once
/// a second) or ran out (0). Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kClockIcon = "static/data/gui/icons/notification/i_sandclock.png";
    ItemFrame(int itemTplId, double secondsLeft);
    void init() override;
    void update(float dt) override;

    int getItemTplId() const { return m_itemTplId; }
    double getSecondsLeft() const { return m_secondsLeft; }
    /// The producer raises the seconds of an item already listed; the countdown goes on from it.
    void setSecondsLeft(double seconds) { m_secondsLeft = seconds; }
    /// Empty when the item had no time left when it was made.
    std::shared_ptr<GUILabel> getCountdownLabel() const { return m_countdown; }
    std::shared_ptr<GUILabel> getTitleLabel() const { return m_title; }

private:
    std::shared_ptr<GUILabel> m_countdown;
    std::shared_ptr<GUILabel> m_title;
    int m_itemTplId;
    double m_secondsLeft;
    double m_refresh = 1.0;
};
}  // namespace ExpiredItem

namespace FinishRecipe {
/// A finished recipe: its id and its "recipes" record (none when no record has that id: such a
/// frame stays empty). The product's picture is the icon; no lifetime.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(int recipeId, boost::optional<PropertyBag> recipe);
    void init() override;

    int getKey() const { return m_recipeId; }
    const boost::optional<PropertyBag>& getRecipe() const { return m_recipe; }
    /// The text shown ("Получено: {item T} (N)"); empty without a record.
    const std::string& getText() const { return m_text; }

    /// The product template's picture of a record; empty without one.
    static std::string iconOf(const boost::optional<PropertyBag>& recipe);

private:
    int m_recipeId;
    boost::optional<PropertyBag> m_recipe;
    std::string m_text;
};
}  // namespace FinishRecipe

namespace OutForItem {
/// An item set up for use ran out: the item, whether it was a belt item (first) and whether the
/// tavern room still holds some (second). "Купить" opens the store on it and closes the item.
/// The finder's key is the item's template id, kept as the node's tag. Lives 15 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    ItemFrame(ItemData item, bool first, bool second);
    void init() override;
    /// The buy button's action.
    void buy();

    const ItemData& getItem() const { return m_item; }
    bool getFirst() const { return m_first; }
    bool getSecond() const { return m_second; }
    std::shared_ptr<GUIWidget> getButton() const { return m_button; }

private:
    ItemData m_item;
    bool m_first;
    bool m_second;
    std::shared_ptr<GUIWidget> m_button;
};
}  // namespace OutForItem

}  // namespace Modules::Notifications
