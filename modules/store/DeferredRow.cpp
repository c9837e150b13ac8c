/*
 * Puts one step, makeContent(), in front of the drawing and child queries of GUIFrame, so the base
 * class works on a complete set of children. A flag lets the derived class's buildContent() run
 * once, and calls that come back in while it runs go straight to the base.
 */
#include "modules/store/DeferredRow.h"

DeferredRow::~DeferredRow() = default;

void DeferredRow::makeContent() {
    if (m_contentMade) return;
    // Set first: the content's own additions look at the children again.
    m_contentMade = true;
    buildContent();
}

void DeferredRow::visit() {
    // A row culled out of the view or not shown is not drawn and keeps waiting.
    if (!m_contentMade && isVisible() && !isHidden()) makeContent();
    GUIFrame::visit();
}

int DeferredRow::countWidgets() {
    makeContent();
    return GUIFrame::countWidgets();
}

// Even this const count may create widgets, as makeContentOnce() casts the constness away. To
// learn whether the content exists without causing it to be built, ask isContentMade().
int DeferredRow::getChildCount() const {
    makeContentOnce();
    return GUIFrame::getChildCount();
}

const std::vector<std::shared_ptr<GUIWidget>>& DeferredRow::getChildren() const {
    makeContentOnce();
    return GUIFrame::getChildren();
}

std::shared_ptr<GUIWidget> DeferredRow::getChildAt(int index) const {
    makeContentOnce();
    return GUIFrame::getChildAt(index);
}

std::shared_ptr<GUIWidget> DeferredRow::findChildByTag(int tag) const {
    makeContentOnce();
    return GUIFrame::findChildByTag(tag);
}

std::shared_ptr<GUIWidget> DeferredRow::findChildByName(const std::string& name, bool recursive, bool visibleOnly) {
    makeContent();
    return GUIFrame::findChildByName(name, recursive, visibleOnly);
}

std::shared_ptr<GUIWidget> DeferredRow::findChildByGroup(const std::string& name, bool recursive, bool visibleOnly) {
    makeContent();
    return GUIFrame::findChildByGroup(name, recursive, visibleOnly);
}

std::shared_ptr<GUIWidget> DeferredRow::findChildByNameOrGroup(const std::string& name, bool recursive,
                                                               bool visibleOnly) {
    makeContent();
    return GUIFrame::findChildByNameOrGroup(name, recursive, visibleOnly);
}
