/*
 * Shows the fighters' stances with their titles beside the mana bar, with a rage or action points
 * bar in a second row when one is visible. The constructor builds all parts with layout blocked;
 * later passes enter through updateLayout(), which lets layoutRows() choose between one and two
 * rows. Mana and rage gains take another path: onEvent() only queues a symbol for each, and
 * update() releases them one by one onto the matching bar and removes them when they have
 * finished.
 */
#include "modules/fight_screen/GUIFightStands.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/FlightSymbolSmall.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

const std::string kStandsImages = "static/data/gui/fight/";
const char* const kManaBackground = "static/data/gui/fight/fightPanelManaBg.png";
const char* const kOrnament = "static/data/gui/fight/fight_manabar_left.png";
const char* const kStanceAttack = "static/data/gui/fight/buttons/stanceAttack.png";
const char* const kStanceGuard = "static/data/gui/fight/buttons/stanceGuard.png";
const char* const kStanceMagic = "static/data/gui/fight/buttons/stanceMagic.png";
// A stance record's "title" and "type".
constexpr PropertyBag::Field kStandTitle = 3;
constexpr PropertyBag::Field kStandType = 4;

constexpr std::uint32_t kCentreXBottom = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
constexpr std::uint32_t kLeftBottom = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;

// Measures the picture through a temporary sprite. The constructor and layoutRows() both use it,
// so bars and panel share one size.
cocos2d::CCSize backgroundSize() {
    auto background = GUISprite::create(kManaBackground);
    return cocos2d::CCSize(static_cast<float>(background->getWidth()), static_cast<float>(background->getHeight()));
}

// Returns the frame and hands its label back through the parameter, because applyStance() later
// writes to the label and finds the frame as its parent.
std::shared_ptr<GUIFrame> titleFrame(std::shared_ptr<GUILabel>& label) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(2, 0);
    frame->setLayoutAlign(3);
    const int margin = S(4.f);
    frame->setPadding(margin, margin, margin, margin);
    label = GUILabel::create(std::string(), Gui::getNormalOutlinedFontPath(), S(160.f), 1, false);
    label->setColor(Gui::getNamedColor("lightYellow"));
    label->setLineSpacing(-6);
    frame->addChild(label, 0.f);
    // On a dark plate, shown while there is a title: the arena under it is of any shade.
    if (auto plate = GUIFigurePlate::createTiles()) frame->addDecoration(plate);
    // The title starts empty, so the plate at index 0 starts hidden; applyStance() switches it
    // with the text.
    frame->hideDecoration(0);
    return frame;
}

/// The int parameter of the event; false when it is missing or of another type.
bool intParam(const EventParams& params, const char* key, int& value) {
    auto it = params.find(key);
    if (it == params.end()) return false;
    // The pointer form of any_cast gives null unless the stored type is exactly int, so a long or
    // a short is refused rather than converted. The caller's value is then left untouched.
    const int* stored = boost::any_cast<int>(&it->second);
    if (!stored) return false;
    value = *stored;
    return true;
}

}  // namespace

