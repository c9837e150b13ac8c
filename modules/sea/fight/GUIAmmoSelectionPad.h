#pragma once
// The shells of the ammunition panel: a row of cells (one per "seaFightAmmo" record), the
// captain's recommendation above them, the price and description of the selected shell below;
// the selection is announced on the bus (347). With bag shells the cells show the bag's counts.

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUISimpleCell;
struct SeaFightAmmoItem;

class GUIAmmoSelectionPad : public GUIFrame {
public:
    /// chooseType: the captain picks a type (no recommendation header or marker); bagAmmo: the
    /// shells are bag items (counts, prices); part: the ship part the panel was opened for.
    GUIAmmoSelectionPad(int width, bool chooseType, const std::vector<const SeaFightAmmoItem*>& list,
                        bool bagAmmo, int part);
    ~GUIAmmoSelectionPad() override;

    /// Selects the cell, shows its price and description and posts 347.
    void selectCell(const std::shared_ptr<GUISimpleCell>& cell);
    /// The bag's count of each shell and the dimming of the shells the bag lacks.
    void refreshCounts();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUICustomRichTextView>& getHeaderView() const { return m_headerView; }
    const std::shared_ptr<GUIFrame>& getCells() const { return m_cells; }
    const std::shared_ptr<GUICustomRichTextView>& getDescriptionView() const { return m_descriptionView; }
    /// The cell of that record, empty when none.
    std::shared_ptr<GUISimpleCell> findCell(int ammoId) const;
    /// The tag of the selected cell, -1 when none.
    int getSelectedAmmo() const { return m_selectedAmmo; }
    bool isChooseType() const { return m_chooseType; }
    bool isBagAmmo() const { return m_bagAmmo; }
    int getPart() const { return m_part; }

private:
    void stopListening();

    std::shared_ptr<GUICustomRichTextView> m_headerView;
    std::shared_ptr<GUIFrame> m_cells;
    std::shared_ptr<GUICustomRichTextView> m_descriptionView;
    bool m_chooseType = false;
    bool m_bagAmmo = false;
    int m_part = 0;
    int m_selectedAmmo = -1;
};
