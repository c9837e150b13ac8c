#pragma once
// The ship information window: a ship template, or a ship of the player's dock, with the
// template's picture hanging beside the window and the ship card. Made once and refilled at every
// opening; while open it follows its ship's events and closes when the shipyard selects another
// ship. The calls made on it go to the window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUILazySprite;
class GUIShipInfoBlock;

class GUIShipInfo : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIShipInfo();
    ~GUIShipInfo() override;

    /// The picture hangs outside the left edge, its top 4 below the window's top.
    void setSize(int width, int height) override;
    void onOpen() override;
    /// Empties the window and drops its bus subscriptions.
    void onClose() override;
    /// A ship event for the shown ship refreshes; a shipyard selection of another ship closes.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Shows the ship of that template and id, then opens.
    void show(int shipTplId, const std::string& shipId);
    /// Rebuilds the title, the picture and the card from the shown ids; an unknown template
    /// leaves the window empty.
    void refresh();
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
