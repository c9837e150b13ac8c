#pragma once
// The dress room's looks list: one scrolling page per look group (tagged with the group id) with
// the looks of the player's gender as cells in rows, then the hair colour picker (tag -1, bus 254)
// and the skin tint picker (tag -2, bus 255). Every page lies in the same place; the owner shows
// the page of the shown tab. A click on a cell makes that look its group's choice in the edited
// looks and posts 251. Made with std::make_shared, then init; build fills it. Main thread only.

#include <list>
#include <memory>

#include "gui/GUIFrame.h"
#include "data/LevelToVipBuffGroupRecords.h"

class GUIColorPicker;
class GUILabel;
class GUISprite;
class UserLooks;

namespace DressRoom {
/// The edited looks of the player, the working copy the dress room's parts change.
UserLooks& editedLooks();
}  // namespace DressRoom

/// One look: its picture, "Стоимость:" with the price or "бесплатно", "текущий" while the player
/// wears it, and a check sign while it is its group's choice. Tagged with the look id.
class GUIDressRoomCell : public GUIFrame {
public:
    GUIDressRoomCell(int width, const Look& look);
    ~GUIDressRoomCell() override;

    std::shared_ptr<GUISprite> getCheck() const { return m_check; }
    std::shared_ptr<GUILabel> getCurrentLabel() const { return m_currentLabel; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSelected(bool on) override;
    void setPressed(bool on) override;

private:
    void syncCurrent();

    std::shared_ptr<GUISprite> m_check;
    std::shared_ptr<GUILabel> m_currentLabel;
};

class GUILooksList : public GUIFrame {
public:
    static constexpr int kCellEventId = -192;
    static constexpr int kHairPageTag = -1;
    static constexpr int kSkinPageTag = -2;

    GUILooksList(int width, int height);
    ~GUILooksList() override;

    /// Builds every page again from the static tables and the edited looks.
    void build();
    /// Selects, in every group the edited looks hold a look of, the cell of that look.
    void syncSelection();
    /// Selects the look's cell and unselects the other cells of its group.
    void selectLook(int lookId);

    int getColumns() const { return m_columns; }
    const std::list<int>& getGroupIds() const { return m_groupIds; }
    const std::list<std::shared_ptr<GUIDressRoomCell>>& getCells() const { return m_cells; }
    std::shared_ptr<GUIColorPicker> getHairColorPicker() const { return m_hairColorPicker; }
    std::shared_ptr<GUIColorPicker> getSkinTintPicker() const { return m_skinTintPicker; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    /// Selected exactly the cells of the look's group whose tag is the look id.
    void selectInGroup(const Look& look);

    std::list<int> m_groupIds;
    std::list<std::shared_ptr<GUIDressRoomCell>> m_cells;
    std::shared_ptr<GUIColorPicker> m_hairColorPicker;
    std::shared_ptr<GUIColorPicker> m_skinTintPicker;
    int m_columns = 1;
};

/// The skin tints' colours (0xRRGGBB) by ascending "order", id order among equals.
std::list<int> collectSkinTintColors();
