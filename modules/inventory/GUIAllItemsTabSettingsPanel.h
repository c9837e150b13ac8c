#pragma once
// The settings of the bag's all-items tab: which item types, which qualities and which level
// range it shows. A fly-out panel opened by the bag's gear; "Сохранить" keeps the choice in the
// user model (stored on the server as "bagClient") and posts 352, "Отменить" and any other way of
// closing drop unsaved changes. Only types of which the player owns an item (not worn) are
// offered; a type met for the first time is shown. Main thread only.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gui/CheckBox.h"
#include "gui/widgets/GUIFlyPanel.h"
#include "modules/store/GUIQualityFilters.h"

class GUIFilterLevel;
class GUIListPanel;

namespace Gui {
/// "static/data/gui/icons/gear_normal.png".
const std::string& getGearIconPath();
}  // namespace Gui

/// The quality chooser of the panel: remembers the selection to return to on cancel.
class GUIBagQualityFiltersFrame : public GUIQualityFiltersFrame {
public:
    explicit GUIBagQualityFiltersFrame(GUIWidget* owner);
    ~GUIBagQualityFiltersFrame() override;

    void saveSelection() { m_savedQualities = copyQualities(); }
    void restoreSelection() { setQualities(m_savedQualities); }
    void setSelection(const std::list<int>& qualities) { setQualities(qualities); }
    const std::list<int>& getSavedQualities() const { return m_savedQualities; }

private:
    std::list<int> m_savedQualities;
};

class GUIAllItemsTabSettingsPanel : public GUIFlyPanel {
public:
    /// The quality button's click id.
    static constexpr int kQualityButtonId = -189;

    GUIAllItemsTabSettingsPanel();
    ~GUIAllItemsTabSettingsPanel() override;

    /// Reloads from the user model and the bag first.
    const std::list<int>& getShownTypes();
    const std::list<int>& getQualities();
    int getMinLevel() const { return m_minLevel; }
    int getMaxLevel() const { return m_maxLevel; }

    /// Copies the stored choice, then offers exactly the types now owned.
    void loadFromUser();
    void rebuildTypeList();
    void collectShownTypes();
    /// "Сохранить" with save, "Отменить" without.
    void applyAndClose(bool save);

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::list<int>& getKnownTypes() const { return m_knownTypes; }
    const std::shared_ptr<GUIQualityFiltersButton>& getQualityButton() const { return m_qualityButton; }
    const std::shared_ptr<GUIBagQualityFiltersFrame>& getQualityPopup() const { return m_qualityPopup; }
    const std::shared_ptr<GUIListPanel>& getTypeList() const { return m_typeList; }
    const std::shared_ptr<GUIFilterLevel>& getLevelFilter() const { return m_levelFilter; }
    const std::shared_ptr<GUIWidget>& getSaveButton() const { return m_saveButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    /// The type boxes in list order and the rows holding them.
    const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& getTypeBoxes() const { return m_typeBoxes; }
    const std::vector<std::shared_ptr<GUIFrame>>& getTypeRows() const { return m_typeRows; }

    /// Orders two item type ids by their "order"; a missing type compares as equal.
    static bool compareTypeOrder(int a, int b);

private:
    void showQualities(const std::list<int>& qualities);

    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIQualityFiltersButton> m_qualityButton;
    std::shared_ptr<GUIBagQualityFiltersFrame> m_qualityPopup;
    std::shared_ptr<GUIListPanel> m_typeList;
    std::shared_ptr<GUIFilterLevel> m_levelFilter;
    std::list<int> m_shownTypes;
    std::list<int> m_qualities;
    std::list<int> m_knownTypes;
    int m_minLevel = 0;
    int m_maxLevel = 0;
    bool m_saved = false;

    std::shared_ptr<GUIWidget> m_saveButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIFrame> m_typeColumn;
    std::vector<std::shared_ptr<Gui::Default::CheckBox>> m_typeBoxes;
    std::vector<std::shared_ptr<GUIFrame>> m_typeRows;
};
