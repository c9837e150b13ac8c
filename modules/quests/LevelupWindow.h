#pragma once
// The level-up window "levelUp": opened when the player reaches a new level, it plays its sound
// over the darkened screen and shows the level's banner, the items the level makes available
// (one block per item group), the money award and the level's information rows, each opening
// its page. The content is built from the "levels" record of the player's level on every
// opening and dropped on closing; closing lets the main screen offer the daily bonus.

#include <memory>
#include <vector>

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUIListPanel;

namespace Gui {
namespace Levelup {

class Window : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The flag is kept for the window table; it is not used.
    explicit Window(bool flag);
    ~Window() override;

    void visit() override;
    void onOpen() override;
    void onClose() override;

    bool getFlag() const { return m_flag; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    /// The parts of the built content (null while closed or when absent).
    const std::shared_ptr<GUIFrame>& getTitleRow() const { return m_titleRow; }
    const std::shared_ptr<GUIListPanel>& getItemList() const { return m_itemList; }
    const std::shared_ptr<GUIListPanel>& getAwardList() const { return m_awardList; }
    const std::shared_ptr<GUIFrame>& getAwardGrid() const { return m_awardGrid; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continue; }
    const std::shared_ptr<GUIWidget>& getDetailsButton() const { return m_details; }
    /// The banner's locale picture.
    const std::shared_ptr<GUIWidget>& getBannerPicture() const { return m_banner; }
    /// The "levelsInfo" ids of the information rows, in their order.
    const std::vector<int>& getInfoIds() const { return m_infoIds; }
    /// The NPC picture's path.
    const std::string& getNpcPicture() const { return m_npcPicture; }
    /// The title row's and the money row's text.
    const std::string& getTitleText() const { return m_titleText; }
    const std::string& getMoneyText() const { return m_moneyText; }

private:
    void clearContent();
    void build(const Level& level);
    std::shared_ptr<GUIFrame> makeAwards(const Level& level, const std::vector<LevelInfo>& infos);
    void addBanner();

    bool m_flag;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_titleRow;
    std::shared_ptr<GUIListPanel> m_itemList;
    std::shared_ptr<GUIListPanel> m_awardList;
    std::shared_ptr<GUIFrame> m_awardGrid;
    std::shared_ptr<GUIWidget> m_continue;
    std::shared_ptr<GUIWidget> m_details;
    std::shared_ptr<GUIWidget> m_banner;
    std::vector<int> m_infoIds;
    std::string m_npcPicture;
    std::string m_titleText;
    std::string m_moneyText;
};

}  // namespace Levelup
}  // namespace Gui
