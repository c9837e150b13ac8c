#pragma once
// The collections window ("collections"): one tab per collection type sorted by "order", each a
// page of the type's collections; the header names the type and carries its reputation and the
// title buttons "К репутации" and "Подробнее"; the player's money sits in the title band. It
// keeps a collection to bring into view and a level range per type while open, and refreshes its
// pages when the player's items, level, attributes or settings change. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

class GUIFlyPanel;
class GUIMoneyLabel;
class GUIPropertySheet;

namespace Modules {
namespace Collections {

class Page;

struct LevelRange {
    int min = 1;
    int max = 1;
};

namespace Detail {

/// What the pages ask of their window.
class WindowBase {
public:
    virtual ~WindowBase() = default;
    virtual void showTypeHeader(int typeId, int repId, const std::string& title, const std::string& url) = 0;
    virtual const std::optional<int>& getTargetCollection() const = 0;
    /// The stored range of the type; without one 1 to the player's level.
    virtual LevelRange getLevelRange(int typeId) const = 0;
    virtual void setLevelRange(int typeId, LevelRange range) = 0;
};

}  // namespace Detail

class Window : public MainScreen::RecordableWindow<GUIWindow2>, public Detail::WindowBase {
public:
    /// The argument is not used.
    explicit Window(bool unused = false);
    ~Window() override;

    /// Opens on the tab and page of the collection; an unknown id changes nothing.
    void openOnCollection(int collectionId, bool flag = false);
    /// Selects the type's tab (rebuilt at the next opening when closed).
    void selectGroup(int typeId);
    /// Brings the "collectItem" target's collection into view.
    void showQuestTarget(const TargetObjectVO& target);
    /// Forgets the target collection.
    void clearQuestTargets();

    // ---- Detail::WindowBase ----
    void showTypeHeader(int typeId, int repId, const std::string& title, const std::string& url) override;
    const std::optional<int>& getTargetCollection() const override { return m_targetCollection; }
    LevelRange getLevelRange(int typeId) const override;
    void setLevelRange(int typeId, LevelRange range) override { m_levelRanges[typeId] = range; }

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;

    // ---- the filter popup of the header's gear ----
    /// Opens the type's filter popup under the gear, or closes an open one.
    void toggleFilterPopup(int typeId, const std::weak_ptr<GUIWidget>& gear);
    void closeFilterPopup();
    /// Stores the popup's choices of the type (not when the lower level is above the upper).
    void saveFilterSettings(int typeId);
    /// Removes the type's stored choices and level range.
    void resetFilterSettings(int typeId);
    void toggleQualityFrame();
    const std::shared_ptr<GUIFlyPanel>& getFilterPanelIfBuilt() const { return m_filterPanel; }
    struct FilterWidgets;
    const std::shared_ptr<FilterWidgets>& getFilterWidgets() const { return m_filter; }

    void setPagesDirty(bool dirty);
    void applyPending();
    void refreshCurrentPage();
    void refreshCurrentHeader();

    const std::shared_ptr<GUIPropertySheet>& getSheetIfBuilt() const { return m_sheet; }
    std::shared_ptr<Page> getCurrentCollectionsPage() const;
    std::shared_ptr<Page> findPage(int typeId);
    bool getFlag() const { return false; }

private:
    std::shared_ptr<GUIPropertySheet> getPropertySheet();
    const std::vector<std::shared_ptr<Page>>& getPages(int width, int height);
    /// Pages made before a table was stored again point into freed records: they are dropped, and
    /// made anew at once while the window is open.
    void forgetStalePages();
    std::shared_ptr<GUIMoneyLabel> getMoneyLabel();
    std::shared_ptr<GUIFlyPanel> getFilterPanel();
    void loadFilterSettings(int typeId);
    void postFilterRefresh();
    /// The window as the main-thread tasks hold it: they may outlive it.
    std::weak_ptr<Window> weakWindow();
    /// Takes the sheet, the money label and the filter out; a page of a table stored again is not
    /// told it is hidden (its records are gone).
    void teardown(bool pagesCurrent = true);
    void showCollection(int collectionId, bool flag);

    bool m_pending = true;
    bool m_dirty = false;
    bool m_applying = false;
    std::optional<int> m_targetCollection;
    std::optional<std::vector<std::shared_ptr<Page>>> m_pages;
    /// WorldTables::storeCount when the pages were made: their types and collections live as long
    /// as the count stays.
    unsigned long m_pagesReadAt = 0;
    std::optional<int> m_lastTypeId;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    std::shared_ptr<GUIFlyPanel> m_filterPanel;
    std::shared_ptr<FilterWidgets> m_filter;
    std::unordered_map<int, LevelRange> m_levelRanges;
    int m_reputationButton = -1;
    int m_moreButton = -1;
};

}  // namespace Collections
}  // namespace Modules
