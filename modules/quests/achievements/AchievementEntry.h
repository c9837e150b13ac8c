#pragma once
// The frames of one achievement entry in the achievements window: the header (icon, title,
// description, score star, received mark) over a details frame (award, progress, the chain of
// previous achievements, the tasks or sub-achievements) that a click on the header shows and
// hides. Built from a copy of the static record; the player's state is read once, at
// construction. Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "records/AmfContainers.h"

class GUICustomRichTextView;
class GUILabel;
class GUIProgressBar;
class GUISimpleCell;
class GUISprite;

/// The score: the big star with the number on it.
class GUIAchievementsCountStar : public GUIFrame {
public:
    GUIAchievementsCountStar();
    ~GUIAchievementsCountStar() override;
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }
    const std::shared_ptr<GUISprite>& getImage() const { return m_image; }

private:
    std::shared_ptr<GUILabel> m_label;
    std::shared_ptr<GUISprite> m_image;
};

/// The entry's header.
class GUIAchievementBaseFrame : public GUIFrame {
public:
    GUIAchievementBaseFrame(const PropertyBag& record, int width);
    ~GUIAchievementBaseFrame() override;
    void setPressed(bool on) override;
    /// A click on the icon opens the item information with the cell's data.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setReceived(bool received) { m_received = received; }
    bool isReceived() const { return m_received; }
    /// Star, overlay, mark, title colour and background follow the received flag.
    void applyReceivedState();
    void updatePanelColour();
    /// The background's colour for the state.
    static cocos2d::ccColor3B panelColour(bool pressed, bool clickable, bool received);

    const std::shared_ptr<GUISimpleCell>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUISprite>& getReceivedMark() const { return m_receivedMark; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUICustomRichTextView>& getDescription() const { return m_description; }
    const std::shared_ptr<GUIAchievementsCountStar>& getStar() const { return m_star; }

private:
    PropertyBag m_record;
    std::shared_ptr<GUISimpleCell> m_icon;
    std::shared_ptr<GUISprite> m_receivedMark;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUICustomRichTextView> m_description;
    std::shared_ptr<GUIAchievementsCountStar> m_star;
    bool m_received = false;
};

/// The chain of previous achievements, the oldest leftmost.
class GUIAchievementsLine : public GUIFrame {
public:
    GUIAchievementsLine(const PropertyBag& record, int width);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
};

/// The tasks or sub-achievements of an entry: every row (a negative current id), or only the
/// current one.
class GUIAchievementSubentity : public GUIFrame {
public:
    GUIAchievementSubentity(const AmfLongMap<int>& ids, bool tasksMode, int currentId, int width);
    ~GUIAchievementSubentity() override;
    /// A task row opens the task window when the player has the task; a sub-achievement row
    /// selects it in the achievements window.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    bool isTasksMode() const { return m_tasksMode; }

private:
    void addRow(int id, bool current);

    bool m_tasksMode;
};

/// The details of an entry; empty when the record has none of its sections.
class GUIAchievementExpandFrame : public GUIFrame {
public:
    GUIAchievementExpandFrame(const PropertyBag& record, int width);
    ~GUIAchievementExpandFrame() override;
    void fillProgress();
    bool isEmpty() const { return m_empty; }

    const std::shared_ptr<GUICustomRichTextView>& getAwardText() const { return m_awardText; }
    const std::shared_ptr<GUICustomRichTextView>& getProgressCaption() const { return m_progressCaption; }
    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_progressBar; }
    const std::shared_ptr<GUIAchievementsLine>& getPreviousLine() const { return m_previous; }
    const std::shared_ptr<GUIAchievementSubentity>& getLastList() const { return m_lastList; }
    /// The caption's text for current of target and the percent.
    static std::string progressText(int current, int target, int percent);

private:
    PropertyBag m_record;
    std::shared_ptr<GUICustomRichTextView> m_awardText;
    std::shared_ptr<GUICustomRichTextView> m_progressCaption;
    std::shared_ptr<GUIProgressBar> m_progressBar;
    std::shared_ptr<GUIAchievementsLine> m_previous;
    std::shared_ptr<GUIAchievementSubentity> m_lastList;
    bool m_empty = true;
};

/// One entry: the header over its (hidden) details.
class GUIAchievementListItem : public GUIFrame {
public:
    GUIAchievementListItem(const PropertyBag& record, int width);
    ~GUIAchievementListItem() override;
    /// A click on the header toggles the details.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// Shows the details when there are any.
    void expand();

    const std::shared_ptr<GUIAchievementBaseFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIAchievementExpandFrame>& getDetails() const { return m_details; }
    int getAchievementId() const;

private:
    PropertyBag m_record;
    std::shared_ptr<GUIAchievementBaseFrame> m_header;
    std::shared_ptr<GUIAchievementExpandFrame> m_details;
};

/// The player's progress value of an attribute, truncated.
int achievementProgressValue(const std::string& attr);
