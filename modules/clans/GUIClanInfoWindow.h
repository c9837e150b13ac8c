#pragma once
// The clan window (module "clans"): a property sheet of icon tabs. A player without a clan sees
// the clan list and the registration; a clan member the list and the six clan pages
// (applications, information, members, diplomacy, roles, ledger). The set follows the user
// model's clan events.

#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class GUIClanChestPage;
class GUIClanExactionsPage;
class GUIClanListPage;
class GUIClanRegistrationPage;
class GUIClanRolesSetupPage;
class GUIDiplomacyPage;
class GUIInfoPage;
class GUIMembersPage;
class GUIPropertySheet;

class GUIClanInfoWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIClanInfoWindow();
    ~GUIClanInfoWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUIClanListPage>& getListPage() const { return m_listPage; }
    const std::shared_ptr<GUIClanRegistrationPage>& getRegistrationPage() const { return m_registrationPage; }
    const std::shared_ptr<GUIClanExactionsPage>& getExactionsPage() const { return m_exactionsPage; }
    const std::vector<std::shared_ptr<GUIWidget>>& getClanPages() const { return m_clanPages; }
    const std::shared_ptr<GUIMembersPage>& getMembersPage() const { return m_membersPage; }
    const std::shared_ptr<GUIClanRolesSetupPage>& getRolesPage() const { return m_rolesPage; }
    const std::shared_ptr<GUIDiplomacyPage>& getDiplomacyPage() const { return m_diplomacyPage; }
    const std::shared_ptr<GUIClanChestPage>& getChestPage() const { return m_chestPage; }
    float getPageWidth() const { return m_pageWidth; }
    float getPageHeight() const { return m_pageHeight; }

private:
    void addClanPages();
    void removeClanPages();

    float m_pageWidth = 0.f;
    float m_pageHeight = 0.f;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUIClanRegistrationPage> m_registrationPage;
    std::shared_ptr<GUIClanListPage> m_listPage;
    std::shared_ptr<GUIInfoPage> m_infoPage;
    std::shared_ptr<GUIMembersPage> m_membersPage;
    std::shared_ptr<GUIDiplomacyPage> m_diplomacyPage;
    std::shared_ptr<GUIClanRolesSetupPage> m_rolesPage;
    std::shared_ptr<GUIClanChestPage> m_chestPage;
    std::shared_ptr<GUIClanExactionsPage> m_exactionsPage;
    std::vector<std::shared_ptr<GUIWidget>> m_clanPages;
};
