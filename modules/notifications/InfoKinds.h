#pragma once
// The informational kinds: an achievement obtained, a collection piece received, a curse, and a
// server message from the "notifications" table. Each passes its lifetime and icon to the base and
// builds its content in init(). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"

class GUIFrame;
class GUILabel;

namespace Modules::Notifications {

namespace Achievement {
/// An achievement obtained: its name and title; a click on the text opens the achievements window
/// on it. Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    ItemFrame(int achievementId, std::string picture);
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getAchievementId() const { return m_achievementId; }
    const std::string& getPicture() const { return m_picture; }

private:
    int m_achievementId;
    std::string m_picture;
};
}  // namespace Achievement

namespace Collections {

class ItemFrame;
/// The collection notices standing in the list, by collection id; owned by the main screen.
using NoticeMap = std::unordered_map<std::int64_t, std::shared_ptr<Gui::Notification::Item::Frame>>;

/// A collection gained a piece: the status, the collection's title and one cell per piece, the
/// received ones framed. A click opens the collections window on it and closes the item. Lives
/// 60 s; leaving the list erases its entry from the map.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_collections.png";
    /// The map may be null; the collection is a "collections" record.
    ItemFrame(NoticeMap* notices, int collectionId, std::vector<int> received);
    void init() override;
    void removeFromList() override;

    int getKey() const { return m_collectionId; }
    const std::vector<int>& getReceived() const { return m_received; }
    std::shared_ptr<GUILabel> getStatusLabel() const { return m_status; }
    std::shared_ptr<GUILabel> getTitleLabel() const { return m_title; }
    std::shared_ptr<GUIFrame> getCellsRow() const { return m_cells; }

private:
    NoticeMap* m_notices;
    int m_collectionId;
    std::vector<int> m_received;
    std::shared_ptr<GUILabel> m_status;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUIFrame> m_cells;
};
}  // namespace Collections

namespace Curse {
/// The player was struck by a curse: the cursed item's picture and the curse's title. Lives 60 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr float kLifetime = 60.f;
    explicit ItemFrame(int injuryId);
    void init() override;
    int getInjuryId() const { return m_injuryId; }

private:
    int m_injuryId;
};
}  // namespace Curse

namespace Quests {

/// Takes the "{QUESTITEM …}" tags out of the text, appending each tag's inner text ("QUESTITEM
/// …") to the tags; stops at a tag without its closing brace.
void extractQuestItems(std::string& text, std::vector<std::string>& tags);

/// A server message: the record's "clientTitle" above the text, and for a "quest" record a row
/// of cells for the text's quest item tags in the icon's place. Lives the record's "timeOut"
/// seconds (15 s for 0).
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kDefaultIcon = "static/data/gui/icons/notification/i_alert2.png";
    /// The "notifications" template record and the event's description.
    ItemFrame(PropertyBag notification, std::string description);
    void init() override;

    const PropertyBag& getNotification() const { return m_notification; }
    const std::string& getDescription() const { return m_description; }
    std::shared_ptr<GUIFrame> getTextColumn() const { return m_textColumn; }
    std::shared_ptr<GUIFrame> getCellsRow() const { return m_cells; }
    /// The text shown (the description without its tags for a "quest" record).
    const std::string& getShownText() const { return m_shownText; }

    static float lifetimeOf(const PropertyBag& notification);
    static std::string iconOf(const PropertyBag& notification, const std::string& description);

private:
    PropertyBag m_notification;
    std::string m_description;
    std::string m_shownText;
    std::shared_ptr<GUIFrame> m_textColumn;
    std::shared_ptr<GUIFrame> m_cells;
};
}  // namespace Quests

}  // namespace Modules::Notifications
