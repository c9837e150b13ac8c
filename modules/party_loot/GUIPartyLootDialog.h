#pragma once
// The party loot dialog "partyLootDialog" ("Группа"): a property sheet with the loot page (the
// party's undistributed items) and the drop-mode page (three options: "Случайное", "Определяет
// лидер", "Голосование"). The main screen makes it with its windows and forwards the party's
// events to it whether it is open or not; the chat panel opens it by its module name. Only the
// party leader's click on another mode sends "changePartyDropMode"; the checks follow the party
// record (construction, party read or reset, mode changed), never a click. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/GUIWindow2.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/party_loot/LootPage.h"

class GUICheckBox;
class GUILabel;
class GUIPropertySheet;

/// One drop-mode option: a check box that takes no input, the title and the description, both
/// "green" while checked and "standart" otherwise. A click goes to the frame's target.
class GUIOptionFrame : public GUIFrame {
public:
    GUIOptionFrame(const std::string& title, const std::string& description, const cocos2d::CCPoint& size,
                   bool checked);
    ~GUIOptionFrame() override;

    void setChecked(bool checked);
    bool isChecked() const;

    const std::shared_ptr<GUICheckBox>& getCheckBox() const { return m_checkBox; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getDescriptionLabel() const { return m_descriptionLabel; }

private:
    std::shared_ptr<GUICheckBox> m_checkBox;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_descriptionLabel;
};

/// The drop-mode page: option i stands for mode i + 1 and sends i as its event id.
class LootOptionPage : public GUIPropertyPage {
public:
    LootOptionPage(const std::string& icon, const std::string& caption, const cocos2d::CCPoint& size);
    ~LootOptionPage() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;

    /// Checks the option of the index and unchecks the others (all for an index outside 0-2).
    void selectMode(int index);

    void setSheet(const std::shared_ptr<GUIPropertySheet>& sheet) { m_sheet = sheet; }
    const std::map<int, std::shared_ptr<GUIOptionFrame>>& getOptions() const { return m_options; }
    const std::string& getCaption() const { return m_caption; }

private:
    std::weak_ptr<GUIPropertySheet> m_sheet;
    std::map<int, std::shared_ptr<GUIOptionFrame>> m_options;
    std::string m_caption;
};

class GUIPartyLootDialog : public GUIWindow2 {
public:
    GUIPartyLootDialog();
    ~GUIPartyLootDialog() override;

    /// Rebuilds the loot page, then checks the party's drop mode.
    void refresh();
    /// Checks the party's drop mode.
    void onDropModeChanged();
    void onOpen() override;

    const std::shared_ptr<LootPage>& getLootPage() const { return m_lootPage; }
    const std::shared_ptr<LootOptionPage>& getOptionPage() const { return m_optionPage; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<LootPage> m_lootPage;
    std::shared_ptr<LootOptionPage> m_optionPage;
};
