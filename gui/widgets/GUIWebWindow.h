#pragma once
// The full-screen window over a platform web view: the view exists while the window is open and
// follows the window's inner area; a loading gear sits in the middle and "Назад" in the title bar
// steps the view back. Every web window announces its moves and resizes on the bus and every web
// window answers them with its own inner area.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "gui/widgets/GUIWebView.h"

class GUISimpleGear;

class GUIWebWindow : public GUIWindow2 {
public:
    explicit GUIWebWindow(const std::string& title);
    ~GUIWebWindow() override;

    using GUIWindow2::setPosition;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setPosition(int x, int y, std::uint32_t alignment) override;
    void setSize(int width, int height) override;
    void onOpen() override;
    void onClose() override;

    /// Hands the function to the web view; nothing while there is none.
    void setViewCallback(Detail::GUIWebViewBase::Callback callback);

    /// The view while the window is open, else null.
    GUIWebView* getWebView() const { return m_webView.get(); }
    const std::shared_ptr<GUISimpleGear>& getGear() const { return m_gear; }

private:
    std::unique_ptr<GUIWebView> m_webView;
    std::shared_ptr<GUISimpleGear> m_gear;
};
