#pragma once
// The dragon tab of the character panels. With a dragon: option buttons over a page switcher
// with the doll ("Экипировка") and the stats ("Характеристики"), on the player's own panel also
// training, talents, "Снять все" and "Комплекты". Without one: the dragon choice on the own
// panel, "У игрока нет дракона" elsewhere. Carries the dragon tasks' hints. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"
#include "user/GoalVO.h"

class GUIDragonCreateFrame;
class GUIDragonInfoPage;
class GUIDragonInfoStatsPage;
class GUIDragonTalentsPage;
class GUIDragonUpgradePage;
class GUILabel;
class GUIOptionButtons;
class GUIOptionItem;
class GUIPageSwitcher;
class GUIUserInfoInterface;

class GUIDragonPage : public GUIPropertyPage {
public:
    GUIDragonPage(GUIUserInfoInterface* host, bool module, bool compare);
    ~GUIDragonPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Own side: the player has a dragon. Another player's: its public "dragon" record's
    /// "botTplId" is absent or non-zero.
    bool hasDragon() const;
    void showInfoPage(bool stats);
    void showEquipment() { showInfoPage(false); }
    /// A data event while the dragon tab is current.
    void refresh(int eventId);
    void setTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();
    /// The take-everything-off question (or the refusal during a fight).
    void askUndress();
    /// The question's answer: the main screen takes off everything the dragon wears.
    static constexpr int kUndressDragonId = -220;

    const std::shared_ptr<GUIDragonInfoPage>& getEquipmentPage() const { return m_equipmentPage; }
    const std::shared_ptr<GUIDragonInfoStatsPage>& getStatsPage() const { return m_statsPage; }
    const std::shared_ptr<GUIDragonUpgradePage>& getUpgradePage() const { return m_upgradePage; }
    const std::shared_ptr<GUIDragonTalentsPage>& getTalentsPage() const { return m_talentsPage; }
    const std::shared_ptr<GUIPageSwitcher>& getSwitcher() const { return m_switcher; }
    const std::shared_ptr<GUIOptionButtons>& getOptions() const { return m_options; }
    const std::shared_ptr<GUIDragonCreateFrame>& getCreateFrame() const { return m_createFrame; }
    const std::shared_ptr<GUILabel>& getNoDragonLabel() const { return m_noDragonLabel; }
    const std::shared_ptr<GUIOptionItem>& getEquipmentOption() const { return m_equipmentOption; }
    const std::shared_ptr<GUIOptionItem>& getStatsOption() const { return m_statsOption; }
    const std::shared_ptr<GUIOptionItem>& getTrainingOption() const { return m_trainingOption; }
    const std::shared_ptr<GUIOptionItem>& getTalentsOption() const { return m_talentsOption; }
    const std::shared_ptr<GUIOptionItem>& getUndressOption() const { return m_undressOption; }
    const std::shared_ptr<GUIOptionItem>& getPresetsOption() const { return m_presetsOption; }
    const TargetObjectVO& getTaskTarget() const { return m_target; }

private:
    bool ownPage() const { return !m_module && !m_compare; }
    void build();
    void dropChoice();

    std::shared_ptr<GUIDragonInfoPage> m_equipmentPage;
    std::shared_ptr<GUIDragonInfoStatsPage> m_statsPage;
    std::shared_ptr<GUIDragonUpgradePage> m_upgradePage;
    std::shared_ptr<GUIDragonTalentsPage> m_talentsPage;
    std::shared_ptr<GUIPageSwitcher> m_switcher;
    std::shared_ptr<GUIOptionButtons> m_options;
    std::shared_ptr<GUIDragonCreateFrame> m_createFrame;
    std::shared_ptr<GUILabel> m_noDragonLabel;
    GUIUserInfoInterface* m_host;
    std::shared_ptr<GUIOptionItem> m_undressOption;
    std::shared_ptr<GUIOptionItem> m_presetsOption;
    std::shared_ptr<GUIOptionItem> m_equipmentOption;
    std::shared_ptr<GUIOptionItem> m_statsOption;
    std::shared_ptr<GUIOptionItem> m_trainingOption;
    std::shared_ptr<GUIOptionItem> m_talentsOption;
    bool m_module;
    bool m_compare;
    TargetObjectVO m_target;
};
