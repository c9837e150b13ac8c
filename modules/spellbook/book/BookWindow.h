#pragma once
// The spell book ("book"): a property sheet with the overview of the player's class schools, the
// nephilim overview while the player has a nephilim, and one page per visible school of his
// class; the player's money in the title band and the title button "Подробнее" that opens the
// help page of the page on show. Bus events of the player's data mark the book dirty; it rebuilds
// once at the next frame. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "modules/main_screen/RecordableWindow.h"
#include "user/GoalVO.h"

struct DmgType;
class GUIMoneyLabel;
class GUIPropertySheet;

namespace Gui {
namespace Book {

namespace Trend {
class Page;
}

namespace Detail {

/// What the pages of the book ask of their window.
class WindowBase {
public:
    virtual ~WindowBase() = default;
    /// Fills the sheet's header strip with the title (in the colour, "standart" without one) and
    /// points "Подробнее" at the address (an empty address opens nothing).
    virtual void setPageTitle(const std::string& title, const std::string& address,
                              const std::optional<cocos2d::ccColor3B>& colour = std::nullopt) = 0;
    /// Selects the page of the school (by record identity); null when the school has none.
    virtual std::shared_ptr<Trend::Page> selectSchoolPage(const DmgType* school) = 0;
    virtual bool hasTargetSpells() const = 0;
};

/// The school's "attr" is set and it is not hidden from the book.
bool isVisibleSchool(const DmgType& school);
/// The school's "trends" share a bit with the trend value.
bool servesTrend(const DmgType& school, int trend);
/// The player has learned spells and a visible school serves his class.
bool hasClassSchool();

}  // namespace Detail

class Window : public MainScreen::RecordableWindow<GUIWindow2>, public Detail::WindowBase {
public:
    /// The argument is not used.
    explicit Window(bool unused = false);
    ~Window() override;

    // ---- Detail::WindowBase ----
    void setPageTitle(const std::string& title, const std::string& address,
                      const std::optional<cocos2d::ccColor3B>& colour = std::nullopt) override;
    std::shared_ptr<Trend::Page> selectSchoolPage(const DmgType* school) override;
    bool hasTargetSpells() const override { return !m_targetSpellIds.empty(); }

    // ---- overrides ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onOpen() override;
    void onClose() override;

    /// Points at the spells of a "learnSpell" target: the first school page holding one becomes
    /// current, each page highlights its own. The same list again does nothing.
    void showQuestTarget(const TargetObjectVO& target);
    /// Forgets the target spells and clears every highlight.
    void clearQuestTargets();

    const std::shared_ptr<GUIPropertySheet>& getSheetIfBuilt() const { return m_sheet; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabelIfBuilt() const { return m_moneyLabel; }
    const std::vector<std::shared_ptr<Trend::Page>>& getSchoolPages() const { return m_schoolPages; }
    const std::vector<int>& getTargetSpellIds() const { return m_targetSpellIds; }
    int getMoreButtonIndex() const { return m_moreButtonIndex; }
    bool isDirty() const { return m_dirty; }
    /// How many sheets the book has built since it was made.
    int getSheetsBuilt() const { return m_sheetsBuilt; }
    /// The bus events that mark the book dirty.
    static const std::vector<int>& watchedEvents();

private:
    std::shared_ptr<GUIPropertySheet> getSheet();
    std::shared_ptr<GUIMoneyLabel> getMoneyLabel();
    void teardown();
    void rebuild(bool select);
    void applyTargetSpells(bool select);
    static void openHelpAddress(const std::string& address);

    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    /// The "code" of the school shown when the sheet was taken down.
    std::optional<int> m_reselectSchoolCode;
    /// WorldTables::storeCount when the sheet was made: its pages point into the tables.
    unsigned long m_sheetReadAt = 0;
    std::vector<std::shared_ptr<Trend::Page>> m_schoolPages;
    std::vector<int> m_targetSpellIds;
    int m_moreButtonIndex = -1;
    bool m_dirty = false;
    int m_sheetsBuilt = 0;
};

}  // namespace Book
}  // namespace Gui
