#pragma once
// Another player's character, from the public profile fetched last: GUIUserInfoModule is the
// module twin of the player's own panel (hero, dragon and mount pages under icon-only tabs, the
// header line and the mount stats button), used by the extended user info window and, in compare
// mode, by the comparison window; GUIUserAddModule is the extended window's right half (general
// information, medals and achievements, gifts) under a caption label the shown page fills. Main
// thread only.

#include <memory>
#include <string>

#include "modules/character/GUIUserInfoInterface.h"
#include "records/UserRecords.h"

class GUIChatUser;
class GUIDragonPage;
class GUIGiftsPage;
class GUILabel;
class GUIMountPage;
class GUIPropertySheet;
class GUIUserAddPage;
class GUIUserCollectionsPage;
class GUIUserPage;

class GUIUserInfoModule : public GUIUserInfoInterface {
public:
    GUIUserInfoModule(int width, int height, bool compare);
    ~GUIUserInfoModule() override;

    void setPageKind(int kind, bool fromPage, bool showStats) override;
    /// The hero page in its equipment view.
    void showHeroPage();
    void refreshHeader();
    void updateMountHeader();
    void updateStatsButton();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPageKind() const { return m_kind; }
    bool isCompare() const { return m_compare; }
    const BaseUser& getHeaderRecord() const { return m_header; }
    const std::shared_ptr<GUIChatUser>& getHeaderLine() const { return m_headerLine; }
    const std::shared_ptr<GUIFrame>& getStatsButton() const { return m_statsButton; }
    const std::shared_ptr<GUIUserPage>& getHeroPage() const { return m_heroPage; }
    const std::shared_ptr<GUIDragonPage>& getDragonPage() const { return m_dragonPage; }
    const std::shared_ptr<GUIMountPage>& getMountPage() const { return m_mountPage; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    /// The stats button's text ("Характеристики" or "Экипировка").
    const std::string& getStatsButtonText() const { return m_statsText; }

private:
    void redrawHeader();

    int m_kind = UserInfoPageKind::kHero;
    BaseUser m_header;
    std::shared_ptr<GUIChatUser> m_headerLine;
    std::shared_ptr<GUIFrame> m_statsButton;
    std::shared_ptr<GUIUserPage> m_heroPage;
    std::shared_ptr<GUIDragonPage> m_dragonPage;
    std::shared_ptr<GUIMountPage> m_mountPage;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    bool m_compare;
    std::string m_headerFont;
    std::string m_statsText;
};

class GUIUserAddModule : public GUIFrame {
public:
    GUIUserAddModule(int width, int height);

    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<GUIUserAddPage>& getInfoPage() const { return m_infoPage; }
    const std::shared_ptr<GUIUserCollectionsPage>& getCollectionsPage() const { return m_collectionsPage; }
    const std::shared_ptr<GUIGiftsPage>& getGiftsPage() const { return m_giftsPage; }

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIUserAddPage> m_infoPage;
    std::shared_ptr<GUIUserCollectionsPage> m_collectionsPage;
    std::shared_ptr<GUIGiftsPage> m_giftsPage;
};
