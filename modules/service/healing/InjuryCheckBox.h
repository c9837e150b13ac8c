#pragma once
// One injury row of the healer dialog and its cell. The row shows the injury's item in a healer
// cell, the item's title, the time left and a check box; a row the healer may treat reports a
// press to the dialog (id -186, the inner frame as sender, its node tag the row index) and starts
// selected, any other is dimmed and never selected. Pressing the cell opens the item information
// for the injury. Made with std::make_shared and init. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/buffs/GUIBuffData.h"
#include "records/FightResultRecords.h"

class GUIHealerDialog;
class GUILabel;
class GUISprite;

/// The injury's item cell: big or small background, kind "healer"; a press on it opens the item
/// information ("place" "healer") with the injury and the collection item it names.
class GUIHealerCell : public GUIGameCell {
public:
    GUIHealerCell(GUIBuffData data, int collectionItemTplId, bool big);
    ~GUIHealerCell() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const GUIBuffData& getBuffData() const { return m_data; }
    int getCollectionItemTplId() const { return m_collectionItemTplId; }

private:
    GUIBuffData m_data;
    int m_collectionItemTplId = 0;
};

class InjuryCheckBox : public GUIFrame {
public:
    /// The row event id the dialog receives.
    static constexpr int kRowEventId = -186;

    /// dialog: the healer dialog when the healer may treat the injury, else null.
    InjuryCheckBox(Injury injury, int index, GUIHealerDialog* dialog, int width);
    ~InjuryCheckBox() override;

    /// Selects or deselects the row: the check mark and the row's background.
    void setChecked(bool on);
    bool isChecked() const;
    /// The time label follows the time left until the injury has run out.
    void update(float dt) override;

    const Injury& getInjury() const { return m_injury; }
    const std::shared_ptr<GUIHealerCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUIFrame>& getInner() const { return m_inner; }
    const std::shared_ptr<GUISprite>& getBox() const { return m_box; }
    const std::shared_ptr<GUISprite>& getCheckMark() const { return m_checkMark; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    /// The tileset prefix of the row's background.
    const std::string& getBackgroundPrefix() const { return m_backgroundPrefix; }

private:
    Injury m_injury;
    std::shared_ptr<GUIHealerCell> m_cell;
    std::shared_ptr<GUIFrame> m_inner;
    std::shared_ptr<GUISprite> m_box;
    std::shared_ptr<GUISprite> m_checkMark;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::string m_backgroundPrefix;
};
