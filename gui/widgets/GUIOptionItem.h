#pragma once
// One entry of a single-choice list: a selected flag, a title, an icon, the object it stands for,
// a free integer and a click callback. It draws nothing itself: subclasses give it a look in
// load and in onSelectionChanged. The entry is its own UI-event target, so its clicks come back
// to it. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/widgets/IGUILoadable.h"

class GUIOptionItem : public GUIFrame, public IGUILoadable {
public:
    GUIOptionItem(int width, int height);
    ~GUIOptionItem() override;

    static std::shared_ptr<GUIOptionItem> create(int width, int height);

    // ---- IGUILoadable ----
    void load() override {}
    void unload() override {}

    // ---- own virtual operations, in slot order ----
    /// The entry's own choice state (not the toolkit's selected flag): a change reaches
    /// onSelectionChanged.
    void setSelected(bool selected) override;
    virtual bool isSelected() const { return m_selected; }
    virtual void setTitle(const std::string& title) { m_title = title; }
    virtual const std::string& getTitle() const { return m_title; }
    virtual void setIcon(const std::string& icon) { m_icon = icon; }
    virtual const std::string& getIcon() const { return m_icon; }
    virtual void setData(std::shared_ptr<GUIWidget> data) { m_data = std::move(data); }
    virtual std::shared_ptr<GUIWidget> getData() const { return m_data; }
    virtual void setValue(int value) { m_value = value; }
    virtual int getValue() const { return m_value; }
    /// Receives the new state; subclasses show the chosen look.
    virtual void onSelectionChanged(bool /*selected*/) {}

    /// A click on the entry itself runs the click callback.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isLoaded() const { return m_loaded; }
    /// Runs load once.
    void ensureLoaded();
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

private:
    bool m_selected = false;
    bool m_loaded = false;
    std::shared_ptr<GUIWidget> m_data;
    int m_value = 0;
    std::string m_title;
    std::string m_icon;
    std::function<void()> m_onClick;
};
