#pragma once
// The staff's gag form: a reason and a duration from the static tables, "setGag" for the nick.

#include <memory>
#include <string>

#include "modules/moderation/ModerationForm.h"

class GUILabel;

class GUIGagPage : public GUIModerationForm {
public:
    GUIGagPage();
    ~GUIGagPage() override;

    /// A period of "gagPeriods": its length and the duration label.
    void selectPeriod(int periodId);
    /// A reason of "gagReasons": its text in the reason field, and its period when that exists.
    void selectReason(int reasonId);
    /// "setGag" when nick, reason and a chosen reason are there, else "Введите данные".
    void sendGag();

    int getPeriod() const { return m_period; }
    int getReasonId() const { return m_reasonId; }
    const std::shared_ptr<GUILabel>& getDurationLabel() const { return m_durationLabel; }
    /// The chooser's buttons, top to bottom: periods (left column) and reasons (list), with the
    /// record id each stands for.
    const std::vector<std::pair<int, std::shared_ptr<GUIWidget>>>& getPeriodButtons() const { return m_periodButtons; }
    const std::vector<std::pair<int, std::shared_ptr<GUIWidget>>>& getReasonButtons() const { return m_reasonButtons; }

protected:
    void buildOwnRows() override;
    void buildChooser(const std::shared_ptr<GUIFrame>& leftColumn, const std::shared_ptr<GUIListPanel>& list) override;
    void onSend() override;
    void clearOwnContent() override;

private:
    std::shared_ptr<GUILabel> m_durationLabel;
    int m_period = 0;
    int m_reasonId = 0;
    std::vector<std::pair<int, std::shared_ptr<GUIWidget>>> m_periodButtons;
    std::vector<std::pair<int, std::shared_ptr<GUIWidget>>> m_reasonButtons;
};
