#pragma once
// The login page "Выберите сервер": the shards of the directory, the current one on top.

#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "modules/login/pages/PageBase.h"

class GUIListPanel;
namespace Varnok::Shard {
class Description;
}

namespace Modules::Login::Page::Shards {

/// One shard of the list: its nick, title, flags and description on a yellow face (green while
/// selected or pressed).
class ItemFrame : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    ItemFrame();
    static std::shared_ptr<ItemFrame> create(const Varnok::Shard::Description& shard, int width);

    void setSelected(bool on) override;
    void setPressed(bool on) override;
    const std::string& getCode() const { return m_code; }

private:
    void build(const Varnok::Shard::Description& shard, int width);
    void updateLook();

    std::string m_code;
};

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the page again from the shard directory.
    void rebuild();
    void selectItem(const std::shared_ptr<ItemFrame>& item);
    /// "Далее": the chosen shard for the new character.
    void next();
    void relayout() override;

    const std::shared_ptr<GUIListPanel>& getListPanel() const { return m_listPanel; }
    std::shared_ptr<ItemFrame> getSelectedItem() const { return m_selectedItem.lock(); }

private:
    std::shared_ptr<GUIListPanel> m_listPanel;
    std::weak_ptr<ItemFrame> m_selectedItem;
};

}  // namespace Modules::Login::Page::Shards
