#pragma once
// The characters of an account grouped by the shard they live on. Interactive (the characters
// page): every group starts folded as a server button, opening one folds the others, and a click
// on a character selects it. Read-only (the merge page): every group open, nothing selectable.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "protocol/account/LoginRecords.h"
#include "records/AmfContainers.h"

class GUIListPanel;

namespace Modules::Login::Page::Users {

class Frame;
class ItemFrame;

using ShardButton = Gui::Button::ActionAdapter::Widget<
    Gui::Button::ButtonWithTilesets::Widget<Gui::Button::Widget<GUIFrame>>>;
using Items = std::vector<std::shared_ptr<ItemFrame>>;

/// One character: a tileset button (green while selected) with the clan icon, the nick in its
/// faction's colour, the rank icons and the level.
class ItemFrame : public ShardButton {
public:
    /// page: null in a read-only list.
    ItemFrame(Frame* page, const PropertyBag& record, int width);

    int getUserId() const { return m_userId; }
    const std::string& getShardCode() const { return m_shardCode; }

private:
    Frame* m_page;  // not owned: the page owns the list
    int m_userId = 0;
    std::string m_shardCode;
};

/// One shard group: the server button while folded, the caption and the characters while open.
class ShardItemOrUserItemsFrame : public GUIFrame {
public:
    ShardItemOrUserItemsFrame(const std::shared_ptr<GUIListPanel>& list, Frame* page,
                              const std::shared_ptr<Items>& openItems, int width,
                              const std::pair<std::string, std::string>& key,
                              const std::vector<PropertyBag>& records, bool readOnly);

    /// Folds (false) or opens the group.
    void setExpanded(bool open);
    /// The base, then the group opens exactly while it is selected; a folded group drops the
    /// page's selection.
    void setSelected(bool on) override;

    int getCountPartWidth() const { return m_getCountPartWidth(); }
    void setCountPartWidth(int width) { m_setCountPartWidth(width); }
    const std::shared_ptr<ShardButton>& getShardButton() const { return m_shardButton; }
    const std::shared_ptr<GUIFrame>& getUserItemsFrame() const { return m_userItemsFrame; }
    const Items& getItems() const { return m_items; }
    /// The shard's name and code.
    const std::pair<std::string, std::string>& getKey() const { return m_key; }

private:
    std::pair<std::string, std::string> m_key;
    std::weak_ptr<GUIListPanel> m_listPanel;
    Frame* m_page;
    std::shared_ptr<Items> m_openItems;
    Items m_items;
    std::shared_ptr<ShardButton> m_shardButton;
    std::shared_ptr<GUIFrame> m_userItemsFrame;
    std::function<int()> m_getCountPartWidth;
    std::function<void(int)> m_setCountPartWidth;
};

class ListPanel : public GUIFrame {
public:
    explicit ListPanel(Frame* page);

    static std::shared_ptr<ListPanel> create(Frame* page, int width, int height);
    void init(int width, int height);
    using GUIFrame::init;

    /// Rebuilds the groups from the characters.
    void setUsers(const AmfLongMap<Varnok::Login::User>& users, bool readOnly);
    /// setUsers with the page host's account, interactive; nothing without a page.
    void reload();
    /// True when the last characters were none at all (not when all were left out).
    bool isEmpty() const { return !m_openItems; }
    std::shared_ptr<ItemFrame> getSelectedItem() const { return m_selectedItem.lock(); }
    void selectItem(const std::shared_ptr<ItemFrame>& item);
    void setPanelHeight(int height);

    const std::shared_ptr<GUIListPanel>& getListPanel() const { return m_listPanel; }
    /// The groups from the top.
    std::vector<std::shared_ptr<ShardItemOrUserItemsFrame>> getGroups() const;

private:
    Frame* m_page;  // not owned: the page owns the list
    std::shared_ptr<Items> m_openItems;
    std::shared_ptr<GUIListPanel> m_listPanel;
    std::weak_ptr<ItemFrame> m_selectedItem;
    std::map<std::pair<std::string, std::string>, std::vector<PropertyBag>> m_groups;
};

}  // namespace Modules::Login::Page::Users
