#pragma once
// An enchant slot of an item cell or card: the socket and, once an item is set, its gem. Main
// thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

class GUIEnchantSlot : public GUIFrame {
public:
    GUIEnchantSlot(const std::string& key, float scale);
    ~GUIEnchantSlot() override;
    static std::shared_ptr<GUIEnchantSlot> create(const std::string& key, float scale);

    /// The gem shows for any id but 0, tinted by the reputation rank colour of the template's
    /// quality in the world's "qualities" table when both are known.
    void setItem(int itemTplId);
    const std::string& getKey() const { return m_key; }
    int getItemTplId() const { return m_itemTplId; }
    std::shared_ptr<GUISprite> getGem() const { return m_gem; }
    std::shared_ptr<GUISprite> getSocket() const { return m_socket; }

private:
    std::shared_ptr<GUISprite> m_socket;
    std::shared_ptr<GUISprite> m_gem;
    std::string m_key;
    int m_itemTplId = 0;
};
