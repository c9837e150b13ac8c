#pragma once
// The gathering professions page of the professions window: the reputation browser over the
// gathering professions (the active one, then the others), the active profession's ranks with
// their details, another profession's change panel; the header follows the shown profession.
// The list exists while the window is open; closing keeps the selection for the next update.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/reputations/ReputationFrame.h"

struct Prof;

namespace Gui {
namespace Professions {
namespace Farm {

class Frame;

class Page : public GUIPropertyPage, public PageBase {
public:
    Page(WindowBase* window, std::vector<const Prof*> profs, int width, int height);
    ~Page() override;
    void onPageShown() override;
    void onPageHidden() override;

    using GUIPropertyPage::update;
    void refresh() override;
    void update() override;
    void invalidate() override { m_dirty = true; }
    void onWindowClosed() override;
    void onWindowOpened() override {}

    /// The list frame, made on first use.
    const std::shared_ptr<Frame>& getFrame();
    const std::shared_ptr<Frame>& getFrameIfBuilt() const { return m_frame; }
    void updateHeader();
    /// The page's refresh: the saved selection restored, else the list rebuilt.
    void rebuildNow();
    /// The frame's item filter: the template's upper-cased title holds the search text.
    bool matchesSearch(int itemTplId) const;

    const std::vector<const Prof*>& getProfs() const { return m_profs; }
    /// The profession of the reputation (the later one for a shared reputation), or null.
    const Prof* profOfReputation(int reputationId) const;
    bool isDirty() const { return m_dirty; }
    bool isShown() const { return m_shown; }

private:
    WindowBase* m_window;
    std::vector<const Prof*> m_profs;
    int m_width;
    int m_height;
    std::unordered_map<int, const Prof*> m_profsByReputation;
    bool m_shown = false;
    bool m_dirty = true;
    std::shared_ptr<Frame> m_frame;
    std::optional<Gui::Reputations::Frame::Selection> m_savedSelection;
};

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