GUIFightStands::GUIFightStands() {
    // The rows are laid out when the fight control has chosen the bars, not while they are made.
    m_inLayout = true;
    m_stanceOffset = S(32.f);
    const cocos2d::CCSize size = backgroundSize();
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    const int y0 = S(4.f);

    m_manaBar = GUIProgressBar::create(size);
    if (auto background = Tileset::createSingle(0, kStandsImages + "fightPanelManaBg.png", 8))
        m_manaBar->addDecoration(background);
    if (auto fill = Tileset::createSingle(0, kStandsImages + "fightPanelManaFill.png", 8)) m_manaBar->setFill(fill);
    m_manaBar->setPosition(0, y0, kLeftBottom);
    auto left = GUISprite::create(kOrnament);
    left->setPosition(-S(4.f), m_manaBar->getHeight() / 2, Gui::Units::kCentre);
    m_manaBar->addChild(left, 2.f);
    auto right = GUISprite::create(kOrnament);
    // The same ornament picture serves both ends, mirrored here.
    right->setFlipX(true);
    right->setPosition(S(4.f) + m_manaBar->getWidth(), m_manaBar->getHeight() / 2, Gui::Units::kCentre);
    m_manaBar->addChild(right, 2.f);
    addChild(m_manaBar, 2.f);

    m_rageBar = GUIProgressBar::create(size);
    if (auto background = Tileset::createSingle(0, kStandsImages + "fightPanelManaBg.png", 8))
        m_rageBar->addDecoration(background);
    if (auto more = Tileset::createSingle(1, kStandsImages + "fightPanelManaFillMore.png", 8)) {
        // The bar's fill is the same picture untinted, so the filled part stands out against this
        // copy at about half brightness.
        more->setColor(cocos2d::ccColor3B{128, 128, 128});
        m_rageBar->addDecoration(more);
    }
    if (auto fill = Tileset::createSingle(0, kStandsImages + "fightPanelManaFillMore.png", 8)) m_rageBar->setFill(fill);
    // While this bar and the action points bar are both hidden, layoutRows() keeps the panel at
    // one row.
    m_rageBar->setVisible(false);
    m_rageBar->setPosition(0, y0, kLeftBottom);
    addChild(m_rageBar, 1.f);

    m_actionPointsBar = GUIActionPointsBar::create();
    m_actionPointsBar->setPosition(0, y0, kLeftBottom);
    addChild(m_actionPointsBar, 1.f);

    m_ownStance = GUISprite::create(kStanceGuard);
    m_oppStance = GUISprite::create(kStanceGuard);
    addChild(m_ownStance, 3.f);
    addChild(m_oppStance, 3.f);
    m_ownLabelFrame = titleFrame(m_ownStanceLabel);
    m_oppLabelFrame = titleFrame(m_oppStanceLabel);
    // Needs both stance icons, both title frames and the mana bar's height, so it follows their
    // creation.
    placeStances(S(8.f) + m_manaBar->getHeight() + y0);
    addChild(m_ownLabelFrame, 0.f);
    addChild(m_oppLabelFrame, 0.f);

    m_inLayout = false;
    FightModel* fight = FightModel::getInstance();
    // Registered last, when the bars that the symbols will use exist.
    fight->addListener(BusEvent::kFightManaGained, this);
    fight->addListener(BusEvent::kFightRageGained, this);
}

GUIFightStands::~GUIFightStands() {
    // The model holds plain pointers to this panel, so both registrations are undone here.
    FightModel* fight = FightModel::getInstance();
    fight->removeListener(BusEvent::kFightManaGained, this);
    fight->removeListener(BusEvent::kFightRageGained, this);
}

std::shared_ptr<GUIFightStands> GUIFightStands::create() {
    auto panel = std::make_shared<GUIFightStands>();
    panel->init();
    return panel;
}

int GUIFightStands::getPadWidth() const {
    // Not clamped: a panel narrower than S(540) gives a negative width.
    return getWidth() - S(540.f);
}

// Centres each stance icon half the offset outside its edge of the panel. The titles are placed
// from the icons' edges, so the icons have to be moved first.
void GUIFightStands::placeStances(int titleY) {
    const int y0 = S(4.f);
    m_ownStance->setPosition(-m_stanceOffset / 2, y0, kCentreXBottom);
    m_oppStance->setPosition(getWidth() + m_stanceOffset / 2, y0, kCentreXBottom);
    m_ownLabelFrame->setPosition(S(40.f) + m_ownStance->getRight() - m_stanceOffset, titleY, kCentreXBottom);
    m_oppLabelFrame->setPosition(m_stanceOffset + m_oppStance->getLeft() - S(50.f), titleY, kCentreXBottom);
}

void GUIFightStands::updateLayout() {
    // Resizing the panel runs the layout pass again.
    if (m_inLayout || !m_manaBar || !m_rageBar || !m_actionPointsBar || !m_ownLabelFrame || !m_oppLabelFrame)
        return;
    // Set before layoutRows(), whose setSize() would otherwise call back into this method without
    // end.
    m_inLayout = true;
    layoutRows();
    m_inLayout = false;
}

