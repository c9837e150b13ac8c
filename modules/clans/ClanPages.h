#pragma once
// The clan window's simpler pages: the ledger page of a clan member (the diplomacy page
// and the applications, members, ranks, information and registration pages have files of
// their own). Each page keeps its sheet, fills the sheet's caption bar with its caption when
// shown and sets the clan window's help topic.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "gui/CheckBox.h"
#include "modules/clans/ClanChestProvider.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIAuctionButton;
class GUIClanInfoWindow;
class GUILabel;
class GUIPropertySheet;
class GUIRichTextEdit;
class GUISimpleGear;
class GUISpriteButton;
class GUIVirtualizedListPanel;

/// A clan page: the caption it shows in the sheet's caption bar and the help topic it sets.
class GUIClanPage : public GUIPropertyPage {
public:
    GUIClanPage(const std::string& icon, const std::string& title, float width, float height,
                const std::shared_ptr<GUIPropertySheet>& sheet, std::string caption, std::string helpTopic);
    ~GUIClanPage() override;

    void onPageShown() override;

    const std::string& getCaptionText() const { return m_caption; }
    const std::string& getHelpTopic() const { return m_helpTopic; }

protected:
    std::weak_ptr<GUIPropertySheet> m_sheet;

private:
    std::string m_caption;
    std::string m_helpTopic;
};

/// The ledger tab ("Бухгалтерия"): the clan's history of treasury, chest, farm and seaport
/// operations, asked for with "Обновить" (bus 180 brings it), narrowed by player, by a date
/// range and by nine operation kinds. Shown only with the clan permission "chest_log".
class GUIClanChestPage : public GUIClanPage {
public:
    static constexpr int kKindCount = 9;
    using Clock = std::function<boost::gregorian::date()>;

    GUIClanChestPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                     const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIClanChestPage() override;

    /// 180 loads the ledger; 184, 196 and 197 check the access again.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The spinner countdown, one slice of rows, the re-filter asked by the kind popup's close.
    void update(float dt) override;
    /// Clicks of the gear, the two date buttons and the name field.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// "Фильтровать": rebuilds the rows under the controls' filter (nothing while the hint shows).
    void applyFilter();
    /// "Сбросить": empties the controls and shows every record (nothing while the hint shows).
    void resetFilter();
    /// Shows the ledger or the no-permission text by "chest_log", dropping a loaded ledger.
    void checkAccess();

    /// The local date the pickers start from (boost's local day unless replaced; tests replace
    /// it). An empty function restores the default.
    static void setClock(Clock clock);
    static boost::gregorian::date today();

    const std::shared_ptr<GUILabel>& getHintLabel() const { return m_hintLabel; }
    const std::shared_ptr<GUILabel>& getNoPermissionLabel() const { return m_noPermissionLabel; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIRichTextEdit>& getNameField() const { return m_nameField; }
    const std::shared_ptr<GUIAuctionButton>& getFromButton() const { return m_fromButton; }
    const std::shared_ptr<GUIAuctionButton>& getToButton() const { return m_toButton; }
    const std::array<std::shared_ptr<Gui::Default::CheckBox>, kKindCount>& getKindBoxes() const { return m_kindBoxes; }
    const std::shared_ptr<GUIFrame>& getGearFrame() const { return m_gearFrame; }
    const std::shared_ptr<GUISpriteButton>& getGearButton() const { return m_gearButton; }
    const std::shared_ptr<GUIFrame>& getKindFilterFrame() const { return m_kindFilterFrame; }
    const std::shared_ptr<ClanChestProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUISimpleGear>& getSpinner() const { return m_spinner; }
    const std::shared_ptr<GUILabel>& getRetentionLabel() const { return m_retentionLabel; }
    const std::shared_ptr<GUIWidget>& getFilterButton() const { return m_filterButton; }
    const std::shared_ptr<GUIWidget>& getResetButton() const { return m_resetButton; }
    const std::shared_ptr<GUIWidget>& getRefreshButton() const { return m_refreshButton; }
    const std::shared_ptr<GUIWidget>& getShowAllButton() const { return m_showAllButton; }
    const std::set<std::string>& getNames() const { return m_names; }
    const boost::gregorian::date& getFromDay() const { return m_fromDay; }
    const boost::gregorian::date& getToDay() const { return m_toDay; }
    bool isBusy() const { return m_busy; }
    int getVisibleRowCount() const { return m_visibleRowCount; }

private:
    void onLedger(const EventParams& params);
    /// The busy state: the spinner up and the list hidden for at least the next two updates.
    void startBuild();
    /// The filter of the controls: the name field, the date buttons unless they show the
    /// placeholder, the checked kinds.
    ClanChestProvider::Filter readFilter() const;
    void pickDate(bool from);

    std::shared_ptr<GUILabel> m_hintLabel;
    std::shared_ptr<GUILabel> m_noPermissionLabel;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIRichTextEdit> m_nameField;
    std::shared_ptr<GUIAuctionButton> m_fromButton;
    std::shared_ptr<GUIAuctionButton> m_toButton;
    std::array<std::shared_ptr<Gui::Default::CheckBox>, kKindCount> m_kindBoxes;
    std::shared_ptr<GUIFrame> m_gearFrame;
    std::shared_ptr<GUISpriteButton> m_gearButton;
    std::shared_ptr<GUIFrame> m_kindFilterFrame;
    std::shared_ptr<ClanChestProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<GUIFrame> m_listHolder;
    std::shared_ptr<GUISimpleGear> m_spinner;
    std::shared_ptr<GUILabel> m_retentionLabel;
    std::shared_ptr<GUIWidget> m_filterButton;
    std::shared_ptr<GUIWidget> m_resetButton;
    std::shared_ptr<GUIWidget> m_refreshButton;
    std::shared_ptr<GUIWidget> m_showAllButton;
    bool m_refilterRequested = false;
    int m_spinnerCountdown = 0;
    bool m_busy = false;
    int m_visibleRowCount = 0;
    boost::gregorian::date m_fromDay;
    boost::gregorian::date m_toDay;
    std::set<std::string> m_names;
};
