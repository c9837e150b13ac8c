/*
 * Shows two halves side by side, a countdown to the end of the battleground's phase and the value
 * of the phase's attribute, both read from the user's battleground object. `init` builds the
 * widgets with placeholder texts; nothing counts or listens until `refresh` is called. From then
 * on `update` renews the time about once a second, a status event runs the whole `refresh` again
 * and an attribute event renews the value alone. `reset` ends this, and `refresh` itself begins
 * with it.
 */
#include "modules/sea/fight/GUISeaFightStatus.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "core/utils/Hooks.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kSeaStatusFont = "static/data/font/normal_gradient.fnt";
const char* const kSeaStatusPanel = "static/data/gui/panels/panel16";
const char* const kSeaStatusSeparator = "static/data/gui/panels/panel16Separator";
// The field of the phase's attribute that holds the code under which the battleground stores the
// value.
constexpr PropertyBag::Field kSeaStatusAttrCode = 2;
constexpr std::uint32_t kSeaStatusCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kSeaStatusTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;    // 17
constexpr std::uint32_t kSeaStatusBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;   // 0x24

// Both halves share this row: an icon and a label, centred vertically with S(8) between them and
// at the sides.
std::shared_ptr<GUIFrame> makeSeaStatusHalf(int width, int height) {
    auto half = GUIFrame::create(width, height);
    half->setLayout(GUIFrame::kLayoutHorizontal, S(8.f));
    half->setLayoutAlign(GUIWidget::kAlignCenterY);
    half->setPadding(S(8.f), 0, S(8.f), 0);
    return half;
}

const BgVO& seaBattleground() { return World::getInstance()->getUserVO()->getBattleground(); }

}  // namespace

// The listeners are registered with a plain `this`, so they must be gone before the object is.
GUISeaFightStatus::~GUISeaFightStatus() { stopListening(); }

void GUISeaFightStatus::init() {
    RecordableFrame::init();
    if (auto panel = Tileset::create(0, kSeaStatusPanel, 8)) addDecoration(panel);
    // The size is set before the children are made, because the separator and both halves are
    // measured from it.
    setSize(S(680.f), S(80.f));

    auto separator = GUIFrame::create();
    // Without the tileset the separator is still added, as an empty frame with no line in it.
    if (auto line = Tileset::create(0, kSeaStatusSeparator, 8)) {
        separator->setSize(line->getBordersWidth(),
                           getHeight() - getPaddingTop() - getPaddingBottom() - S(20.f));
        separator->addDecoration(line);
    }
    separator->setLayoutIgnored(true);
    separator->setPosition(getWidth() / 2, getHeight() / 2, kSeaStatusCentred);
    addChild(separator, 0.f, 0);

    m_timeHalf = makeSeaStatusHalf(getWidth() / 2, getHeight());
    m_timeHalf->addChild(GUISprite::create("static/data/gui/icons/clock.png"), 0.f, 0);
    // A sample text that stands until the first `refreshTimer`; the "120" below is likewise
    // replaced by `refreshAttrValue`.
    m_timeLabel = GUILabel::create(localize(std::string("14 мин. 50 сек.")), kSeaStatusFont, 0, 0, false);
    m_timeHalf->addChild(m_timeLabel, 0.f, 0);
    addChild(m_timeHalf, 0.f, 0);

    m_valueHalf = makeSeaStatusHalf(getWidth() / 2, getHeight());
    m_valueHalf->setPosition(getWidth() / 2, 0, kSeaStatusBottomLeft);
    m_valueHalf->addChild(GUISprite::create("static/data/gui/icons/moneyBagIcon.png"), 0.f, 0);
    m_valueLabel = GUILabel::create("120", kSeaStatusFont, 0, 0, false);
    m_valueHalf->addChild(m_valueLabel, 0.f, 0);
    addChild(m_valueHalf, 0.f, 0);
    place();
}

// Hangs the panel by its top centre just below the main screen's top panel. Without a main GUI the
// position is left as it was, and `refresh` tries again.
void GUISeaFightStatus::place() {
    auto main = World::getInstance()->getMainGUI();
    if (!main) return;
    setPosition(main->getWidth() / 2, main->getHeight() - main->getTopPanelHeight(false), kSeaStatusTopCentre);
}

void GUISeaFightStatus::stopListening() {
    Model::getInstance()->removeListener(BusEvent::kBattlegroundStatus, this);
    Model::getInstance()->removeListener(BusEvent::kBattlegroundAttrsChanged, this);
}

void GUISeaFightStatus::refresh() {
    logCall("refresh");
    // Clears the previous state first: the value half, perhaps hidden in an earlier phase, is
    // visible again, and the old registrations are removed, so repeated refreshes do not pile them
    // up.
    reset();
    m_countdown = 1.f;
    refreshTimer();
    // Hides the whole half, money bag included, when the phase has no attribute; emptying the
    // label alone would leave the icon standing.
    if (!seaBattleground().getPhaseAttr() && m_valueHalf) m_valueHalf->setVisible(false);
    refreshAttrValue();
    Model::getInstance()->addListener(BusEvent::kBattlegroundStatus, this);
    Model::getInstance()->addListener(BusEvent::kBattlegroundAttrsChanged, this);
    place();
}

void GUISeaFightStatus::reset() {
    logCall("reset");
    // Zero means stopped: `update` counts only while this is above 0.
    m_countdown = 0.f;
    if (m_valueHalf) m_valueHalf->setVisible(true);
    stopListening();
}

void GUISeaFightStatus::refreshTimer() {
    // Taken from the server clock each time rather than counted down locally, so uneven frames
    // cause no drift. With the phase ending at 1000 and the clock at 970 it is 30; at 1005 it is
    // -5 and the label shows "0".
    m_secondsLeft = seaBattleground().getPhaseFinishTime() - Utils::serverTime();
    if (!m_timeLabel) return;
    m_timeLabel->setText(m_secondsLeft >= 0 ? Utils::formatDuration(Utils::serverInt(m_secondsLeft), false, 2)
                                            : std::string("0"));
}

// The lookup takes two steps: the phase's attribute gives a code, and the battleground gives the
// number stored under that code.
void GUISeaFightStatus::refreshAttrValue() {
    if (!m_valueLabel) return;
    const BgVO& bg = seaBattleground();
    const Attr* attr = bg.getPhaseAttr();
    m_valueLabel->setText(
        attr ? formatString("%i", Utils::serverInt(bg.getAttr(attr->m_fields.getString(kSeaStatusAttrCode))))
             : std::string());
}

void GUISeaFightStatus::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBattlegroundStatus) {
        // A new phase may bring another end time and another attribute or none, so everything is
        // read again, not just the timer.
        refresh();
    } else if (eventId == BusEvent::kBattlegroundAttrsChanged) {
        refreshAttrValue();
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUISeaFightStatus::update(float dt) {
    if (m_countdown > 0.f) {
        m_countdown -= dt;
        if (m_countdown <= 0.f) {
            // Restarts from a full second without carrying the overshoot: with 0.02 left and a dt
            // of 0.05 the next wait is 1, not 0.97. The text stays right, since it is computed
            // from the clock.
            m_countdown = 1.f;
            refreshTimer();
        }
    }
    RecordableFrame::update(dt);
}
