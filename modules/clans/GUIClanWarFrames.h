#pragma once
// The clan war categories of the diplomacy page: the war state (readiness for war, or the
// declared or running war with both clans, the score bar and a countdown) and the war history
// table, whose enemy clans and result buttons open the game site's pages.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "protocol/events/PayloadRecords.h"

class GUIClanChatData;
class GUILabel;
class GUITable;
class GUIWarInfoFrame;
class GUIWarProgressBar;

/// Opens the war's result page ("eventResultURI" with the war id) in the browser.
void openClanWarResult(const std::string& clanWarId);

/// "Клановые войны": the rules and the readiness button, or the war's info frame.
class GUIStateOfWarFrame : public GUIFrame {
public:
    explicit GUIStateOfWarFrame(int width);
    ~GUIStateOfWarFrame() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void build();

    const std::shared_ptr<GUIWarInfoFrame>& getWarInfo() const { return m_warInfo; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUILabel>& getDescription() const { return m_description; }
    const std::shared_ptr<GUIWidget>& getWarButton() const { return m_warButton; }

private:
    std::shared_ptr<GUIWarInfoFrame> m_warInfo;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_description;
    std::shared_ptr<GUIWidget> m_warButton;
};

/// A declared or running war: the two clans, the score bar (running only) and the countdown to
/// the start or the end.
class GUIWarInfoFrame : public GUIFrame {
public:
    explicit GUIWarInfoFrame(int width);
    ~GUIWarInfoFrame() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void build();
    void refreshScores();

    const std::shared_ptr<GUIFrame>& getClansRow() const { return m_clansRow; }
    const std::shared_ptr<GUIClanChatData>& getOwnClan() const { return m_ownClan; }
    const std::shared_ptr<GUIClanChatData>& getEnemyClan() const { return m_enemyClan; }
    const std::shared_ptr<GUILabel>& getVersusLabel() const { return m_versus; }
    const std::shared_ptr<GUIWarProgressBar>& getScoreBar() const { return m_scoreBar; }
    const std::shared_ptr<GUILabel>& getCountdownCaption() const { return m_countdownCaption; }
    const std::shared_ptr<GUILabel>& getCountdown() const { return m_countdown; }
    /// How many times the countdown label was written.
    long getCountdownWrites() const { return m_countdownWrites; }

private:
    std::shared_ptr<GUIFrame> m_clansRow;
    std::shared_ptr<GUIFrame> m_countdownRow;
    std::shared_ptr<GUIClanChatData> m_ownClan;
    std::shared_ptr<GUIClanChatData> m_enemyClan;
    std::shared_ptr<GUILabel> m_versus;
    std::shared_ptr<GUIWarProgressBar> m_scoreBar;
    std::shared_ptr<GUILabel> m_countdownCaption;
    std::shared_ptr<GUILabel> m_countdown;
    std::string m_shownRemaining;
    int m_target = 0;
    long m_countdownWrites = 0;
};

/// "История клановых войн": the clan's past wars, the latest finished first.
class GUIBattleHistoryFrame : public GUIFrame {
public:
    explicit GUIBattleHistoryFrame(int width);
    ~GUIBattleHistoryFrame() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Replaces the rows by the records of the id-keyed map.
    void fill(const AmfLongMap<History>& history);
    std::vector<std::shared_ptr<GUIWidget>> buildRow(const History& record, int index);

    const std::vector<History>& getRecords() const { return m_records; }
    const std::shared_ptr<GUITable>& getTable() const { return m_table; }

private:
    std::vector<History> m_records;
    std::shared_ptr<GUITable> m_table;
};
