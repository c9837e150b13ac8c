#pragma once
// The "Нефилим" tab of the player's character panel: option buttons over a page switcher with the
// dragonform's paper doll ("Экипировка") and statistics ("Характеристики"), and on the own panel
// "Снять все" and "Комплекты". Built on the first show that finds the dragonform available
// (the "dragonformSettings" "attr" attribute non-zero); until then "Нефилим недоступен".
// Main thread only.

#include <memory>

#include "modules/character/StatsViews.h"

class GUIDragonformStats;
class GUIDragonformView;
class GUILabel;
class GUIOptionButtons;
class GUIOptionItem;
class GUIPageSwitcher;
class GUIUserInfoInterface;

/// The dragonform's paper-doll sub-page.
class GUIDragonformInfoPage : public GUICharacterInfoPage {
public:
    GUIDragonformInfoPage(bool module, bool compare, int width, int height);
    std::shared_ptr<GUIDragonformView> getDragonformView() const;
    bool isModule() const { return m_module; }
    bool isCompare() const { return m_compare; }

private:
    bool m_module;
    bool m_compare;
};

/// The dragonform's statistics sub-page; it leaves the presets on the own panel.
class GUIDragonformInfoStatsPage : public GUICharacterInfoStatsPage {
public:
    GUIDragonformInfoStatsPage(bool module, bool compare);
    void onPageShown() override;
    bool isCompare() const { return m_compare; }

private:
    bool m_module;
    bool m_compare;
};

class GUIDragonformPage : public GUIPropertyPage {
public:
    GUIDragonformPage(GUIUserInfoInterface* host, bool module, bool compare);
    ~GUIDragonformPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void showEquipment();
    /// A data change forwarded by the host: the doll and the table are brought up to date.
    void refreshData(int eventId, EventDispatcher* sender, const EventParams& params);
    void clearTaskTarget();
    /// The take-everything-off question (or the refusal during a fight).
    void askUndress();
    /// The question's answer: the main screen takes off everything the dragonform wears.
    static constexpr int kUndressDragonformId = -219;
    /// The player's dragonform attribute, truncated; non-zero when the dragonform is available.
    static int availability();

    const std::shared_ptr<GUIDragonformInfoPage>& getEquipmentPage() const { return m_equipmentPage; }
    const std::shared_ptr<GUIDragonformInfoStatsPage>& getStatsPage() const { return m_statsPage; }
    const std::shared_ptr<GUIPageSwitcher>& getSwitcher() const { return m_switcher; }
    const std::shared_ptr<GUIOptionButtons>& getOptions() const { return m_options; }
    const std::shared_ptr<GUILabel>& getUnavailableLabel() const { return m_unavailable; }
    const std::shared_ptr<GUIOptionItem>& getEquipmentOption() const { return m_equipmentOption; }
    const std::shared_ptr<GUIOptionItem>& getStatsOption() const { return m_statsOption; }
    const std::shared_ptr<GUIOptionItem>& getUndressOption() const { return m_undressOption; }
    const std::shared_ptr<GUIOptionItem>& getPresetsOption() const { return m_presetsOption; }

private:
    bool ownPanel() const { return !m_module && !m_compare; }
    void showContent();
    void listen(bool on);

    std::shared_ptr<GUIDragonformInfoPage> m_equipmentPage;
    std::shared_ptr<GUIDragonformInfoStatsPage> m_statsPage;
    std::shared_ptr<GUIPageSwitcher> m_switcher;
    std::shared_ptr<GUIOptionButtons> m_options;
    GUIUserInfoInterface* m_host;
    std::shared_ptr<GUILabel> m_unavailable;
    std::shared_ptr<GUIOptionItem> m_equipmentOption;
    std::shared_ptr<GUIOptionItem> m_statsOption;
    std::shared_ptr<GUIOptionItem> m_undressOption;
    std::shared_ptr<GUIOptionItem> m_presetsOption;
    bool m_module;
    bool m_compare;
    bool m_listening = false;
};
