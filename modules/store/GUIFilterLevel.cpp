/*
 * Builds a row of two number fields, a dash and a button, and turns clicks, wheel steps and number
 * pad answers into new field texts. The field text is the sole store of a level, and its
 * visibility decides whether that level counts. A click on a field records it as the edited one
 * and registers on the event bus. The pad's answer then arrives in onEvent, which writes it to the
 * recorded field. Changes made by the user end in notifyChanged, while the setters and reset stay
 * silent.
 */
#include "modules/store/GUIFilterLevel.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionButton.h"
#include "records/Settings.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kFilterLevelCap = 16;
const char* const kLevelFieldFont = "static/data/font/invert.fnt";
const char* const kLevelDashImage = "static/data/gui/auction/auction_dash.png";
const char* const kLevelButtonNormal = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
const char* const kLevelButtonSelected = "static/data/gui/tilesets/general/buttons/btn_green_green_pressed_h44_";

// Gives 0 when there is no world. The wheel handler takes 0 as no upper limit, and reset then
// writes "0" into the upper field as well.
int levelCap() {
    World* world = World::getInstance();
    return world ? world->getSettings().m_fields.getInt(kFilterLevelCap) : 0;
}

// Visibility is tested before the text: with a cap of 60, reset(false) leaves "60" in the upper
// field, yet its level reads as 0.
int levelOf(const std::shared_ptr<GUIInputNumber>& field) {
    if (!field || !field->isTextVisible()) return 0;
    return Utils::textInt(field->getText());
}

}  // namespace

GUIFilterLevel::GUIFilterLevel(GUIWidget* target) : m_notify(target) {
    const int width = S(440.f);
    const int height = S(120.f);
    const int left = S(32.f);
    const int right = S(16.f);
    setSize(width, height);
    setPadding(left, S(8.f), right, S(8.f));
    const int innerWidth = width - left - right;
    const int innerHeight = height - S(8.f) - S(8.f);

    // Everything lies in one row frame of the filter's size, so that a caption can go above it.
    m_row = GUIFrame::create(width, height);
    m_row->setLayoutIgnored(true);
    m_row->setPosition(0, 0, kAlignLeft | kAlignBottom);

    // The division is done on integers, before the cast, so a fraction is dropped. If S left its
    // values unscaled, the inner width would be 440 - 32 - 16 = 392 and each field 98 wide.
    const float fieldWidth = static_cast<float>(innerWidth / 4);
    const float fieldHeight = static_cast<float>(innerHeight - S(8.f));
    // Both fields report here under the same event id 0, so onWidgetEvent tells them apart by the
    // sender pointer.
    auto makeField = [&] {
        auto field = GUIInputNumber::createSized(fieldWidth, fieldHeight, kLevelFieldFont,
                                                 cocos2d::ccColor3B{255, 255, 255}, true);
        field->setLayoutIgnored(true);
        field->setTarget(this, 0);
        return field;
    };
    m_lowerField = makeField();
    m_lowerField->setPosition(left, height / 2, kAlignLeft | kAlignCenterY);
    m_row->addChild(m_lowerField);

    // The places to the right are counted from the width the field really has. The dash is centred
    // 20 units after it and the upper field starts at 40, which puts the dash in the middle of the
    // gap.
    const int lowerWidth = m_lowerField->getWidth();
    m_dash = GUISprite::create(kLevelDashImage);
    // The image may fail to load. The upper field's place does not depend on the sprite, so the
    // row then just has an empty gap.
    if (m_dash) {
        m_dash->setLayoutIgnored(true);
        m_dash->setPosition(left + lowerWidth + S(20.f), height / 2, kAlignCenterX | kAlignCenterY);
        m_row->addChild(m_dash);
    }

    m_upperField = makeField();
    m_upperField->setPosition(left + lowerWidth + S(40.f), height / 2, kAlignLeft | kAlignCenterY);
    m_row->addChild(m_upperField);

    m_allLevelsButton = GUIAuctionButton::createWithLabel(S(158.f), Utils::replaceAll(localize("Все уровни"), " ", "\n"),
                                                          kLevelButtonNormal, kLevelButtonSelected);
    m_allLevelsButton->setLayoutIgnored(true);
    m_allLevelsButton->setPosition(width - right, height / 2, kAlignRight | kAlignCenterY);
    m_allLevelsButton->setTarget(this, 0);
    m_row->addChild(m_allLevelsButton);

    addChild(m_row);
    // Has to follow the creation of both fields, because reset returns at once when either is
    // missing.
    reset(false);
}

// The bus is given a plain this pointer, so the registration must end before the object does.
GUIFilterLevel::~GUIFilterLevel() { stopListening(); }

int GUIFilterLevel::getMinLevel() const { return levelOf(m_lowerField); }
int GUIFilterLevel::getMaxLevel() const { return levelOf(m_upperField); }
void GUIFilterLevel::setMinLevel(int level) { showLevel(m_lowerField, level); }
void GUIFilterLevel::setMaxLevel(int level) { showLevel(m_upperField, level); }

