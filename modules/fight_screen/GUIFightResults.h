#pragma once
// The end-of-fight window "fightresults": the ribbon header of the outcome (or the line that the
// player left the fight), the awards and the losses in a scroll list, the damage and kills line,
// the statistics and close buttons. It dims the main screen behind it, opens after a delay, warns
// before carcasses are lost and, closing the fight the fight model still holds, ends the main
// screen's fight state. It keeps its window call-log lines. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"
#include "records/FightResultRecords.h"

class GUIFightAwards;
class GUINegativeAwards;
class GUICustomRichTextView;
class GUILabel;
class GUIListPanel;

class GUIFightResults : public MainScreen::RecordableFrame {
public:
    /// The "Закрыть" of the question about unbutchered corpses: the main screen closes the window.
    static constexpr int kCloseAlertTag = -159;

    GUIFightResults();
    ~GUIFightResults() override;
    static std::shared_ptr<GUIFightResults> create();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void visit() override;
    void update(float dt) override;
    bool canStartDragAt(const cocos2d::CCPoint& point) override;
    void setSize(int width, int height) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the record: at once for a delay of 0 or less, else after that many seconds of ticks.
    void showResult(const FightResultVO& result, double delay);
    /// The close action (close button, Escape): with carcasses left the warning comes instead.
    void onEscapeKey();
    /// Whether the losses list the item among those broken in this fight.
    bool showsItem(const std::string& itemId) const;

    const FightResultVO& getResult() const { return m_result; }
    float getOpenDelay() const { return m_openDelay; }
    const std::shared_ptr<GUIFrame>& getPanel() const { return m_panel; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUILabel>& getLeftLabel() const { return m_leftLabel; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFightAwards>& getAwards() const { return m_awards; }
    const std::shared_ptr<GUINegativeAwards>& getNegative() const { return m_negative; }
    const std::shared_ptr<GUICustomRichTextView>& getStatsText() const { return m_statsText; }
    const std::shared_ptr<GUIWidget>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUIWidget>& getStatsButton() const { return m_statsButton; }

private:
    void fill(const FightResultVO& result);
    void buildContent();
    void clearContent();
    void showOutcome();
    void buildHeader(const std::string& ribbon, const std::string& text, const std::string& image);
    void placeHeader();
    /// Sets the list's height to the panels' (at most 560); true when it changed. The outcome
    /// follows a forced update or a change.
    bool updateListHeight(bool force);
    void subscribe(bool on);

    std::shared_ptr<GUIFrame> m_panel;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_leftLabel;
    FightResultVO m_result;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_column;
    std::shared_ptr<GUIFightAwards> m_awards;
    std::shared_ptr<GUINegativeAwards> m_negative;
    std::shared_ptr<GUICustomRichTextView> m_statsText;
    std::shared_ptr<GUIWidget> m_closeButton;
    std::shared_ptr<GUIWidget> m_statsButton;
    float m_openDelay = 0.f;
    bool m_subscribed = false;
};
