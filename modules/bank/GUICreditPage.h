#pragma once
// The bank's credit tab: taking credit up to the free part of the player's line and repaying the
// running credit, each decided by the server. Built when shown, emptied when hidden; follows the
// player's data (bus 103) while shown. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

class GUICustomRichTextView;
class GUIFrameButton;
class GUILabel;
class GUIListPanel;
class GUIMoney;

class GUICreditPage : public GUIPropertyPage {
public:
    static constexpr int kMinusId = -80;
    static constexpr int kPlusId = -81;

    explicit GUICreditPage(std::shared_ptr<GUILabel> captionLabel);
    ~GUICreditPage() override;

    void build();
    /// Shows the player's loan: which sections are open and their texts.
    void refresh();
    void clearContent();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<GUIFrame>& getTakeSection() const { return m_takeSection; }
    const std::shared_ptr<GUIFrame>& getCurrentSection() const { return m_currentSection; }
    const std::shared_ptr<GUICustomRichTextView>& getMaximumText() const { return m_maximumText; }
    const std::shared_ptr<GUICustomRichTextView>& getPeriodText() const { return m_periodText; }
    const std::shared_ptr<GUICustomRichTextView>& getToPayText() const { return m_toPayText; }
    const std::shared_ptr<GUICustomRichTextView>& getDueText() const { return m_dueText; }
    const std::shared_ptr<GUIMoney>& getAmount() const { return m_amount; }
    const std::shared_ptr<GUIFrameButton>& getTakeButton() const { return m_takeButton; }
    const std::shared_ptr<GUIFrameButton>& getRepayButton() const { return m_repayButton; }

private:
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIFrame> m_takeSection;
    std::shared_ptr<GUICustomRichTextView> m_maximumText;
    std::shared_ptr<GUICustomRichTextView> m_periodText;
    std::shared_ptr<GUIMoney> m_amount;
    std::shared_ptr<GUIFrameButton> m_takeButton;
    std::shared_ptr<GUIFrame> m_currentSection;
    std::shared_ptr<GUICustomRichTextView> m_toPayText;
    std::shared_ptr<GUICustomRichTextView> m_dueText;
    std::shared_ptr<GUIFrameButton> m_repayButton;
};
