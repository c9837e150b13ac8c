#pragma once
// The expandable list: collapsible groups, each a header row and (while expanded) its rows behind
// a column of tree connectors. Rows are items (a button around a caller's widget, selected by a
// click), other widgets or nested lists; title rows can stand between groups. At most one group
// of a list is expanded at a time. Toggles and selections are reported to observers, which are
// plain links: a list unlinks its groups and a group its items when it goes. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "gui/ButtonTemplates.h"

class GUIListPanel;
class GUILabel;

namespace Gui::Expand {

/// The standard row height of the lists: 140 scaled.
int getRowHeight();

namespace GroupItem {
class Frame;
}
namespace Item {
class Frame;
/// Hears the clicks on items (implemented by the group).
class Observer {
public:
    virtual ~Observer() = default;
    virtual void onItemClicked(std::shared_ptr<Frame> item) = 0;
};
}  // namespace Item

namespace List {
class Frame;
/// Hears the toggles and selections of a list (implemented by the windows that own one).
class Observer {
public:
    virtual ~Observer() = default;
    virtual void onGroupToggled(std::shared_ptr<GroupItem::Frame> group) = 0;
    virtual void onItemSelected(std::shared_ptr<Item::Frame> item) = 0;
};
}  // namespace List

namespace GroupItem {
/// Hears the toggles and selections of groups (implemented by the list).
class Observer {
public:
    virtual ~Observer() = default;
    virtual void onGroupToggled(std::shared_ptr<Frame> group) = 0;
    virtual void onItemSelected(std::shared_ptr<Item::Frame> item) = 0;
};
}  // namespace GroupItem

namespace Detail::Button {
/// The row button: a yellow face, light green while pressed or selected; a click runs its action.
class Frame : public Gui::Button::ClickableTilesetButton {
public:
    Frame(std::function<void()> action, int width);
    ~Frame() override;
};
}  // namespace Detail::Button

namespace Item {
class Frame : public Detail::Button::Frame {
public:
    Frame(Observer* observer, std::shared_ptr<GUIWidget> content, int width);
    ~Frame() override;

    std::shared_ptr<GUIWidget> getContent() const { return m_content; }
    Observer* getObserver() const { return m_observer; }
    void setObserver(Observer* observer) { m_observer = observer; }

private:
    void report();

    Observer* m_observer;
    std::shared_ptr<GUIWidget> m_content;
};
}  // namespace Item

namespace GroupItem {
class Frame : public GUIFrame, public Item::Observer {
public:
    Frame(GroupItem::Observer* listObserver, int width, std::shared_ptr<GUIWidget> header);
    ~Frame() override;

    /// Adds an item row around the content.
    void addItem(const std::shared_ptr<GUIWidget>& content);
    /// Adds any widget as a row; a nested list comes without a connector.
    void addWidget(const std::shared_ptr<GUIWidget>& widget);
    void setExpanded(bool expanded);
    void expand() { setExpanded(true); }
    void collapse() { setExpanded(false); }
    bool isExpanded() const;
    std::shared_ptr<GUIWidget> getHeader() const { return m_header; }
    /// Rows count from the first added (index 0) upwards.
    std::shared_ptr<Item::Frame> getItemAt(int index) const;
    std::shared_ptr<List::Frame> getListAt(int index) const;
    int getItemCount() const;
    bool isEmpty() const { return getItemCount() == 0; }
    int getItemWidth() const;
    void selectItem(const std::shared_ptr<Item::Frame>& item);
    void onItemClicked(std::shared_ptr<Item::Frame> item) override;

    std::shared_ptr<Item::Frame> getSelectedItem() const { return m_selectedItem; }
    std::shared_ptr<Detail::Button::Frame> getHeaderButton() const { return m_headerButton; }
    std::shared_ptr<GUIFrame> getBody() const { return m_body; }
    std::shared_ptr<GUIFrame> getConnectors() const { return m_connectors; }
    std::shared_ptr<GUIFrame> getRows() const { return m_rows; }
    GroupItem::Observer* getListObserver() const { return m_listObserver; }
    void setListObserver(GroupItem::Observer* observer) { m_listObserver = observer; }

private:
    void toggle();
    /// The connector of the next row; its height.
    int addConnector();

    GroupItem::Observer* m_listObserver;
    std::shared_ptr<GUIWidget> m_header;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIFrame> m_connectors;
    std::shared_ptr<GUIFrame> m_rows;
    std::shared_ptr<Detail::Button::Frame> m_headerButton;
    std::shared_ptr<Item::Frame> m_selectedItem;
};
}  // namespace GroupItem

namespace TitleItem {
/// A centred title between groups.
class Frame : public GUIFrame {
public:
    Frame(int width, const std::string& text);
    ~Frame() override;
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
};
}  // namespace TitleItem

namespace List {
class Frame : public GUIFrame, public GroupItem::Observer {
public:
    /// plain: the list is a frame that grows with its rows; otherwise a list panel holds them.
    Frame(List::Observer* observer, int width, int height, bool plain);
    ~Frame() override;

    std::shared_ptr<GroupItem::Frame> addGroup(const std::shared_ptr<GUIWidget>& header);
    std::shared_ptr<TitleItem::Frame> addTitle(const std::string& text);
    void clear();
    /// Expands the group and applies the one-expanded rule as a click would.
    void expandGroup(const std::shared_ptr<GroupItem::Frame>& group);
    /// Index 0 is the last row added; empty when the row there is not a group.
    std::shared_ptr<GroupItem::Frame> getGroupAt(int index) const;
    std::pair<int, int> getGroupRange() const;
    int getRowHeight() const { return Gui::Expand::getRowHeight(); }
    int getContentWidth() const { return getInnerWidth(); }
    void setListPadding(int left, int bottom, int right, int top);
    void scrollToItem(const std::shared_ptr<GUIWidget>& item);
    void removeTopShadow();
    void setSize(int width, int height) override;

    void onGroupToggled(std::shared_ptr<GroupItem::Frame> group) override;
    void onItemSelected(std::shared_ptr<Item::Frame> item) override;

    std::shared_ptr<GUIListPanel> getPanel() const { return m_panel; }
    std::shared_ptr<GroupItem::Frame> getExpandedGroup() const { return m_expandedGroup; }
    void setObserver(List::Observer* observer) { m_observer = observer; }

private:
    void appendRow(const std::shared_ptr<GUIWidget>& row);
    int rowWidth() const;
    std::shared_ptr<GUIWidget> rowAt(int index) const;
    int rowCount() const;

    List::Observer* m_observer;
    std::shared_ptr<GUIListPanel> m_panel;
    std::shared_ptr<GroupItem::Frame> m_expandedGroup;
};
}  // namespace List

}  // namespace Gui::Expand
