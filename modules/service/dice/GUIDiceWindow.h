#pragma once
// The dice table's window ("diceWindow"): the dice scene of its controller, the turn panel ("Ваш
// ход" over the roll button), the players with their scores, the prize fund, the time left and
// the loss notice. It has no close button: the controller opens and closes it. Every "diceInfo"
// reaches it through the main screen. Its opening and closing go to the window call recorder. Main
// thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class DiceController;
class DiceInfo;
class GUICustomRichTextView;
class GUILabel;

class GUIDiceWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    static constexpr const char* kName = "diceWindow";

    GUIDiceWindow();
    ~GUIDiceWindow() override;

    void init() override;
    void onOpen() override;
    void onClose() override;

    /// Shows the round state of a "diceInfo" (the controller merges it).
    void showDiceInfo(const std::shared_ptr<DiceInfo>& info);
    /// The countdown's tick: "До конца игры: <time left>".
    void setTimeText(int seconds);
    /// A panel of the window's style: the dark nine-slice, a vertical centred layout, outside the
    /// parent's layout.
    static std::shared_ptr<GUIFrame> makePanel();
    /// The light-red button that asks the server for a roll.
    static std::shared_ptr<GUIFrame> makeRollButton(const std::string& caption);

    const std::shared_ptr<DiceController>& getController() const { return m_controller; }
    const std::shared_ptr<GUIFrame>& getTurnPanel() const { return m_turnPanel; }
    const std::shared_ptr<GUIFrame>& getPlayersPanel() const { return m_playersPanel; }
    const std::shared_ptr<GUIFrame>& getFundPanel() const { return m_fundPanel; }
    const std::shared_ptr<GUILabel>& getCountdownLabel() const { return m_countdownLabel; }
    const std::shared_ptr<GUILabel>& getLossLabel() const { return m_lossLabel; }
    const std::shared_ptr<GUICustomRichTextView>& getFundView() const { return m_fundView; }
    const std::shared_ptr<GUIFrame>& getRollButton() const { return m_rollButton; }

    /// The last record handed over, and how many were.
    const std::shared_ptr<DiceInfo>& getLastInfo() const { return m_lastInfo; }
    int getUpdates() const { return m_updates; }

private:
    std::shared_ptr<DiceController> m_controller;
    std::shared_ptr<GUIFrame> m_turnPanel;
    std::shared_ptr<GUIFrame> m_playersPanel;
    std::shared_ptr<GUIFrame> m_fundPanel;
    std::shared_ptr<GUILabel> m_countdownLabel;
    std::shared_ptr<GUILabel> m_lossLabel;
    std::shared_ptr<GUICustomRichTextView> m_fundView;
    std::shared_ptr<GUIFrame> m_rollButton;
    std::shared_ptr<DiceInfo> m_lastInfo;
    int m_updates = 0;
};
