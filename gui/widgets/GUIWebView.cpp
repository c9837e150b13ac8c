/*
 * Each counted call bumps its own counter, and resizing or moving also keeps the geometry it was
 * given. The constructor and destructor keep the count of live views in step.
 */
#include "gui/widgets/GUIWebView.h"

int GUIWebView::s_live = 0;

GUIWebView::GUIWebView(const cocos2d::CCSize& size, const cocos2d::CCPoint& position, GUIWebWindow* window,
                       int param)
    : GUIWebViewBase(param), m_window(window), m_size(size), m_position(position) {
    ++s_live;
}

GUIWebView::~GUIWebView() {
    --s_live;
}

void GUIWebView::loadUrl(const std::string& /*url*/) {
    ++m_calls.loadUrl;
}

void GUIWebView::stopLoading() {}

void GUIWebView::resize(const cocos2d::CCPoint& size) {
    ++m_calls.resize;
    m_size = cocos2d::CCSize(size.x, size.y);
}

void GUIWebView::move(const cocos2d::CCPoint& position) {
    ++m_calls.move;
    m_position = position;
}

void GUIWebView::goBack() {
    ++m_calls.goBack;
}
