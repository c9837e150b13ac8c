#pragma once
// The page of one magic school in the spell book. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

struct DmgType;

namespace Gui {
namespace Book {
namespace Detail {
class WindowBase;
}
namespace Trend {

class Page : public GUIPropertyPage {
public:
    /// The tab shows the school's "bigIcon".
    Page(const DmgType* school, Detail::WindowBase* window);
    ~Page() override;

    /// Titles the window with the school's name, its rank numeral and colour.
    void onPageShown() override;

    const DmgType* getDmgType() const { return m_dmgType; }
    /// The spell the page points at (0: none).
    void setHighlightedSpell(int spellId);
    int getHighlightedSpell() const { return m_highlightedSpellId; }

private:
    const DmgType* m_dmgType;
    Detail::WindowBase* m_window;
    int m_highlightedSpellId = 0;
};

}  // namespace Trend
}  // namespace Book
}  // namespace Gui
