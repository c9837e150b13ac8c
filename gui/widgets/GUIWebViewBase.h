#pragma once
// The platform web view as the web window sees it: a parameter, an owner's callback and a
// predicate, and the two operations a platform view implements.

#include <functional>
#include <string>

namespace Detail {

class GUIWebViewBase {
public:
    using Callback = std::function<void()>;

    explicit GUIWebViewBase(int param) : m_param(param) {}
    GUIWebViewBase(const GUIWebViewBase&) = delete;
    GUIWebViewBase& operator=(const GUIWebViewBase&) = delete;
    virtual ~GUIWebViewBase();

    virtual int getParam() const { return m_param; }
    virtual void setParam(int param) { m_param = param; }
    virtual Callback& getCallback() { return m_callback; }
    virtual void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// Shows the page at the address.
    virtual void loadUrl(const std::string& url) = 0;
    /// Stops loading the current page.
    virtual void stopLoading() = 0;

    void setPredicate(std::function<bool()> predicate) { m_predicate = std::move(predicate); }
    const std::function<bool()>& getPredicate() const { return m_predicate; }

private:
    int m_param;
    Callback m_callback;
    std::function<bool()> m_predicate;
};

}  // namespace Detail
