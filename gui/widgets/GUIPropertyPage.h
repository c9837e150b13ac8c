#pragma once
// One page of a tabbed window: a frame with the icon and title of its tab and five hooks. A page
// starts closed (invisible); the property sheet or the page switcher that shows it calls
// onPageShown right before opening it and onPageHidden right before closing or replacing it.
// Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIPropertyPage : public GUIFrame {
public:
    /// data: any object of the owner, kept alive with the page.
    GUIPropertyPage(const std::string& icon, const std::string& title, std::shared_ptr<void> data);
    ~GUIPropertyPage() override;

    // ---- own virtual operations, in slot order ----
    virtual const std::string& getIcon() const { return m_icon; }
    virtual void setIcon(const std::string& icon) { m_icon = icon; }
    /// Pages that fit themselves to a given height override it.
    virtual void setPageHeight(int /*height*/) {}
    virtual void onPageShown() {}
    virtual void onPageHidden() {}

    const std::string& getTitle() const { return m_title; }
    const std::shared_ptr<void>& getData() const { return m_data; }

private:
    std::string m_icon;
    std::string m_title;
    std::shared_ptr<void> m_data;
};
