#pragma once
// The yes/no window "areaLinkDialog" that confirms an area link with a confirmation text: "Да"
// sends the link, both answers reset the location's highlighted objects and close the dialog.

#include <memory>

#include "gui/GUIWindow2.h"

class GUIFrame;
class GUICustomRichTextView;

class GUIAreaLinkDialog : public GUIWindow2 {
public:
    GUIAreaLinkDialog();
    ~GUIAreaLinkDialog() override;

    /// Shows the link's title and confirmation text and opens the dialog (centred when it was not
    /// open). A link the table lacks only changes the stored id.
    void setup(int linkId);

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getLinkId() const { return m_linkId; }
    const std::shared_ptr<GUIFrame>& getYesButton() const { return m_yesButton; }
    const std::shared_ptr<GUIFrame>& getNoButton() const { return m_noButton; }
    const std::shared_ptr<GUICustomRichTextView>& getText() const { return m_text; }

private:
    void centreOnMainScreen();

    std::shared_ptr<GUIFrame> m_yesButton;
    std::shared_ptr<GUIFrame> m_noButton;
    std::shared_ptr<GUICustomRichTextView> m_text;
    int m_linkId = 0;
};
