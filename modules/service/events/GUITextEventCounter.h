#pragma once
// An event counter showing the template's "title" as a line of text: normal font while compact,
// bold while expanded.

#include <memory>
#include <string>

#include "modules/service/events/GUIBaseEventCounter.h"

class GUICustomRichTextView;

class GUITextEventCounter : public GUIBaseEventCounter {
public:
    GUITextEventCounter(int eventId, const EventCounter* tpl, int width);
    ~GUITextEventCounter() override;
    void init() override;
    void setExpanded(bool expanded) override;

    std::shared_ptr<GUICustomRichTextView> getView() const { return m_view; }

private:
    std::shared_ptr<GUICustomRichTextView> m_view;
    std::string m_title;
};
