#pragma once
// A list row whose content is made the first time the row is drawn or anything asks for its
// children: a long list of such rows costs, when it is filled, its rows' frames, and the content
// only of the rows that come into view. The row keeps the size given before its content exists,
// so the content must fill exactly that size. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class DeferredRow : public GUIFrame {
public:
    using GUIFrame::GUIFrame;
    ~DeferredRow() override;

    /// Makes the content when it is still to be made.
    void makeContent();
    bool isContentMade() const { return m_contentMade; }

    void visit() override;
    int countWidgets() override;
    int getChildCount() const override;
    const std::vector<std::shared_ptr<GUIWidget>>& getChildren() const override;
    std::shared_ptr<GUIWidget> getChildAt(int index) const override;
    std::shared_ptr<GUIWidget> findChildByTag(int tag) const override;
    std::shared_ptr<GUIWidget> findChildByName(const std::string& name, bool recursive, bool visibleOnly) override;
    std::shared_ptr<GUIWidget> findChildByGroup(const std::string& name, bool recursive, bool visibleOnly) override;
    std::shared_ptr<GUIWidget> findChildByNameOrGroup(const std::string& name, bool recursive,
                                                      bool visibleOnly) override;

protected:
    /// Adds the content; runs once, on the first need.
    virtual void buildContent() = 0;

private:
    void makeContentOnce() const { const_cast<DeferredRow*>(this)->makeContent(); }

    bool m_contentMade = false;
};
