#pragma once
// The gathering professions' list: "Активная добывающая профессия" and "Другие добывающие
// профессии" (or "Список добывающих профессий" without an active one); the active one opens into
// its ranks, another one shows its change panel.

#include "modules/professions/reputations/ReputationFrame.h"

namespace Gui {
namespace Professions {
namespace Farm {

class Page;

class Frame : public Gui::Reputations::Frame {
public:
    Frame(Page* page, std::vector<const Reputation*> reputations, int width, int height);
    void rebuildList() override;
    void onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> group) override;
    std::vector<ReputationGroupPack> makeGroups() const;
    int getActiveProfId() const { return m_activeProfId; }

private:
    int m_activeProfId;
};

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
