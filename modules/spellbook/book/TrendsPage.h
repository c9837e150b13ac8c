#pragma once
// The spell book's overview of the schools of the player's class (or of his nephilim): one row
// per school with its name and rank, the mastery gained with its bar, and at least five slots
// holding the cell of each started chain and a locked picture otherwise. A click on a row selects
// the school's own page. Without learned spells, or without a school of his class, a message
// takes the rows' place. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"

struct DmgType;
struct Spell;
class GUICustomRichTextView;
class GUIListPanel;

namespace Gui {
namespace Book {
namespace Detail {
class WindowBase;
}
namespace Trends {

/// "static/data/gui/tilesets/general/frames/panel_dark_yellow_": the rows' frame.
const std::string& getRowFrameTilesetPrefix();
/// Open the "info_magic" and "info_class" help pages of the game site.
void openMagicInfo();
void openClassInfo();

/// One school row.
class PageItem : public GUIFrame {
public:
    PageItem(const DmgType* school, int width, int height, bool nephilim);
    ~PageItem() override;

    const std::shared_ptr<GUIFrame>& getSpellSlots() const { return m_spellSlots; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }

private:
    std::shared_ptr<GUIFrame> createHeader(const DmgType& school, const cocos2d::ccColor3B& colour, int rank,
                                           int progress, int span, int percent);
    std::shared_ptr<GUIFrame> createSpellSlots(const DmgType& school, int rank, const cocos2d::ccColor3B& colour);
    void addSpellSlot(int width, const Spell* learned, const Spell* next, int rank, const cocos2d::ccColor3B& colour);
    void addLockedSlot(int width);

    std::shared_ptr<GUIFrame> m_spellSlots;
    std::shared_ptr<GUIFrame> m_header;
    bool m_nephilim;
};

/// The clickable row: a click selects the school's page in the window.
using ClickablePageItem = Gui::Button::ActionAdapter::Widget<PageItem>;

class Page : public GUIPropertyPage {
public:
    Page(Detail::WindowBase* window, bool nephilim);
    ~Page() override;

    /// Builds the page anew.
    void onPageShown() override;

    bool isNephilim() const { return m_nephilim; }
    /// The visible schools whose "trends" share a bit with the player's trend (the nephilim's
    /// when it has one), by "code".
    std::vector<const DmgType*> collectSchools() const;

    const std::shared_ptr<GUICustomRichTextView>& getMessageView() const { return m_messageView; }
    const std::shared_ptr<GUIListPanel>& getSchoolList() const { return m_schoolList; }
    const std::shared_ptr<GUIFrame>& getBody() const { return m_body; }
    const std::shared_ptr<GUIFrame>& getInfoLinks() const { return m_infoLinks; }
    /// The rows as added (from the highest "code").
    const std::vector<std::shared_ptr<ClickablePageItem>>& getRows() const { return m_rows; }
    const std::string& getMessage() const { return m_message; }

private:
    void build();
    std::shared_ptr<GUIFrame> createBody();
    std::shared_ptr<GUICustomRichTextView> createMessageView(int width);
    std::shared_ptr<GUIListPanel> createSchoolList();
    std::shared_ptr<GUIFrame> createInfoLinks();
    void setMessage(const std::string& text);

    Detail::WindowBase* m_host;
    bool m_nephilim;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUICustomRichTextView> m_messageView;
    std::shared_ptr<GUIListPanel> m_schoolList;
    std::shared_ptr<GUIFrame> m_infoLinks;
    std::vector<std::shared_ptr<ClickablePageItem>> m_rows;
    std::string m_message;
};

}  // namespace Trends
}  // namespace Book
}  // namespace Gui
