#pragma once
// The ship information window: a ship template, or a ship of the player's dock, with the
// template's picture hanging beside the window and a block of caption-and-value rows. Made once
// and refilled at every opening; the calls made on it go to the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUILazySprite;
class GUIShipInfoBlock;

class GUIShipInfo : public MainScreen::LeastForm<GUIWindow2> {
public:
    GUIShipInfo();
    ~GUIShipInfo() override;

    /// The picture hangs outside the left edge, its top 4 below the window's top.
    void setSize(int width, int height) override;
    void onClose() override;

    /// Shows the ship of that template and id.
    void setShip(int shipTplId, const std::string& shipId);
    /// Back to the empty state: no title, no picture, no rows.
    void reset();

    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<GUIShipInfoBlock>& getInfoBlock() const { return m_infoBlock; }
    int getTemplateId() const { return m_templateId; }
    const std::string& getShipId() const { return m_shipId; }

private:
    std::shared_ptr<GUILazySprite> m_picture;
    std::shared_ptr<GUIShipInfoBlock> m_infoBlock;
    int m_templateId = 0;
    std::string m_shipId;
};
