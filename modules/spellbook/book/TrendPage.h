#pragma once
// The page of one magic school in the spell book: the school's title with its rank, the mastery
// with its bar, a notice when the player's class cannot use the school, and one row per spell
// chain: the rank the player has, then the reason the next rank cannot be learned yet or the
// resources it costs, the next rank's cell and "Изучить". Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"

struct DmgType;
struct Spell;
class GUIItemCell;
class GUIListPanel;

namespace Gui {
namespace Book {
namespace Detail {
class WindowBase;
}
namespace Trend {

/// One spell chain of the school page.
class PageItem : public GUIFrame {
public:
    PageItem(const Spell* learned, const Spell* next, const cocos2d::ccColor3B& colour, int pointsToNext,
             int schoolRank, int width, int height);
    ~PageItem() override;

    /// Shows the next rank's cell selected while the id is that rank's.
    void setHighlightedSpell(int spellId);

    const std::shared_ptr<GUIFrame>& getLearnButton() const { return m_learnButton; }
    const std::shared_ptr<GUIItemCell>& getNextCell() const { return m_nextCell; }
    /// The message shown in place of the resources (empty: none).
    const std::string& getMessage() const { return m_message; }
    /// The resource cells, in their order.
    const std::vector<std::shared_ptr<GUIItemCell>>& getResourceCells() const { return m_resourceCells; }
    /// The quantities the resources' buy buttons buy, in the cells' order.
    const std::vector<int>& getBuyCounts() const { return m_buyCounts; }

    std::string requirementsText(int level) const;

private:
    void build();
    void buildLearnPart();
    bool addResourceCells(const std::vector<std::pair<int, int>>& resources);
    void addLearnButton(bool enough);
    std::string schoolRequirementText() const;
    std::string levelRequirementText(int level) const;
    std::string formatSysName(const std::string& name, int rank) const;

    const Spell* m_learnedSpell;
    const Spell* m_nextSpell;
    cocos2d::ccColor3B m_colour;
    int m_pointsToNext;
    int m_schoolRank;
    int m_gap = 0;
    std::shared_ptr<GUIFrame> m_learnButton;
    std::shared_ptr<GUIFrame> m_nextColumn;
    std::shared_ptr<GUIItemCell> m_nextCell;
    std::shared_ptr<GUIFrame> m_lockedColumn;
    std::shared_ptr<GUIFrame> m_textColumn;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<GUIFrame> m_plusFrame;
    std::vector<std::shared_ptr<GUIItemCell>> m_resourceCells;
    std::vector<int> m_buyCounts;
    std::string m_message;
    int m_highlightedSpellId = 0;
};

class Page : public GUIPropertyPage {
public:
    /// The tab shows the school's "bigIcon".
    Page(const DmgType* school, Detail::WindowBase* window);
    ~Page() override;

    /// Builds the page: the title, the mastery header and bar, the class notice and the rows.
    void onPageShown() override;
    /// Drops the rows and the page's children.
    void onPageHidden() override;
    /// A click on the plus button asks to raise the school rank.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const DmgType* getDmgType() const { return m_dmgType; }
    /// The school's "code", kept apart from the record: the window asks it of a page whose table
    /// was stored again.
    int getDmgTypeCode() const { return m_dmgTypeCode; }
    /// The spell the page points at (0: none); every row follows.
    void setHighlightedSpell(int spellId);
    int getHighlightedSpell() const { return m_highlightedSpellId; }

    /// The rows as added (from the highest "order").
    const std::vector<std::shared_ptr<PageItem>>& getRows() const { return m_items; }
    /// The class notice's text (empty: no notice).
    const std::string& getClassNotice() const { return m_classNotice; }
    /// The button that buys the mastery to the next school rank; null when none is offered.
    const std::shared_ptr<GUIFrame>& getPlusButton() const { return m_plusButton; }
    int getItemsToBuy() const { return m_itemsToBuy; }

private:
    std::shared_ptr<GUIFrame> buildClassNotice(int width);
    std::shared_ptr<GUIFrame> buildSpellRows(int width, const cocos2d::ccColor3B& colour, int pointsToNext,
                                             int schoolRank);
    void addSeparator(GUIFrame& block, int width, int columnPadding);
    /// Makes the plus button when the school offers its mastery item and the rank by mastery is
    /// not above the rank the level allows.
    void makePlusButton(int progress, int span);
    void askToRaise();

    const DmgType* m_dmgType;
    int m_dmgTypeCode = 0;
    Detail::WindowBase* m_window;
    int m_highlightedSpellId = 0;
    std::vector<std::shared_ptr<PageItem>> m_items;
    std::string m_classNotice;
    std::shared_ptr<GUIFrame> m_plusButton;
    int m_itemsToBuy = 0;
    int m_nextSchoolRank = 0;
};

}  // namespace Trend
}  // namespace Book
}  // namespace Gui
