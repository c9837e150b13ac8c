#pragma once
// The player's own character panel, the left side of the character window (and one half of the
// comparison window in compare mode): a property sheet with the hero, dragon and mount tabs and,
// outside compare mode, the dragonform and gifts tabs. Its caption bar carries the header line
// naming what the current page shows, the "Сумка" switch (bus 346 {"switch": "bag"}), the dragon
// rename button, the mount stats toggle and the gifts filter. Main thread only.

#include <memory>
#include <string>

#include "modules/character/GUIUserInfoInterface.h"
#include "records/UserRecords.h"
#include "user/GoalVO.h"

class GUICharacterInfoPage;
class GUIChatUser;
class GUIDragonPage;
class GUIDragonformPage;
class GUIGiftsPage;
class GUIMountPage;
class GUIPropertyPage;
class GUIPropertySheet;
class GUIRichTextEdit;
class GUISpriteButton;
class GUIUserPage;

class GUIUserInfo : public GUIUserInfoInterface {
public:
    /// compare: the panel stands in one half of the comparison window.
    GUIUserInfo(int width, int height, bool compare);
    ~GUIUserInfo() override;

    void setPageKind(int kind, bool fromPage, bool showStats) override;
    void refreshHeader();
    void updateMountHeader();
    void updateStatsButton();
    /// The mount selected on the mount page; 0 without one.
    int getSelectedMountId() const;
    /// The mount page selects the mount (not from a click).
    void selectMount(int mountId);
    void showTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();
    void setGiftsFilter(const std::string& text);

    // Names kept for their callers.
    int getShownMountTplId() const { return m_shownMountTplId ? m_shownMountTplId : getSelectedMountId(); }
    void setShownMountTplId(int mountTplId) { m_shownMountTplId = mountTplId; }
    void showQuestTarget(const TargetObjectVO& target);
    void clearQuestTargets();
    /// The kind asked last or reported last (the current page kind).
    void setTab(int tab) { setPageKind(tab, false, false); }
    int getTab() const { return m_kind; }
    /// The mount id handed to the mount page last (-1 before).
    int getSelectedMount() const { return m_lastSelectedMount; }

    void onOpen() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPageKind() const { return m_kind; }
    bool isCompare() const { return m_compare; }
    const BaseUser& getHeaderRecord() const { return m_header; }
    const std::shared_ptr<GUIChatUser>& getHeaderLine() const { return m_headerLine; }
    const std::shared_ptr<GUISpriteButton>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUIFrame>& getStatsToggle() const { return m_statsToggle; }
    const std::shared_ptr<GUIRichTextEdit>& getFilterField() const { return m_filterField; }
    const std::shared_ptr<GUIWidget>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<GUIDragonPage>& getDragonPage() const { return m_dragonPage; }
    const std::shared_ptr<GUIDragonformPage>& getDragonformPage() const { return m_dragonformPage; }
    const std::shared_ptr<GUIMountPage>& getMountPage() const { return m_mountPage; }
    const std::shared_ptr<GUIUserPage>& getHeroPage() const { return m_heroPage; }
    const std::shared_ptr<GUIGiftsPage>& getGiftsPage() const { return m_giftsPage; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUISpriteButton>& getHelpButton() const { return m_helpButton; }
    const std::shared_ptr<GUIWidget>& getBagButton() const { return m_bagButton; }
    const std::string& getGiftsFilter() const { return m_giftsFilter; }
    /// The hero page's paper-doll sub-page (made on the page's first show).
    std::shared_ptr<GUICharacterInfoPage> getPage() const;
    /// The hero page's "Комплекты" option (made on the page's first show).
    std::shared_ptr<GUIWidget> getPresetsButton() const;
    /// The "urls" key of a page kind's help page; empty for other kinds.
    static std::string urlKeyOf(int kind);

private:
    std::shared_ptr<GUIPropertyPage> pageOf(int kind) const;
    void redrawHeader();

    int m_kind = UserInfoPageKind::kHero;
    BaseUser m_header;
    std::shared_ptr<GUIChatUser> m_headerLine;
    std::shared_ptr<GUISpriteButton> m_renameButton;
    std::shared_ptr<GUIFrame> m_statsToggle;
    std::shared_ptr<GUIRichTextEdit> m_filterField;
    std::shared_ptr<GUIWidget> m_resetButton;
    std::shared_ptr<GUIDragonPage> m_dragonPage;
    std::shared_ptr<GUIDragonformPage> m_dragonformPage;
    std::shared_ptr<GUIMountPage> m_mountPage;
    std::shared_ptr<GUIUserPage> m_heroPage;
    std::shared_ptr<GUIGiftsPage> m_giftsPage;
    std::shared_ptr<GUIPropertyPage> m_achievementsPage;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUISpriteButton> m_helpButton;
    std::string m_giftsFilter;
    std::string m_headerFont;
    bool m_compare;

    std::shared_ptr<GUIWidget> m_bagButton;
    int m_shownMountTplId = 0;
    int m_lastSelectedMount = -1;
};
