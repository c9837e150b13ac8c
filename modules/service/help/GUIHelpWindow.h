#pragma once
// The reference book "helpInfo": the help parts and their chapters as a tree in the left column,
// the chosen chapter's title, caption, description and sections in the right pane. All of it
// comes from the static tables "helpParts", "helpChapters" and "helpSections"; bus event
// kHelpChapterChosen keeps the window, the tree items and the pane in step. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIAuctionButton;
class GUISeparator;
class GUISprite;

namespace Help {
/// The records of the table sorted by ascending "order", ties by ascending "id".
std::vector<HelpPart> sortedParts();
/// The chapters of the part, in help order.
std::vector<HelpChapter> chaptersOf(int partId);
/// The sections of the chapter, in help order.
std::vector<HelpSection> sectionsOf(int chapterId);
}  // namespace Help

class GUIHelpList : public GUIListPanel {
public:
    GUIHelpList() : GUIListPanel(false, false) {}
};

/// One help part: its header button and the folding container of its chapters.
class GUIHelpGroupItem : public GUIFrame {
public:
    GUIHelpGroupItem(int width, const HelpPart& part);
    ~GUIHelpGroupItem() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPartId() const;
    bool isExpanded() const { return m_expanded; }
    const std::shared_ptr<GUIAuctionButton>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIFrame>& getContainer() const { return m_container; }

private:
    void setExpanded(bool on);

    HelpPart m_part;
    bool m_expanded = false;
    std::shared_ptr<GUIAuctionButton> m_header;
    std::shared_ptr<GUIFrame> m_container;
};

/// One chapter under its part: the tree connector and the header button.
class GUIHelpSubgroupItem : public GUIFrame {
public:
    GUIHelpSubgroupItem(int width, const HelpChapter& chapter);
    ~GUIHelpSubgroupItem() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The last chapter of a part ends the tree line.
    void setLast(bool last);

    int getChapterId() const;
    const std::shared_ptr<GUIAuctionButton>& getHeader() const { return m_header; }
    const std::shared_ptr<GUISprite>& getConnector() const { return m_connector; }
    const std::shared_ptr<GUISprite>& getEndConnector() const { return m_endConnector; }

private:
    HelpChapter m_chapter;
    std::shared_ptr<GUISprite> m_connector;
    std::shared_ptr<GUISprite> m_endConnector;
    std::shared_ptr<GUIAuctionButton> m_header;
};

/// The right pane: the shown chapter's texts in a scrolling list.
class GUIHelpInfo : public GUIFrame {
public:
    GUIHelpInfo();
    ~GUIHelpInfo() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Shows the chapter; nothing when it is shown already; an unknown chapter leaves the pane empty.
    void showChapter(int chapterId);
    int getChapterId() const { return m_chapterId; }
    /// The shown list; null when the pane is empty.
    std::shared_ptr<GUIListPanel> getList() const;

private:
    int m_chapterId = 0;
};

class GUIHelpWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIHelpWindow();
    ~GUIHelpWindow() override;

    void init() override;
    /// Chooses the chapter (a given chapter wins over a given part) and opens; 0 keeps the stored
    /// choice. An open window shows the new choice at once.
    void showChapter(int partId, int chapterId);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    int getChapterId() const { return m_chapterId; }
    int getPartId() const { return m_partId; }
    const std::shared_ptr<GUIHelpList>& getList() const { return m_list; }
    const std::shared_ptr<GUIHelpInfo>& getInfo() const { return m_info; }

private:
    void announceChoice();

    std::shared_ptr<GUIHelpList> m_list;
    std::shared_ptr<GUIHelpInfo> m_info;
    std::shared_ptr<GUISeparator> m_separator;
    int m_chapterId = 0;
    int m_partId = 0;
};
