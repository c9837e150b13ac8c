#pragma once
// The "Ездовые животные" tab of the character panels: the strip of owned mounts (best quality
// first) under the mount's paper doll, on the own page the summon panel with the mount's saddle
// from the bag, and the statistics that replace them (skills and description). Without mounts a
// text and a button to the mounts help page. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "records/MountRecords.h"

class GUIItemCell;
class GUILabel;
class GUILazySprite;
class GUIMountInfo;
class GUIMountPage;
class GUISprite;
class GUIUserInfoInterface;

/// Skill name -> [template value], [template value, template value + items' sum] or [items' sum].
using MountSkills = std::map<std::string, std::vector<double>>;

/// The mount's skills plus, on the own page, those of the bag items equipped on that mount.
MountSkills collectMountSkills(const MountTpl& tpl, bool module);
/// Strict order for the strip: mounts with a template by quality, highest first; a mount
/// without a template after every mount with one.
bool compareMountsByQuality(int a, int b);
/// The owned mount ids in map order, stable-sorted by compareMountsByQuality.
std::vector<int> sortMountsByQuality(const std::map<int, int>& mounts);

/// One mount of the strip; its tag is the mount template id.
class GUIMountListItem : public GUIFrame {
public:
    GUIMountListItem(int mountId, bool module);
    ~GUIMountListItem() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSelected(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUISprite>& getTick() const { return m_tick; }
    bool isSelectionShown() const;

private:
    void updateTick();
    void updateTint();

    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUISprite> m_tick;
    std::shared_ptr<cocos2d::CCNode> m_selectionFrame;
    bool m_module;
    bool m_pressed = false;
    bool m_hovered = false;
};

/// The horizontal strip of owned mounts.
class GUIMountListPanel : public GUIFrame {
public:
    GUIMountListPanel(int width, bool module, bool compare);

    void fill(const std::map<int, int>& mounts, int selectedId, GUIMountPage* page);
    void highlight(int mountId, bool fromClick);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    bool isCompare() const { return m_compare; }

private:
    std::shared_ptr<GUIListPanel> m_list;
    bool m_module;
    bool m_compare;
};

/// "Оседлать": the cell of the item that saddles the current mount, from the player's bag.
class GUISummonPanel : public GUIFrame {
public:
    GUISummonPanel();
    void setMount(const MountTpl& tpl);

    const std::shared_ptr<GUIItemCell>& getCell() const { return m_cell; }
    const MountTpl& getMount() const { return m_mount; }

private:
    std::shared_ptr<GUIItemCell> m_cell;
    MountTpl m_mount;
};

/// The mount's skills table followed by its description.
class GUIMountStats : public GUIListPanel {
public:
    GUIMountStats(int width, int height, bool module);
    ~GUIMountStats() override;

    void setMount(const MountTpl& tpl);
    void rebuild();
    void startListening();
    void stopListening();
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const MountTpl& getMount() const { return m_mount; }

private:
    MountTpl m_mount;
    bool m_module;
    bool m_listening = false;
};

class GUIMountPage : public GUIPropertyPage {
public:
    /// The strip items' UI id.
    static constexpr int kStripItemId = -113;
    /// The room left under the paper doll for the strip.
    static constexpr float kStripHeight = 148.f;

    GUIMountPage(GUIUserInfoInterface* host, bool module, bool compare);
    ~GUIMountPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Builds the empty state or the mounts state for the owned mounts.
    void rebuild();
    /// Makes the mount current and pushes it to the strip, the doll, the summon panel and the
    /// statistics; an id not owned (or without a template) leaves no mount current.
    void selectMount(int mountId, bool fromClick);
    /// Switches between the doll (with strip and summon panel) and the statistics.
    void setShowStats(bool show);
    bool isShowingStats() const { return m_showStats; }
    /// The current mount id; 0 when none.
    int getSelectedMountId() const { return m_currentMountId; }
    /// The saddled mount, else the best owned one; 0 without mounts.
    int pickDefaultMount() const;
    /// The owned mounts of the page's player.
    const std::map<int, int>& ownedMounts() const;

    const MountTpl& getCurrentMount() const { return m_current; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUIWidget>& getHelpButton() const { return m_helpButton; }
    const std::shared_ptr<GUIMountInfo>& getPaperDoll() const { return m_paperDoll; }
    const std::shared_ptr<GUIMountListPanel>& getStrip() const { return m_strip; }
    const std::shared_ptr<GUISummonPanel>& getSummonPanel() const { return m_summonPanel; }
    const std::shared_ptr<GUIMountStats>& getStats() const { return m_stats; }

private:
    void setCurrentMount(int mountId);
    void postMountSelected() const;
    void postPageShown() const;
    void release(std::shared_ptr<GUIWidget> widget);

    GUIUserInfoInterface* m_host;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUIMountInfo> m_paperDoll;
    MountTpl m_current;
    std::shared_ptr<GUIMountListPanel> m_strip;
    std::shared_ptr<GUISummonPanel> m_summonPanel;
    std::shared_ptr<GUIMountStats> m_stats;
    std::shared_ptr<GUIWidget> m_helpButton;
    bool m_showStats = false;
    bool m_module;
    bool m_compare;
    int m_currentMountId = 0;
    bool m_listening = false;
};
