#pragma once
// The hero tab of the character panels: option buttons over a page switcher with the paper doll
// ("Экипировка") and the statistics ("Характеристики"); on the player's own panel outside a
// comparison also "Снять все" and "Комплекты". Built on its first show. Main thread only.

#include <memory>

#include "modules/character/StatsViews.h"

class GUIHeroStats;
class GUIHeroView;
class GUIOptionButtons;
class GUIOptionItem;
class GUIPageSwitcher;
class GUIUserInfoInterface;

/// The paper-doll sub-page; in compare mode it posts 373 when shown.
class GUIUserInfoPage : public GUICharacterInfoPage {
public:
    GUIUserInfoPage(bool module, bool compare, int width, int height);
    void onPageShown() override;
    std::shared_ptr<GUIHeroView> getHeroView() const;

private:
    bool m_module;
    bool m_compare;
};

/// The statistics sub-page; it leaves the presets on the own panel and posts 373 in compare mode.
class GUIUserInfoStatsPage : public GUICharacterInfoStatsPage {
public:
    GUIUserInfoStatsPage(bool module, bool compare);
    void onPageShown() override;

private:
    bool m_module;
    bool m_compare;
};

class GUIUserPage : public GUIPropertyPage {
public:
    GUIUserPage(GUIUserInfoInterface* host, bool module, bool compare);
    ~GUIUserPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void showEquipment();
    void selectSubPage(bool stats);
    void refreshData(int eventId, EventDispatcher* sender, const EventParams& params);

    const std::shared_ptr<GUIUserInfoPage>& getEquipmentPage() const { return m_equipmentPage; }
    const std::shared_ptr<GUIUserInfoStatsPage>& getStatsPage() const { return m_statsPage; }
    const std::shared_ptr<GUIPageSwitcher>& getSwitcher() const { return m_switcher; }
    const std::shared_ptr<GUIOptionButtons>& getOptions() const { return m_options; }
    const std::shared_ptr<GUIOptionItem>& getEquipmentOption() const { return m_equipmentOption; }
    const std::shared_ptr<GUIOptionItem>& getStatsOption() const { return m_statsOption; }
    const std::shared_ptr<GUIOptionItem>& getUndressOption() const { return m_undressOption; }
    const std::shared_ptr<GUIOptionItem>& getPresetsOption() const { return m_presetsOption; }

    /// The take-everything-off question (or the refusal during a fight).
    void askUndress();
    /// The question's answer: the main screen takes off everything the character wears.
    static constexpr int kUndressHeroId = -203;

private:
    bool ownPanel() const { return !m_module && !m_compare; }

    std::shared_ptr<GUIUserInfoPage> m_equipmentPage;
    std::shared_ptr<GUIUserInfoStatsPage> m_statsPage;
    std::shared_ptr<GUIPageSwitcher> m_switcher;
    std::shared_ptr<GUIOptionButtons> m_options;
    std::shared_ptr<GUIOptionItem> m_equipmentOption;
    std::shared_ptr<GUIOptionItem> m_statsOption;
    std::shared_ptr<GUIOptionItem> m_undressOption;
    std::shared_ptr<GUIOptionItem> m_presetsOption;
    GUIUserInfoInterface* m_host;
    bool m_module;
    bool m_compare;
};
