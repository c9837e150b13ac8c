#pragma once
// The one alert window: a title, a rich text area and a row of buttons. Server error texts are
// screened: two are swallowed, three authorisation errors become the reconnect alert. A plain
// button reports its tag to the owner as code 323; a callback button runs its callback; a check
// box entry reports its state. The close button's callback is posted to the main-thread queue.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIWindow2.h"

class GUICustomRichTextView;

class GUIAlert : public GUIWindow2 {
public:
    static constexpr int kButtonCode = 323;
    /// The tag of the reconnect alert's button.
    static constexpr int kReconnectTag = -66;
    /// When this environment variable names a file, every alert shown appends its title and its
    /// text as drawn to it (for checks of the running client): "alert\t<title>", then per drawn
    /// line "line\t<font>\t<font scale>\t<left>\t<right>\t<text>" (GUIRichTextView::getDrawnLines).
    static constexpr const char* kTraceVariable = "QM_ALERT_TRACE";

    GUIAlert();
    ~GUIAlert() override;
    static std::shared_ptr<GUIAlert> create();

    /// Shows the alert, replacing the one on screen unless that one is blocking and open (then
    /// the new one is dropped, its close callback never run).
    void show(const std::string& title, const std::string& text,
              const std::list<GUIAlertButtonWithTag>& buttons, bool blocking, bool closeOnButton,
              const std::function<void()>& onClose);

    bool isCloseOnButton() const { return m_closeOnButton; }
    bool isBlocking() const { return m_blocking; }
    /// Posts a copy of the close callback (if any) to the main-thread queue.
    void postCloseCallback();

    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    static const std::vector<std::string>& getSuppressedAlertTexts();
    static const std::vector<std::string>& getReconnectAlertTexts();
    static bool containsAny(const std::string& text, const std::vector<std::string>& list);

    // ---- what is on screen ----
    const std::string& getTitle() const { return m_title; }
    const std::string& getText() const { return m_text; }
    const std::list<GUIAlertButtonWithTag>& getButtons() const { return m_buttons; }
    const std::shared_ptr<GUIFrame>& getButtonPanel() const { return m_buttonPanel; }
    const std::shared_ptr<GUIFrame>& getTextPanel() const { return m_textPanel; }
    /// The text's view in the text panel; null without a text.
    const std::shared_ptr<GUICustomRichTextView>& getTextView() const { return m_textView; }
    /// The row's entries, in the order of getButtons.
    const std::vector<std::shared_ptr<GUIWidget>>& getEntries() const { return m_entries; }

    /// Acts as a click on the entry at the index (of getButtons), delivered at once: a plain
    /// button reports its tag to the target, a callback button or a check box runs its action.
    /// False when there is none.
    bool pressButton(std::size_t index);

private:
    std::shared_ptr<GUIWidget> makeEntry(const GUIAlertButtonWithTag& record);
    /// Appends the alert to the trace file (see kTraceVariable), when one is named.
    void trace() const;
    void dropPanels();

    std::shared_ptr<GUIFrame> m_buttonPanel;
    std::shared_ptr<GUIFrame> m_textPanel;
    std::shared_ptr<GUICustomRichTextView> m_textView;
    bool m_blocking = false;
    bool m_closeOnButton = true;
    std::function<void()> m_onClose;

    std::string m_title;
    std::string m_text;
    std::list<GUIAlertButtonWithTag> m_buttons;
    std::vector<std::shared_ptr<GUIWidget>> m_entries;
};
