#pragma once
// The host of the character pages: a shown page reports its kind, an owner asks for a kind.

#include "gui/GUIFrame.h"
#include "modules/character/UserInfoPageKind.h"

class GUIUserInfoInterface : public GUIFrame {
public:
    using GUIFrame::GUIFrame;
    ~GUIUserInfoInterface() override = default;

    /// fromPage: a page that became visible reports its kind; else the page of the kind is shown.
    /// showStats: the page's statistics instead of its equipment, where it has both.
    virtual void setPageKind(int kind, bool fromPage, bool showStats) = 0;
};
