#pragma once
// The dragon choice of a player without a dragon: the description, the choice item's cell
// ("firstLevel" rank's item; its overlay shown while the bag holds none), the title, the
// first-rank kinds of the dragon group with their avatars, the warning about the change price,
// "Пробный бой" and "Выбрать дракона" (grey until a kind is chosen). The client's level and item
// checks only spare a refused call: the server decides. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class GUIDragonsList;
class GUIFrameButton;
class GUICustomRichTextView;
class GUILabel;
class GUIItemCell;
class GUIListPanel;
class GUISeparator;

class GUIDragonCreateFrame : public GUIFrame {
public:
    GUIDragonCreateFrame(int width, int height);
    ~GUIDragonCreateFrame() override;

    static std::shared_ptr<GUIDragonCreateFrame> create(int width, int height);

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the choice item's count in the bag again.
    void updateItemCell();
    void setTaskTarget(const TargetObjectVO& target);
    void clearTaskTarget();

    /// The first-rank templates of the dragon group, by (element, gender), the higher id winning;
    /// the first rank's level is that of the "firstLevel" rank (0 without one).
    static std::vector<int> choiceTemplates();
    /// The "firstLevel" rank's item template; 0 without the rank.
    static int choiceItemTplId();
    /// Selects the kind of that template with the template's avatar; 0 clears the choice.
    void selectKind(int botTplId);
    /// The template of the selected avatar; 0 for none.
    int getSelectedBotTplId() const;
    const std::shared_ptr<GUIDragonsList>& getDragonsList() const { return m_list; }

    /// Whether the player holds the choice item in the bag.
    static bool ownsChoiceItem();
    const std::shared_ptr<GUICustomRichTextView>& getDescription() const { return m_description; }
    const std::shared_ptr<GUIItemCell>& getItemCell() const { return m_itemCell; }
    const std::shared_ptr<GUILabel>& getTitle() const { return m_title; }
    const std::shared_ptr<GUIListPanel>& getPanel() const { return m_panel; }
    const std::shared_ptr<GUICustomRichTextView>& getWarning() const { return m_warning; }
    const std::shared_ptr<GUIFrameButton>& getTestFightButton() const { return m_testFightButton; }
    const std::shared_ptr<GUIFrameButton>& getChooseButton() const { return m_chooseButton; }

private:
    void build();
    void updateButtons();
    /// After a test fight or a choice: nothing selected, the test fight off, the warning hidden.
    void clearChoice();
    void choose();

    std::shared_ptr<GUIListPanel> m_panel;
    std::shared_ptr<GUICustomRichTextView> m_description;
    std::shared_ptr<GUIItemCell> m_itemCell;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUICustomRichTextView> m_warning;
    std::shared_ptr<GUIDragonsList> m_list;
    std::shared_ptr<GUIFrameButton> m_testFightButton;
    std::shared_ptr<GUIFrameButton> m_chooseButton;
};
