#pragma once
// The staff's punishment form: a template from the static table, or with "superGuard" a
// punishment composed of type, reason, currency and buy-out; "setPunishment" for the nick.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gui/CheckBox.h"
#include "modules/moderation/ModerationForm.h"

class GUIMoney;

class GUIPrisonPage : public GUIModerationForm {
public:
    GUIPrisonPage();
    ~GUIPrisonPage() override;

    void selectType(int code);
    void selectMoneyType(int code);
    void selectTemplate(int templateId);
    /// The reason field becomes editable and empty; the send carries no template.
    void useOwnReason();
    /// The three refusals in order, then the send or, without a buy-out, the confirmation.
    void validateAndSend();
    void sendPunishment();
    /// The larger of the money widget's real amount (hundredths) and game amount; 0 without it.
    int getBuyoutAmount() const;

    int getType() const { return m_type; }
    int getTemplateId() const { return m_templateId; }
    int getMoneyType() const { return m_moneyType; }
    const std::shared_ptr<GUIMoney>& getBuyoutMoney() const { return m_buyoutMoney; }
    using Box = std::pair<int, std::shared_ptr<Gui::Default::CheckBox>>;
    const std::list<Box>& getTypeBoxes() const { return m_typeBoxes; }
    const std::list<Box>& getMoneyTypeBoxes() const { return m_moneyTypeBoxes; }
    /// The list's buttons top to bottom with the template id each stands for (−1: own reason).
    const std::vector<std::pair<int, std::shared_ptr<GUIWidget>>>& getListButtons() const { return m_listButtons; }

protected:
    void buildChooser(const std::shared_ptr<GUIFrame>& leftColumn, const std::shared_ptr<GUIListPanel>& list) override;
    void onSend() override;
    void clearOwnContent() override;

private:
    void refreshBoxes(std::list<Box>& boxes, int chosen);
    static bool hasSuperGuard();

    std::shared_ptr<GUIMoney> m_buyoutMoney;
    int m_type = 0;
    int m_templateId = 0;
    int m_moneyType = 0;
    std::list<Box> m_typeBoxes;
    std::list<Box> m_moneyTypeBoxes;
    std::vector<std::pair<int, std::shared_ptr<GUIWidget>>> m_listButtons;
    bool m_refreshing = false;
};
