#pragma once
// The info view of the character window. Stand-in until the character windows are widgets: it
// keeps the template id of the mount shown on its mount page.

class GUIUserInfo {
public:
    /// The mount template shown on the mount page; 0 while the page has not been made.
    int getShownMountTplId() const { return m_shownMountTplId; }
    void setShownMountTplId(int mountTplId) { m_shownMountTplId = mountTplId; }

private:
    int m_shownMountTplId = 0;
};
