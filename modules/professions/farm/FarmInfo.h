/*
 * Lets one details object stand for two child panels: the overrides answer the base class's item,
 * group and scroll calls, while a flag tells which of the panels is up.
 */
#pragma once
// The gathering page's details: the active profession's reputation details, or another
// profession's change panel.

#include <memory>

#include "modules/professions/farm/ActiveProfessionInfo.h"
#include "modules/professions/reputations/ReputationInfoBase.h"

namespace Gui {
namespace Professions {
namespace Farm {

class Page;
// The forward declaration is enough for the shared pointer; code that calls into the panel needs
// its full header.
class OtherProfessionInfo;
class ActiveProfessionInfo;

class Info : public Gui::Reputations::InfoBase {
public:
    Info(Page* page, int width, int height);
    void init() override;

    const void* getItemData() const override;
    int getGroupId() const override;
    void setItem(const Gui::Reputations::ReputationRange& range, int rankId, bool flag,
                 int titleButtonsWidth) override;
    int getScrollPosition() const override;
    void setScrollPosition(int position) override;

    const std::shared_ptr<ActiveProfessionInfo>& getActive() const { return m_active; }
    const std::shared_ptr<OtherProfessionInfo>& getOther() const { return m_other; }
    bool isActiveShown() const { return m_activeShown; }

private:
    std::shared_ptr<ActiveProfessionInfo> m_active;
    std::shared_ptr<OtherProfessionInfo> m_other;
    // False until set, so a new object does not report the active panel as shown.
    bool m_activeShown = false;
};

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
