#pragma once
// The desktop web view: it loads nothing and draws nothing. No browser engine, no request, no
// file: every operation only records that it was called, for the window's tests.

#include "engine/base/CCGeometry.h"
#include "gui/widgets/GUIWebViewBase.h"

class GUIWebWindow;

class GUIWebView : public Detail::GUIWebViewBase {
public:
    /// size: the window's inner size; position: the inner area's top-left corner in the window.
    GUIWebView(const cocos2d::CCSize& size, const cocos2d::CCPoint& position, GUIWebWindow* window,
               int param);
    ~GUIWebView() override;

    void loadUrl(const std::string& url) override;
    void stopLoading() override;

    /// size as (width, height).
    void resize(const cocos2d::CCPoint& size);
    /// position as (left, top).
    void move(const cocos2d::CCPoint& position);
    void goBack();

    GUIWebWindow* getWindow() const { return m_window; }

    // Test seam: the calls received and the last size and position given.
    struct Calls {
        int resize = 0;
        int move = 0;
        int goBack = 0;
        int loadUrl = 0;
    };
    const Calls& getCalls() const { return m_calls; }
    const cocos2d::CCSize& getLastSize() const { return m_size; }
    const cocos2d::CCPoint& getLastPosition() const { return m_position; }
    /// Views alive in the process.
    static int liveCount() { return s_live; }

private:
    GUIWebWindow* m_window;
    cocos2d::CCSize m_size;
    cocos2d::CCPoint m_position;
    Calls m_calls;
    static int s_live;
};
