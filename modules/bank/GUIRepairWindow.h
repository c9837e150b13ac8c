#pragma once
// The repair window ("repairWindow"): one damaged item of the bag or one ship of the dock, with
// its picture, kind and title, its durability, how durability is lost, the repair cost (and a
// ship's full repair time) and a warning when the repair is not needed yet. "Ремонт" sends the
// repair; an item taken off can go back on (into its slot, or onto a mount). Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/ItemRecords.h"

class GUICustomRichTextView;
class GUIDurabilityWidget;
class GUIFrame;
class GUILabel;
class GUISeparator;
class GUISimpleCell;

class GUIRepairWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIRepairWindow();
    ~GUIRepairWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Repair of a bag item; with dressFlag 1 the repaired item goes back into its slot.
    void setup(const ItemData& item, int dressFlag);
    /// Repair of the dock's ship of that id.
    void setupFor(const std::string& shipId);

    /// Item mode: the template's "repairCost"; ship mode: the missing points times the
    /// template's "repairPrice"; 0 without template or ship.
    int getRepairCost() const;
    void refresh();
    void updateCostText();
    void repair();
    void reset();
    void centerOnScreen();

    const ItemData& getItem() const { return m_item; }
    int getDressFlag() const { return m_dressFlag; }
    const std::string& getShipId() const { return m_shipId; }
    const std::shared_ptr<GUISimpleCell>& getCell() const { return m_cell; }
    const std::shared_ptr<GUILabel>& getTypeLabel() const { return m_typeLabel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUIDurabilityWidget>& getDurability() const { return m_durability; }
    const std::shared_ptr<GUILabel>& getDescription() const { return m_description; }
    const std::shared_ptr<GUICustomRichTextView>& getCostView() const { return m_costView; }
    const std::shared_ptr<GUICustomRichTextView>& getWarningView() const { return m_warningView; }
    const std::shared_ptr<GUIWidget>& getRepairButton() const { return m_repairButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    /// Separators 1 to 5 (index 0 is separator 1, next to the warning).
    const std::shared_ptr<GUISeparator>& getSeparator(int index) const { return m_separators[index]; }

private:
    void listen(bool shipMode);
    void showWarning(int durability);

    ItemData m_item;
    int m_dressFlag = 0;
    std::string m_shipId;
    bool m_listening = false;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUISimpleCell> m_cell;
    std::shared_ptr<GUILabel> m_typeLabel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIDurabilityWidget> m_durability;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUICustomRichTextView> m_costView;
    std::shared_ptr<GUICustomRichTextView> m_warningView;
    std::shared_ptr<GUIWidget> m_repairButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUISeparator> m_separators[5];
};
