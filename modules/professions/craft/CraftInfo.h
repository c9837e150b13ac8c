#pragma once
// The recipe panel of a crafting page: the recipe's scheme with its state, the ingredients with
// the counts held against the counts needed (buy buttons once learned), the result, the
// description and the crafting button: create (free or for a price) or finish a running creation
// early for real money. A countdown with a bar shows a running creation or cooldown. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

struct Recipe;
struct RecipeIngredient;
class GUIItemCell;
class GUILabel;
class GUIListPanel;
class GUIMoney;
class GUIProgressBar;
class GUICustomRichTextView;
class GUIWidget;
namespace Gui::Default::Button::Detail {
class ButtonWithTextImplFrame;
}

namespace Gui {
namespace Professions {
namespace Craft {

class Info : public GUIFrame {
public:
    using Ingredients = std::vector<const RecipeIngredient*>;

    Info();
    ~Info() override;

    void init() override;
    void update(float dt) override;
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Shows the recipe (null: the hint) with its ingredients in their order.
    void setRecipe(const Recipe* recipe, const Ingredients* ingredients, bool highlightScheme);
    void refresh() { rebuild(false); }

    /// 0: no scheme held, 1: the scheme held but not studied, 2: learned.
    static int schemeState(const Recipe& recipe);
    /// The time left in whole hours, minutes and seconds ("1 ч. 2 м. 5 с.", "1 м. 5 с.", "5 с.").
    static std::string timeText(int seconds);

    // ---- read by tests ----
    const Recipe* getRecipe() const { return m_recipe; }
    const std::shared_ptr<GUIFrame>& getHintFrame() const { return m_hint; }
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_content; }
    const std::shared_ptr<Default::Button::Detail::ButtonWithTextImplFrame>& getActionButton() const { return m_button; }
    const std::shared_ptr<GUIMoney>& getButtonMoney() const { return m_buttonMoney; }
    const std::shared_ptr<GUIFrame>& getIngredientsGrid() const { return m_grid; }
    const std::shared_ptr<GUIFrame>& getCountdownFrame() const { return m_countdown; }
    const std::shared_ptr<GUICustomRichTextView>& getCountdownText() const { return m_countdownText; }
    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_bar; }
    const std::shared_ptr<GUIItemCell>& getSchemeCell() const { return m_schemeCell; }
    const std::shared_ptr<GUIItemCell>& getResultCell() const { return m_resultCell; }
    const std::shared_ptr<GUILabel>& getSchemeStateLabel() const { return m_schemeState; }
    const std::shared_ptr<GUIFrame>& getButtonArea() const { return m_buttonArea; }
    const std::string& getCountdownLine() const { return m_countdownLine; }
    const std::string& getSchemeStateText() const { return m_schemeStateText; }
    const std::string& getButtonCaption() const { return m_buttonCaption; }
    bool hasAction() const { return m_action != nullptr; }
    /// Runs the button's action as its click does.
    void clickAction();
    /// Runs the countdown at once (as its half-second pacing does).
    void refreshCountdown();

private:
    void rebuild(bool highlightScheme);
    void showCountdown(double end, const char* format, int duration, bool falling);
    void startCrafting();
    void confirmEarlyFinish();

    const Recipe* m_recipe = nullptr;
    const Ingredients* m_ingredients = nullptr;
    std::shared_ptr<GUIFrame> m_hint, m_content, m_listContent, m_schemePanel, m_ingredientsPanel, m_grid, m_arrow,
        m_resultPanel, m_resultRow, m_resultColumn, m_buttonArea, m_countdown, m_countdownHolder, m_progressHolder,
        m_descriptionFrame, m_schemeColumn;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIItemCell> m_schemeCell, m_resultCell;
    std::shared_ptr<GUILabel> m_schemeTitle, m_schemeKind, m_schemeState, m_resultTitle, m_resultKind;
    std::shared_ptr<GUIWidget> m_separator;
    std::shared_ptr<Default::Button::Detail::ButtonWithTextImplFrame> m_button;
    std::shared_ptr<GUIMoney> m_buttonMoney;
    std::shared_ptr<GUICustomRichTextView> m_countdownText, m_description;
    std::shared_ptr<GUIProgressBar> m_bar;
    void (Info::*m_action)() = nullptr;
    float m_elapsed = 0.f;
    bool m_sizing = false;
    std::string m_countdownLine;
    std::string m_schemeStateText;
    std::string m_buttonCaption;
};

}  // namespace Craft
}  // namespace Professions
}  // namespace Gui
