#pragma once
// The clan window's applications tab ("Заявки претендентов"): the players who applied to the
// clan, each with "Принять в клан" and "Отклонить заявку", for a member allowed to accept; a
// notice for everyone else.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/ItemsProvider.h"
#include "modules/clans/ClanPages.h"
#include "records/UserRecords.h"

class GUIChatUser;
class GUILabel;
class GUISpriteButton;
class GUIVirtualizedListPanel;

/// The applications table: the header row, then one row per applicant.
class ClanExactionsProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    explicit ClanExactionsProvider(int width) : m_width(width) {}
    virtual ~ClanExactionsProvider() = default;

    int getCount() override { return static_cast<int>(m_applicants.size()) + 1; }
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    void clear() override { m_applicants.clear(); }
    void notify() { notifyChanged(1, {}); }

    void setApplicants(std::vector<BaseUser> applicants) { m_applicants = std::move(applicants); }
    const std::vector<BaseUser>& applicants() const { return m_applicants; }
    int getWidth() const { return m_width; }

    /// The applicant and action columns for a row width and the info icon's width.
    static std::vector<int> columnWidths(int width, int infoIconWidth);

private:
    int m_width;
    std::vector<BaseUser> m_applicants;
};

/// One applicant: the user line with the info icon, the accept and decline buttons.
class GUIClanExactionFrame : public GUIFrame {
public:
    GUIClanExactionFrame(const BaseUser& applicant, int width);
    ~GUIClanExactionFrame() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// At war: the alert, nothing sent; otherwise "acceptClanExaction".
    void accept();
    /// "declineClanExaction", at war too.
    void decline();

    const std::shared_ptr<GUIChatUser>& getUserLine() const { return m_userLine; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }
    const std::shared_ptr<GUIWidget>& getAcceptButton() const { return m_acceptButton; }
    const std::shared_ptr<GUIWidget>& getDeclineButton() const { return m_declineButton; }

private:
    std::string nick() const;

    std::shared_ptr<GUIChatUser> m_userLine;
    std::shared_ptr<GUISpriteButton> m_infoButton;
    std::shared_ptr<GUIWidget> m_acceptButton;
    std::shared_ptr<GUIWidget> m_declineButton;
};

class GUIClanExactionsPage : public GUIClanPage {
public:
    GUIClanExactionsPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                         GUIClanInfoWindow* window, const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIClanExactionsPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<ClanExactionsProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUILabel>& getEmptyNotice() const { return m_emptyNotice; }
    const std::shared_ptr<GUILabel>& getNoRightsNotice() const { return m_noRightsNotice; }
    int getRowBudget() const { return m_rowBudget; }

private:
    void showApplicants();
    void checkRights();

    GUIClanInfoWindow* m_window;
    std::shared_ptr<ClanExactionsProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILabel> m_emptyNotice;
    std::shared_ptr<GUILabel> m_noRightsNotice;
    int m_rowBudget = 0;
};
