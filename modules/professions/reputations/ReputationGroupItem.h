#pragma once
// The group row of a reputation in the reputation list: icon, title, the caption
// "value/threshold (rank)" and a small bar; its title is wrapped again once the icon has loaded.

#include <memory>

#include "gui/GUIFrame.h"
#include "modules/professions/reputations/ReputationRange.h"

class GUILabel;
class GUILazySprite;
class GUIProgressBar;

namespace Gui {
namespace Reputations {
namespace List {

class GroupItem : public GUIFrame {
public:
    /// The range's reputation must exist.
    GroupItem(int width, int height, const ReputationRange& range);
    ~GroupItem() override;

    int getReputationId() const;
    /// The bar's colour and percent and the caption of the range's value and next threshold.
    static void updateProgress(GUIProgressBar& bar, GUILabel& caption, const ReputationRange& range);
    /// Wraps the title again to the title box's free width, "brown" while the row is selected.
    void updateTitle();
    /// The icon's image set (326): the title is wrapped again.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<GUILazySprite>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUIFrame>& getTitleBox() const { return m_titleBox; }
    const std::shared_ptr<GUIProgressBar>& getBar() const { return m_bar; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }

private:
    const Reputation* m_reputation;
    std::shared_ptr<GUILazySprite> m_icon;
    std::shared_ptr<GUIFrame> m_titleBox;
    std::shared_ptr<GUIFrame> m_row;
    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUILabel> m_caption;
};

}  // namespace List
}  // namespace Reputations
}  // namespace Gui
