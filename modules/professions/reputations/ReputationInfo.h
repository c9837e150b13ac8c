#pragma once
// The reputation details panel: the header (icon and title), the description, the extra box
// (collection buttons), the selected rank's status, bar and description, and the rewards as
// item cells grouped under their titles; the hint while nothing is shown.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "world/ItemGrouping.h"
#include "modules/professions/reputations/ReputationInfoBase.h"
#include "modules/professions/reputations/ReputationItemPackerBase.h"

class GUICustomRichTextView;
class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUIProgressBar;
namespace Template {
struct CollectionType;
}

namespace Gui {
namespace Reputations {

class Info : public InfoBase {
public:
    using Description = std::function<std::string(const Reputation&)>;
    using ExtraFrames = std::function<std::vector<std::shared_ptr<GUIFrame>>(int reputationId)>;
    using RankItems = std::function<IntRange(const ReputationRank&)>;
    /// The reputations' panel: their descriptions, collection buttons and rank rewards.
    Info(int width, int height, bool showHeader);
    /// A panel of a page's own: the packer may be set later by a subclass (before init).
    Info(int width, int height, bool showHeader, std::string hintText, Description description,
         ExtraFrames extraFrames, RankItems rankItems, std::shared_ptr<ItemPackerBase> packer);
    ~Info() override;
    void init() override;

    const void* getItemData() const override;
    int getGroupId() const override { return m_rankId; }
    void setItem(const ReputationRange& range, int rankId, bool flag, int titleButtonsWidth) override;
    int getScrollPosition() const override;
    void setScrollPosition(int position) override;
    /// The icon's image set (326): the header title is fitted again.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Adds the title and the ids' cells (rows wrapped at the list's item width); false when no
    /// id is left after dropping 0 and the filtered ones.
    bool addItemCells(const std::string& title, const IntRange& ids);

    /// "Ваша текущая репутация: {sys value/threshold (title), #RRGGBB}" ("/threshold" only for a
    /// threshold other than 0).
    static std::string formatStatusText(int value, int threshold, const std::string& title,
                                        const cocos2d::ccColor3B& colour);

    const ReputationRange& getRange() const { return m_range; }
    const std::shared_ptr<GUIFrame>& getHintFrame() const { return m_hintFrame; }
    const std::shared_ptr<GUIListPanel>& getListPanel() const { return m_listPanel; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUILabel>& getHeaderTitle() const { return m_headerTitle; }
    const std::shared_ptr<GUIFrame>& getRankBlock() const { return m_rankBlock; }
    const std::shared_ptr<GUICustomRichTextView>& getStatusText() const { return m_statusText; }
    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_progressBar; }
    const std::shared_ptr<GUIFrame>& getExtraBox() const { return m_extraBox; }
    const std::shared_ptr<GUICustomRichTextView>& getDescriptionText() const { return m_descriptionText; }

protected:
    void setPacker(std::shared_ptr<ItemPackerBase> packer) { m_packer = std::move(packer); }

private:
    void build();
    std::shared_ptr<GUIFrame> createHeader();
    void fitHeaderTitle();
    std::shared_ptr<GUIFrame> createDescription();
    std::shared_ptr<GUIFrame> createExtraBox();
    std::shared_ptr<GUIFrame> createRankBlock();
    void updateHeader();
    void updateRankInfo();
    void addRewards(int rankId);
    void addReachedRewards();
    std::vector<std::shared_ptr<GUIFrame>> getCollectionButtons(int reputationId) const;

    bool m_showHeader;
    std::string m_hintText;
    Description m_description;
    ExtraFrames m_extraFrames;
    RankItems m_rankItems;
    std::shared_ptr<ItemPackerBase> m_packer;
    int m_rankId = 0;
    int m_flag = 0;
    int m_titleButtonsWidth = 0;
    std::shared_ptr<GUIFrame> m_hintFrame;
    std::shared_ptr<GUIListPanel> m_listPanel;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUILazySprite> m_headerImage;
    std::shared_ptr<GUILabel> m_headerTitle;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_descriptionBlock;
    std::shared_ptr<GUICustomRichTextView> m_descriptionText;
    std::shared_ptr<GUIFrame> m_rankBlock;
    std::shared_ptr<GUICustomRichTextView> m_statusText;
    std::shared_ptr<GUIProgressBar> m_progressBar;
    std::shared_ptr<GUICustomRichTextView> m_rankDescription;
    std::shared_ptr<GUIFrame> m_extraBox;
    ReputationRange m_range;
    std::unordered_map<int, std::vector<const Template::CollectionType*>> m_collectionTypesByReputation;
    int m_width;
    int m_height;
    bool m_reputationsPanel = false;
};

/// A reputation's "description".
std::string descriptionOf(const Reputation& reputation);
/// The item templates of a rank's "items".
IntRange rankItemIds(const ReputationRank& rank);
/// The light-green button opening the collections window on the collection type.
std::shared_ptr<GUIFrame> createCollectionButton(const std::string& title, int collectionTypeId);

}  // namespace Reputations
}  // namespace Gui
