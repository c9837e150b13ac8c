#pragma once
// A single-choice list: entries in a row, at most one of them selected. The first entry added is
// selected at once; a click on an entry selects it. Every selection that is not silent, also one
// that leaves nothing selected, posts 327 (point 0) to the target. An animated hint can point at
// one entry; it shows only while that entry is not the selected one. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUIOptionItem;

class GUIOptions : public GUIFrame {
public:
    /// The selection changed.
    static constexpr int kUiSelectionChanged = 327;

    /// A width or height of 0 follows the entries.
    GUIOptions(int width, int height);
    ~GUIOptions() override;

    /// Clears the selection and the entries; the entries lie in a row.
    void init() override;

    // ---- own virtual operations, in slot order ----
    /// Appends and loads the entry; the first entry of the list is selected.
    virtual std::shared_ptr<GUIOptionItem> addItem(const std::shared_ptr<GUIOptionItem>& item);
    /// A plain entry here (the arguments are for subclasses that draw a titled one).
    virtual std::shared_ptr<GUIOptionItem> createItem(const std::string& title, const std::string& icon,
                                                      bool lightStyle);
    /// Empty outside 0 .. count - 1.
    virtual std::shared_ptr<GUIOptionItem> getItemAt(int index) const;
    /// A removed selected entry leaves the list without a selection.
    virtual void removeItem(const std::shared_ptr<GUIOptionItem>& item);
    virtual void clear();
    virtual std::shared_ptr<GUIOptionItem> getSelected() const { return m_selected; }
    /// Selecting the selected entry again does nothing; silent: no event.
    virtual void select(const std::shared_ptr<GUIOptionItem>& item, bool silent);
    virtual int getCount() const { return static_cast<int>(m_items.size()); }

    /// Points the hint at an entry of the list (nothing for any other).
    void showHint(const std::shared_ptr<GUIOptionItem>& item);
    void hideHint();
    const std::shared_ptr<ActionPointer>& getHintIcon() const { return m_hintIcon; }

protected:
    void updateHint();
    bool contains(const std::shared_ptr<GUIOptionItem>& item) const;

private:
    std::vector<std::shared_ptr<GUIOptionItem>> m_items;
    std::shared_ptr<GUIOptionItem> m_selected;
    std::shared_ptr<ActionPointer> m_hintIcon;
    std::shared_ptr<GUIOptionItem> m_hintTarget;
};
