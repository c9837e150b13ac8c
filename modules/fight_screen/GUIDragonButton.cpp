/*
 * Wraps an avatar of the player's dragon in an auto-sized frame and turns a click on it into a
 * summon request. The constructor makes the frame the avatar's target, so a click comes back
 * through onWidgetEvent, which runs summonDragon and hides the frame only when that returns true.
 * Whether a summon is allowed is decided by an expression from the dragon settings, and the
 * context it was evaluated in then supplies the text of a refusal.
 */
#include "modules/fight_screen/GUIDragonButton.h"

#include <cmath>
#include <list>

#include "core/amf/Amf.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
namespace dragon {

// "dragonSettings" "summonCond".
constexpr PropertyBag::Field kSummonCond = 8;

}  // namespace dragon
}  // namespace

GUIDragonButton::GUIDragonButton() {
    setLayout(kLayoutVertical, 0);
    setAutoWidth(true);
    setAutoHeight(true);
    m_avatar = GUIDragonAvatar::create(0);
    m_avatar->setTarget(this, 0);
    m_avatar->setIgnoreInput(false);
    m_avatar->setAltText(localizeCopy("Дракон"), true);
    addChild(m_avatar, 0.f);
    UserVO* user = World::getInstance()->getUserVO();
    if (user && user->getDragon().getTemplate()) m_avatar->setDragon(*user->getDragon().getTemplate(), 1);
}

// getAvatar hands out shared ownership, so the avatar may outlive this frame; clearing its target
// keeps it from reporting clicks to a destroyed object.
GUIDragonButton::~GUIDragonButton() {
    if (m_avatar) m_avatar->setTarget(nullptr, 0);
}

void GUIDragonButton::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code != kUiClicked || sender != m_avatar.get()) return;
    if (summonDragon()) GUIWidget::setVisible(false);
}

bool GUIDragonButton::summonDragon() {
    if (FightModel::getInstance()->isFinishAnnounced()) return false;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const ExpressionTree& condition = world->getDragonSettings().m_fields.getExpression(dragon::kSummonCond);
    ExpressionContext context(user, user, 0);
    const double result = condition.evaluate(context);
    // Only an exact zero refuses: 1, -1 and 0.5 all summon, and so does NaN.
    if (result != 0.0 || std::isnan(result)) {
        core::Amf flags(core::AmfKind::Array);
        flags["urgent"] = true;
        CommandsManager::getInstance()->applyEventFlags(SummonDragonCmd::create(), flags,
                                                        CommandQueues::fight);
        return true;
    }
    // Has to be read after evaluate, from the same context; an empty message gives way to the
    // general text.
    std::string text = context.getMessage();
    if (text.empty()) text = localizeCopy("Невозможно призвать дракона");
    // Without a main GUI the refusal is silent, but false is still returned and the button stays
    // visible.
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI()) {
        std::list<GUIAlertButtonWithTag> buttons;
        buttons.emplace_back(nullptr, localizeCopy("Закрыть"), "Green", 0);
        gui->showAlert(localizeCopy("Дракон"), text, buttons, false, true, nullptr);
    }
    return false;
}