void GUIFightStands::layoutRows() {
    const cocos2d::CCSize size = backgroundSize();
    const int y0 = S(4.f);
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Rage and action points share the second row, so either one being visible is enough to open
    // it.
    const bool oneRow = !m_rageBar->isVisible() && !m_actionPointsBar->isVisible();
    setSize(width, oneRow ? height : 2 * height);
    m_manaBar->setPosition(0, y0, kLeftBottom);
    if (oneRow) {
        // If S() left numbers unchanged and the bar were 40 high, the titles would stand at 8 + 40
        // + 4 = 52 here and at 8 + 80 = 88 with two rows.
        placeStances(S(8.f) + m_manaBar->getHeight() + y0);
        return;
    }
    placeStances(S(8.f) + 2 * m_manaBar->getHeight());
    // The second row starts at the bar's height while the mana bar itself starts S(4) up, so they
    // overlap by S(4). The mana bar was added with the higher order, 2 against 1, and lies on top
    // there.
    m_rageBar->setPosition(0, m_manaBar->getHeight(), kLeftBottom);
    m_actionPointsBar->setPosition(0, m_manaBar->getHeight(), kLeftBottom);
}

void GUIFightStands::applyStance(const FightStand* stand, GUISprite& icon, GUILabel& title) {
    // Without a record the last stance stays on show.
    if (!stand) return;
    const std::string name =
        World::getInstance()->getFightConstName("standType", stand->m_fields.getInt(kStandType));
    // A type with none of these three names keeps the previous picture, though the title below
    // still changes.
    if (name == "attack")
        icon.setImage(kStanceAttack, false);
    else if (name == "defend")
        icon.setImage(kStanceGuard, false);
    else if (name == "magic")
        icon.setImage(kStanceMagic, false);
    title.setText(stand->m_fields.getString(kStandTitle));
    // The dark plate is shown only behind text, so an empty title leaves no bare plate over the
    // arena.
    if (GUIFrame* frame = title.getParentFrame()) {
        if (title.getText().empty())
            frame->hideDecoration(0);
        else
            frame->showDecoration(0);
    }
}

void GUIFightStands::setOwnStance(const FightStand* stand) {
    applyStance(stand, *m_ownStance, *m_ownStanceLabel);
}

void GUIFightStands::setOpponentStance(const FightStand* stand) {
    applyStance(stand, *m_oppStance, *m_oppStanceLabel);
}

void GUIFightStands::setOpponentStanceVisible(bool visible) {
    // Icon and title are separate children of the panel, so both have to be switched.
    m_oppStance->setVisible(visible);
    m_oppLabelFrame->setVisible(visible);
}

void GUIFightStands::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (sender == FightModel::getInstance()) {
        int value = 0;
        // Nothing is drawn yet, so several gains arriving together do not cover each other. An
        // event without a proper int value adds no symbol.
        if (eventId == BusEvent::kFightManaGained && intParam(params, "mp", value))
            m_pendingSymbols.push_back(FlightSymbolSmall::create(value, false));
        else if (eventId == BusEvent::kFightRageGained && intParam(params, "rage", value))
            m_pendingSymbols.push_back(FlightSymbolSmall::create(value, true));
    }
    GUIFrame::onEvent(eventId, sender, params);
}

GUIProgressBar& GUIFightStands::barOf(const FlightSymbolSmall& symbol) const {
    // Used for both adding and removing, so a symbol is taken off the same bar it was put on.
    return symbol.isRed() ? *m_rageBar : *m_manaBar;
}

void GUIFightStands::update(float dt) {
    // The delay counts calls of update(), not seconds. Were it 10, a symbol shown in call 1 would
    // leave 9, call 10 would bring it to 0 and the next would appear in call 11.
    if (m_symbolDelay <= 0) {
        for (const auto& symbol : m_pendingSymbols) {
            if (symbol->isShown()) continue;
            symbol->setShown(true);
            GUIProgressBar& bar = barOf(*symbol);
            // Starts at the end of the filled part, S(14) below the bar's bottom edge: a bar 400
            // wide at 25 percent gives x = 100. The place is taken once, when the symbol is shown.
            symbol->setPosition(bar.getWidth() * bar.getPercent() / 100, -S(14.f), kLeftBottom);
            bar.addChild(symbol, 0.f);
            m_symbolDelay = kSymbolDelayFrames;
            // One symbol per call; the others wait in the queue for the delay to run out.
            break;
        }
    }
    if (m_symbolDelay > 0) --m_symbolDelay;
    for (auto it = m_pendingSymbols.begin(); it != m_pendingSymbols.end();) {
        // Symbols still waiting are kept whatever isFinished() says, since they have no bar to be
        // removed from.
        if ((*it)->isShown() && (*it)->isFinished()) {
            barOf(**it).removeChild(*it);
            // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
            it = m_pendingSymbols.erase(it);
        } else {
            ++it;
        }
    }
    GUIFrame::update(dt);
}
