#pragma once
// One socket of the enchanted item: the socket picture, the installed or pending meta, the
// question icon while the player never clicked this socket kind, and the socket's title as its
// tooltip. Its buttons take the meta out or ask for the best metas of the socket. Main thread
// only.

#include <memory>
#include <string>

#include "modules/item_cells/GUIGameCell.h"

class GUILazySprite;
class GUISprite;

class GUIEnchantCell : public GUIGameCell {
public:
    /// The ids with which the socket rows target their cells at the left panel.
    static constexpr int kRow1Id = -117;
    static constexpr int kRow2Id = -118;

    GUIEnchantCell(const std::string& backgroundPath, const std::string& socketPicture, const std::string& code);
    ~GUIEnchantCell() override;

    void showActions() override;
    bool runAction(GUICellButton& button) override;

    const std::string& getSocketCode() const { return m_code; }
    bool isPending() const { return m_pending; }
    void setPending(bool pending) { m_pending = pending; }
    int getEnchantedItemTpl() const { return m_enchantedItemTpl; }
    void setEnchantedItemTpl(int itemTplId) { m_enchantedItemTpl = itemTplId; }
    int getRow() const { return m_row; }
    void setRow(int row) { m_row = row; }

    /// The question icon; empty when the cell shows none.
    const std::shared_ptr<GUISprite>& getQuestionIcon() const { return m_questionIcon; }
    void hideQuestionIcon();
    const std::shared_ptr<GUILazySprite>& getSocketPicture() const { return m_socketPicture; }

private:
    std::string m_code;
    bool m_pending = false;
    int m_enchantedItemTpl = 0;
    int m_row = 0;
    std::shared_ptr<GUILazySprite> m_socketPicture;
    std::shared_ptr<GUISprite> m_questionIcon;
};
