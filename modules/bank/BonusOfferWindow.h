#pragma once
// The purchase-doubling offer ("bonusOfferWindow"): while the server grants a 100 % money bonus
// with a future expiry the reals bought in the bank are doubled, up to an optional limit. Opens
// and closes itself on bus 228 (left alone while "delay" is set: the daily gift window holds it);
// its buttons go to the bank or back to the game.

#include <memory>
#include <optional>
#include <string>

#include "modules/bank/BonusWindowBase.h"

class GUIFrame;
class GUIWidget;
class GUICustomRichTextView;

namespace Modules {
namespace Bonus {

class OfferWindow : public WindowBase {
public:
    /// The flag is not used.
    explicit OfferWindow(bool flag = false);
    ~OfferWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool getFlag() const { return m_flag; }
    const std::optional<int>& getLimit() const { return m_limit; }
    const std::shared_ptr<GUIWidget>& getBankButton() const { return m_bankButton; }
    const std::shared_ptr<GUIWidget>& getContinueButton() const { return m_continueButton; }
    const std::shared_ptr<GUICustomRichTextView>& getOfferText() const { return m_offerText; }

private:
    void buildContent(const std::shared_ptr<GUIFrame>& content);

    bool m_flag = false;
    std::shared_ptr<GUIWidget> m_bankButton;
    std::shared_ptr<GUIWidget> m_continueButton;
    std::shared_ptr<GUICustomRichTextView> m_offerText;
    std::optional<int> m_limit;
};

}  // namespace Bonus
}  // namespace Modules
