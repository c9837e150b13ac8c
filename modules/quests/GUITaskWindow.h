#pragma once
// The task window (module "taskWindow"): one task of the player at a time, with a header (the
// NPC's picture, name and the task's text or its finish text), a separator and the content (goals,
// awards, buttons). Besides showing a task on request it pops up new, finishable and event tasks
// by itself every frame while closed outside fights, and records in the user model that the
// player has seen the task it shows. Its opening, closing and the main screen's calls are written
// to the window call recorder as "GUITaskWindow". Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUILabel;
class GUILazySprite;
class GUIListPanel;
class GUISeparator;
class GUITaskContent;

/// The NPC's name and the task's text.
class GUIQuestText : public GUIFrame {
public:
    explicit GUIQuestText(int width);
    ~GUIQuestText() override;
    void init() override;
    virtual void clear();
    void setTask(int taskId);
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUILabel>& getTextLabel() const { return m_textLabel; }

private:
    int m_initialWidth;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUILabel> m_textLabel;
};

/// The window's header: the text list and the NPC's picture over a shade.
class GUITaskHeader : public GUIFrame {
public:
    explicit GUITaskHeader(int width);
    ~GUITaskHeader() override;
    void init() override;
    void draw() override;
    virtual void clear();
    void setTask(int taskId);
    void arrange();
    void setPicture(const std::string& path);
    const std::shared_ptr<GUIListPanel>& getTextList() const { return m_textList; }
    const std::shared_ptr<GUIQuestText>& getQuestText() const { return m_questText; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }

private:
    int m_initialWidth;
    int m_taskId = 0;
    std::shared_ptr<GUIListPanel> m_textList;
    std::shared_ptr<GUIQuestText> m_questText;
    std::shared_ptr<GUILazySprite> m_picture;
};

class GUITaskWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUITaskWindow();
    ~GUITaskWindow() override;
    void init() override;

    /// Shows the task, opening the window when closed; 0 closes it.
    void openTask(int taskId);
    /// The automatic choice: pops up this task, or with 0 the first suitable one, when a rule
    /// says so (through the module request, bus 319).
    void showTask(int taskId);
    /// Redraws when open on that task.
    void refreshTask(int taskId);
    /// Refreshes the content when open.
    void refreshGoals();
    /// The answers of the content's confirmations: finish the task, refuse it.
    void finishTask();
    void cancelTask();

    void update(float dt) override;
    void onOpen() override;
    void onClose() override;

    int getCurrentTaskId() const { return m_currentTaskId; }
    const std::shared_ptr<GUITaskHeader>& getHeader() const { return m_header; }
    const std::shared_ptr<GUITaskContent>& getContent() const { return m_content; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }

private:
    void chooseTask(int taskId);
    void buildLayout();
    void clearLayout();
    void refresh();
    void updateTitle();
    void noteTaskSeen();

    std::shared_ptr<GUITaskHeader> m_header;
    std::shared_ptr<GUITaskContent> m_content;
    std::shared_ptr<GUISeparator> m_separator;
    int m_currentTaskId = 0;
};
