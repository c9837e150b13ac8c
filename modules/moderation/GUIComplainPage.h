#pragma once
// The moderator's complaints: one row per complaint the server forwarded, newest complaint first,
// each with a copy button for the reported line. Rebuilt from the user model while shown.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIFrame;
class GUIListPanel;

class GUIComplainPage : public GUIPropertyPage {
public:
    GUIComplainPage();
    ~GUIComplainPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// Rebuilds the rows from the user model's complaints.
    void rebuild();
    /// One complaint's row (odd rows light, even rows dark).
    static std::shared_ptr<GUIFrame> createComplaintRow(const PropertyBag& complaint, int width, bool odd);
    /// The row's markup and the text its copy button puts on the clipboard.
    static std::string complaintMarkup(const PropertyBag& complaint);
    static std::string complaintCopyText(const PropertyBag& complaint);
    /// A time in seconds as the clock time "hh:mm:ss" of the server's time zone.
    static std::string clockTime(double seconds, const char* format = "%02i:%02i:%02i");

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    /// The rows shown, top to bottom.
    const std::vector<std::shared_ptr<GUIFrame>>& getRows() const { return m_rows; }

private:
    std::shared_ptr<GUIListPanel> m_list;
    std::vector<std::shared_ptr<GUIFrame>> m_rows;
    bool m_listening = false;
};