// The texts are written even when they are to be hidden, so that a later showBoth reveals 0 and
// the cap and not old levels. With a cap of 60 the getters give 0 and 60 after reset(true), 0 and
// 0 after reset(false).
void GUIFilterLevel::reset(bool showValues) {
    if (!m_lowerField || !m_upperField) return;
    m_lowerField->setText("0");
    m_upperField->setText(std::to_string(levelCap()));
    m_lowerField->setTextVisible(showValues);
    m_upperField->setTextVisible(showValues);
    stopListening();
}

// The filter's height is worked out once, from the first text; later calls replace the text alone.
void GUIFilterLevel::setCaption(const std::string& text) {
    if (m_caption) {
        m_caption->setText(text);
        return;
    }
    m_caption = GUILabel::create(text, "static/data/font/large_bold.fnt", 0, 1, false);
    m_caption->setColor(Gui::getNamedColor("standart"));
    m_caption->setLayoutIgnored(true);
    // The row is anchored to the bottom, so the added height opens up above it. With a row of 120,
    // a gap of 4 and a caption of 30, the filter becomes 154 high and the caption's lower edge
    // lies at 124.
    const int rowHeight = m_row->getHeight();
    setSize(getWidth(), rowHeight + S(4.f) + m_caption->getHeight());
    m_caption->setPosition(getWidth() / 2, rowHeight + S(4.f), kAlignCenterX | kAlignBottom);
    addChild(m_caption);
}

bool GUIFilterLevel::isListening() const {
    return Model::getInstance()->hasListener(BusEvent::kNumpadConfirmed, this);
}

void GUIFilterLevel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (code == kUiClicked && sender == m_allLevelsButton.get()) {
        reset(true);
        notifyChanged();
        return;
    }
    const bool lower = sender == m_lowerField.get();
    if (!lower && sender != m_upperField.get()) return;
    const std::shared_ptr<GUIInputNumber>& field = lower ? m_lowerField : m_upperField;
    if (code == kUiClicked) {
        // The pad's answer carries a value but no field, so onEvent depends on this pointer to
        // know where to write it.
        m_editedField = field;
        stopListening();
        World* world = World::getInstance();
        // The start value is taken from the text, not through levelOf, so a hidden upper field
        // opens the pad with the cap it holds and not with 0.
        if (const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr)
            gui->showNumpad(kNumpadName, localize(lower ? "Минимальный уровень" : "Максимальный уровень"),
                            std::string(), Utils::textInt(field->getText()), levelCap(),
                            field->getCenterInMainGui());
        startListening();
    } else if (code == kUiWheel) {
        // Both ends start to count with the first wheel step: in a new filter with a cap of 60,
        // one step up on the lower field gives the range 1 to 60.
        showBoth();
        int value = Utils::textInt(field->getText());
        const int cap = levelCap();
        // Just the sign of the wheel value matters, so each event moves the level by one. At 0 or
        // at the cap the number stays as it is, but the target is still notified.
        if (point.value > 0.f) {
            if (cap == 0 || value < cap) ++value;
        } else if (point.value < 0.f) {
            if (value > 0) --value;
        }
        field->setText(std::to_string(value));
        notifyChanged();
    }
}

// A confirmation leaves the registration in place; the release event ends it. The base class gets
// every event too, handled here or not.
void GUIFilterLevel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNumpadConfirmed && m_editedField) {
        // A number pad answer without an int value is not a level.
        const auto it = params.find("value");
        // The type must match exactly: any_cast to int throws for any other held type.
        if (it != params.end() && it->second.type() == typeid(int)) {
            m_editedField->setText(std::to_string(boost::any_cast<int>(it->second)));
            showBoth();
            notifyChanged();
        }
    } else if (eventId == BusEvent::kNumpadReleased) {
        stopListening();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIFilterLevel::showLevel(const std::shared_ptr<GUIInputNumber>& field, int level) {
    if (!field) return;
    field->setText(std::to_string(level));
    field->setTextVisible(true);
}

void GUIFilterLevel::showBoth() {
    if (m_lowerField) m_lowerField->setTextVisible(true);
    if (m_upperField) m_upperField->setTextVisible(true);
}

// The target is a plain pointer tested only for null, so it must stay alive as long as the filter
// can send changes.
void GUIFilterLevel::notifyChanged() {
    if (m_notify) notifyTarget(m_notify, getSharedPtr(), kChangedId, kUiClicked, UiEventPoint{0, 1, 0.f});
}

// The two events are added and removed as a pair; isListening asks about the first one and answers
// for both.
void GUIFilterLevel::startListening() {
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kNumpadConfirmed, this);
    bus->addListener(BusEvent::kNumpadReleased, this);
}

void GUIFilterLevel::stopListening() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kNumpadConfirmed, this);
    bus->removeListener(BusEvent::kNumpadReleased, this);
}
