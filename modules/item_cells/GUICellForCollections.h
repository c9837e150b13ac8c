#include "modules/item_cells/GUIItemCell.h"
#pragma once
// The item cell of collections, recipes, upgrades, clan item registration, professions and ship
// construction: how many of the item the player has against how many are needed, on a plate under
// the icon (another plate once there are enough), and an optional shade while there are too few.
// The counts follow the player's items when the owner calls refresh. Main thread only.

#include <memory>
#include <string>


class GUICellForCollections : public GUIItemCell {
public:
    GUICellForCollections(const std::string& backgroundPath, const std::string& source, bool ownerFlag);
    ~GUICellForCollections() override;

    static std::shared_ptr<GUICellForCollections> create(int itemTplId, int requiredCount, float loadDelay,
                                                         const std::string& source,
                                                         const std::string& backgroundPath, bool ownerFlag);

    /// The counter again, then the shade when it is used.
    void refresh();
    /// Disabling removes a present shade; enabling shows it at once when the player has too few.
    void setShadeEnabled(bool enabled);
    bool isShadeEnabled() const { return m_shadeEnabled; }
    /// The sufficiency mark over the cell: a tick while the have count reaches the required
    /// count, a cross otherwise; refreshed with refresh.
    void setMarkVisible(bool visible);
    std::shared_ptr<GUISprite> getMark() const { return m_mark; }
    /// The have count by the cell's place, and a new plate with "have/required".
    void updateCounter();
    /// The shade while the have count is below the required count.
    void updateShade();

    std::shared_ptr<GUILabel> getCounterLabel() const { return m_counterLabel; }
    std::shared_ptr<GUISprite> getCounterBack() const { return m_counterBack; }
    std::shared_ptr<GUISprite> getShade() const { return m_shade; }
    bool getOwnerFlag() const { return m_ownerFlag; }

private:
    std::shared_ptr<GUILabel> m_counterLabel;
    std::shared_ptr<GUISprite> m_counterBack;
    std::shared_ptr<GUISprite> m_shade;
    std::shared_ptr<GUISprite> m_mark;
    bool m_markVisible = false;
    bool m_ownerFlag = false;
    bool m_shadeEnabled = false;
};
