#pragma once
// The base of every login page: a vertical frame (top left aligned) with its host and its title,
// sized to the host's page area.

#include <string>

#include "gui/GUIFrame.h"

namespace Modules::Login::Detail {
class FrameBase;
}

namespace Modules::Login::Page {

class PageBase : public GUIFrame {
public:
    PageBase(Detail::FrameBase* host, std::string title);

    /// Sizes the page to the host's page area again; pages place their content after it.
    virtual void relayout();

    const std::string& getTitle() const { return m_title; }
    Detail::FrameBase* getHost() const { return m_host; }

protected:
    Detail::FrameBase* m_host;  // not owned: the frame outlives its pages
    std::string m_title;
};

}  // namespace Modules::Login::Page
