#pragma once
// The bank ("bank"): buying reals (the purchase tab the game settings pick), exchanging reals for
// coins and taking or repaying credit, with the player's coins and reals in the title bar. The
// sheet and its pages are made at every opening and dropped at every closing, so each opening
// starts on the purchase tab. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUILabel;
class GUIMoneyLabel;
class GUIPropertySheet;

class GUIBank : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIBank();
    ~GUIBank() override;

    static std::shared_ptr<GUIBank> create();

    /// True for the bank mode that shows the card and wallet page ("en", exactly).
    static bool isCardMode(const std::string& bankMode) { return bankMode == "en"; }

    void init() override;
    void onOpen() override;
    void onClose() override;

    /// Makes the sheet, the caption line and the pages again.
    void rebuildPages();
    /// Drops the sheet and the caption line.
    void removePages();

    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUILabel>& getCaptionLabel() const { return m_captionLabel; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
};
