/*
 * Shows how a fight ended: damage and kills, the awards and losses panels, and a ribbon header for
 * a win, loss or draw. showResult rebuilds the content through fill, then opens the window at once
 * or lets update open it when the delay has run out. While filled, the window follows bag events
 * and the two panels' size changes, and updateListHeight fits the list and redraws the outcome.
 * Closing sends the sale, resets the fight model if the result belongs to its current fight, and
 * drops the content, so the next showing builds it again.
 */
#include "modules/fight_screen/GUIFightResults.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightAwards.h"
#include "modules/fight_screen/GUINegativeAwards.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kFightResultUri = 43;  // "settings" "fightResultURI"
// subscribe adds and removes listeners from this one list, and onEvent tests for the same three
// ids; keep them in step.
constexpr int kBagEvents[] = {BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemsChanged};

// Null when there is no world, so callers that use the screen directly test it first.
std::shared_ptr<MainGUI> mainScreen() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

void announce(GUIWidget& window, int busEvent, const char* format) {
    Model::getInstance()->post(busEvent, EventParams{{"module", window.getName()}, {"id", window.getTag()}});
    Varnok::Log::Logger::getInstance()->write(2, "GUIFightResults", formatString(format, window.getName()));
}

}  // namespace

GUIFightResults::GUIFightResults() : RecordableFrame("GUIFightResults", "fightresults") {
    m_openDelay = 0.f;
    clearFlags(kFlagOpen);
    setVisible(false);
    setIgnoreInput(false);
    setDraggable(true);
    setPopAnimation(true);
    // Not raised on activation: raising lifts the tooltip layer above the window, and the main
    // screen then no longer sees the window as its top one when a touch outside should close it.
    setLayout(kLayoutVertical, 0);
    setPadding(0, 0, 0, S(200.f));
    setWidth(S(1040.f));
    setAutoHeight(true);
    setReleaseWithoutPress(true);
    setEndsTextInput(true);
}

GUIFightResults::~GUIFightResults() { subscribe(false); }

std::shared_ptr<GUIFightResults> GUIFightResults::create() {
    auto window = std::make_shared<GUIFightResults>();
    window->init();
    return window;
}

// Repeated calls with the same value do nothing. This matters because clearContent and the
// destructor both unsubscribe without knowing the current state.
void GUIFightResults::subscribe(bool on) {
    if (on == m_subscribed) return;
    m_subscribed = on;
    for (int id : kBagEvents) {
        if (on)
            Model::getInstance()->addListener(id, this);
        else
            Model::getInstance()->removeListener(id, this);
    }
}

// A result for the fight already shown refills the window in place; a different fight, or no
// earlier result, goes through close first. The argument must not be the window's own m_result,
// which is emptied during the rebuild.
void GUIFightResults::showResult(const FightResultVO& result, double delay) {
    logCall("showResult");
    if (m_result.getFightId().empty() || m_result.getFightId() != result.getFightId()) close();
    // Set after close, because onClose puts the delay back to zero.
    m_openDelay = static_cast<float>(delay);
    fill(result);
    if (m_openDelay <= 0.f) open();
    if (auto gui = mainScreen()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, 3);
}

// The order matters: buildContent empties m_result and unsubscribes, so the result is stored and
// the listeners are added only after it.
void GUIFightResults::fill(const FightResultVO& result) {
    buildContent();
    m_result = result;
    // The statistics link is made from the fight id, so the button needs one, and it is offered
    // only for a fight played to its finish.
    m_statsButton->setVisible(m_result.getFinish() && !m_result.getFightId().empty());
    m_closeButton->setVisible(true);
    const std::string colour = Utils::intToHexString(0xA80000);
    const std::string damage = formatString(localize("Вы нанесли урон: %s"),
                                            "{sys " + Utils::intToString(m_result.getDmg()) + ", " + colour + "}") +
                               "   ";
    const std::string kills = formatString(localize("Вы убили: %s"),
                                           "{sys " + Utils::intToString(m_result.getKillCnt()) + ", " + colour + "}");
    m_statsText->setText(damage + "\n" + kills, 0, false);
    m_awards->setResult(m_result);
    m_negative->setResult(m_result);
    for (GUIWidget* panel : {static_cast<GUIWidget*>(m_awards.get()), static_cast<GUIWidget*>(m_negative.get())}) {
        // With this window as target, a panel's size change arrives in onWidgetEvent and the list
        // is fitted again.
        panel->setTarget(this, 0);
        panel->setIgnoreInput(true);
    }
    // Forced, because the outcome has to be drawn even when the list's height happens not to
    // change.
    updateListHeight(true);
    subscribe(true);
}

// Starts by dropping the old content, so it can be called on a filled window. The nesting is
// column, then panel, then the button row, the list with both award panels, and the statistics
// text.
void GUIFightResults::buildContent() {
    clearContent();
    m_column = GUIFrame::create(getInnerWidth(), 0);
    m_column->setAutoHeight(true);
    m_column->setLayout(kLayoutVertical, 0);
    addChild(m_column, 0.f, 0);

    m_panel = GUIFrame::create(m_column->getInnerWidth(), 0);
    m_panel->setAutoHeight(true);
    m_panel->setLayout(kLayoutVertical, S(16.f));
    m_panel->setPadding(S(16.f), S(16.f), S(16.f), S(80.f));
    if (auto tiles = Tileset::create(0, "static/data/gui/panels/default", 8)) m_panel->addDecoration(tiles);
    m_column->addChild(m_panel, 1.f, m_column->getChildCount());

    m_leftLabel = GUILabel::create("", "static/data/font/small_gradient.fnt", 0, 0, false);
    // The panel's light face: the gradient glyphs drawn in "title".
    m_leftLabel->setColor(Gui::getNamedColor("title"));
    // Kept out of the vertical layout because showOutcome places it by hand at the panel's top
    // edge.
    m_leftLabel->setLayoutIgnored(true);
    m_panel->addChild(m_leftLabel, 0.f, 0);

    auto row = GUIFrame::create();
    m_statsButton = Gui::Default::createColorButton(localize("Статистика"), "Yellow");
    m_statsButton->setTarget(this, 0);
    m_statsButton->setName("fightresults_stats");
    row->addChild(m_statsButton, 0.f, 0);
    m_closeButton = Gui::Default::createColorButton(localize("Закрыть"), "Green");
    m_closeButton->setTarget(this, 0);
    m_closeButton->setName("fightresults_close");
    row->addChild(m_closeButton, 0.f, 0);
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(20.f));
    m_panel->addChild(row, 0.f, 0);

    m_list = GUIListPanel::create(false, false);
    // The height stays 0 until updateListHeight knows how tall the two award panels are.
    m_list->setSize(getInnerWidth(), 0);
    m_panel->addChild(m_list, 0.f, 0);
    m_awards = GUIFightAwards::create(m_panel->getInnerWidth());
    m_list->addItem(m_awards);
    m_negative = GUINegativeAwards::create(m_column->getInnerWidth() - S(80.f));
    m_list->addItem(m_negative);

    m_panel->addChild(GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false), 0.f, 0);

    m_statsText = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = m_statsText->currentStyle();
    style.m_color = cocos2d::ccColor3B{32, 32, 0};
    m_statsText->pushStyle(style);
    style.m_hAlign = 2;
    m_statsText->pushStyle(style);
    m_statsText->setAutoWidth(true);
    m_panel->addChild(m_statsText, 1.f, 0);
}

// Leaves an empty result behind, which is how the next showResult tells that no fight is on
// display. The panels lose their target before they are released, so a late size change cannot
// reach a window without content.
void GUIFightResults::clearContent() {
    setEventSound(kUiOpened, "");
    m_result = FightResultVO();
    if (m_awards) m_awards->setTarget(nullptr, 0);
    if (m_negative) m_negative->setTarget(nullptr, 0);
    m_panel.reset();
    m_list.reset();
    m_leftLabel.reset();
    m_header.reset();
    m_column.reset();
    m_awards.reset();
    m_negative.reset();
    m_statsText.reset();
    m_closeButton.reset();
    m_statsButton.reset();
    removeAllChildren(true);
    subscribe(false);
}

// The list is as tall as both panels together, up to 560 units. At a scale of one, panels of 200
// and 250 give 450, while 300 and 400 give 560 rather than 700. The return value tells whether the
// height changed, so a forced call with an equal height lays out and still returns false.
bool GUIFightResults::updateListHeight(bool force) {
    if (!m_list || !m_awards || !m_negative) return false;
    const int wanted = std::min(S(560.f), m_negative->getHeight() + m_awards->getHeight());
    const bool changed = wanted != m_list->getHeight();
    if (changed) m_list->setHeight(wanted);
    if (!changed && !force) return false;
    // The layout comes first, since showOutcome places the label and header by the sizes it
    // produces.
    updateLayout();
    showOutcome();
    return changed;
}

// The checks run from special to general: a fight left early, then winner 0 as a draw, then the
// team comparison. With winner 2, team 2 sees the win and team 1 the loss. The win and loss sounds
// are set here, so this must run before the window opens, as it does in showResult.
void GUIFightResults::showOutcome() {
    if (!m_panel || !m_leftLabel) return;
    if (!m_result.getFinish()) {
        m_leftLabel->setText(localize("Вы покинули бой"));
        m_leftLabel->setPosition(m_panel->getWidth() / 2, m_panel->getHeight() - S(6.f), 0x11);
        return;
    }
    m_leftLabel->setText("");
    if (m_result.getWinnerTeam() == 0) {
        buildHeader("static/data/gui/fight/ribbonRed.png", getLocalePath("gui/drawText.png"),
                    "static/data/gui/fight/loseHeader.png");
    } else if (m_result.getTeam() == m_result.getWinnerTeam()) {
        buildHeader("static/data/gui/fight/ribbonGreen.png", getLocalePath("gui/youWinText.png"),
                    "static/data/gui/fight/winHeader.png");
        setEventSound(kUiOpened, "varnok_win");
    } else {
        buildHeader("static/data/gui/fight/ribbonRed.png", getLocalePath("gui/youLoseText.png"),
                    "static/data/gui/fight/loseHeader.png");
        setEventSound(kUiOpened, "varnok_lose");
    }
}

void GUIFightResults::buildHeader(const std::string& ribbonPath, const std::string& textPath,
                                  const std::string& imagePath) {
    // Each relayout comes through here again, so the previous header is taken out or they would
    // stack up.
    if (m_header) removeChild(m_header, true);
    m_header = GUIFrame::create();
    m_header->setLayoutIgnored(true);
    addChild(m_header, 10.f, 0);

    int offset = -S(40.f);
    auto ribbon = GUIBatchSprite::create("", 0);
    if (ribbonPath.find("ribbonGreen.png") != std::string::npos) {
        ribbon->setImage(ribbonPath, 1);
    } else if (ribbonPath.find("ribbonRed.png") != std::string::npos) {
        ribbon->setImage(ribbonPath, 4);
        offset = -S(60.f);
    } else {
        ribbon->setImage(ribbonPath, 0);
    }
    const int w = ribbon->getWidth();
    const int h = ribbon->getHeight();
    m_header->setSize(w, h);
    auto text = GUISprite::create(textPath);
    text->setLayoutIgnored(true);
    text->setPosition(w / 2, h - S(32.f), 0x11);
    // The sign sinks into the ribbon down to the row above the words' top row, never over them.
    auto image = GUISprite::create(imagePath);
    image->setLayoutIgnored(true);
    // The larger value wins. With h 200 and the green ribbon's offset of 40 at a scale of one, the
    // first value is 160. If the words' top is 168, the sign goes to 169; if it is 150, the sign
    // stays at 160.
    image->setPosition(w / 2, std::max(h + offset, text->getTop() + 1), 0x21);
    placeHeader();
    m_header->addChild(ribbon, 0.f, 0);
    m_header->addChild(text, 0.f, 0);
    m_header->addChild(image, 0.f, 0);
}

void GUIFightResults::placeHeader() {
    if (m_header) m_header->setPosition(getWidth() / 2, getHeight() - S(128.f), 0x11);
}

// The height follows the content, so the header has to be placed again with each new size.
void GUIFightResults::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    placeHeader();
}

void GUIFightResults::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped ||
        eventId == BusEvent::kBagItemsChanged) {
        if (m_awards) m_awards->refresh();
        if (m_negative) m_negative->refreshDamaged();
        // When the height changed, updateListHeight has already laid out and redrawn. When it did
        // not, the refreshed panels still need both, so they are done here.
        if (!updateListHeight(false)) {
            updateLayout();
            showOutcome();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIFightResults::update(float dt) {
    if (m_openDelay > 0.f) {
        m_openDelay -= dt;
        if (m_openDelay <= 0.f) {
            m_openDelay = 0.f;
            open();
        }
    }
    GUIFrame::update(dt);
}

void GUIFightResults::visit() {
    // Drawn before the frame itself, so the veil lies beneath the window.
    Location::drawModalVeil(*this, getPopTime());
    GUIFrame::visit();
}

// With a header, dragging starts only on it; without one, as after leaving a fight early, it may
// start at any point.
bool GUIFightResults::canStartDragAt(const cocos2d::CCPoint& point) {
    return m_header ? m_header->isPointInside(point) : true;
}

void GUIFightResults::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && sender == m_closeButton.get()) {
        // The button takes the same way out as the escape key, so the warning about unbutchered
        // corpses cannot be bypassed by clicking.
        onEscapeKey();
    } else if (code == kUiClicked && sender && sender == m_statsButton.get()) {
        MainGUI::openUrl(mainScreen(), localize("Бой"), linkResultUrl(kFightResultUri, m_result.getFightId()), true,
                         true);
    } else if (code == kUiSizeChanged && sender &&
               (sender == m_awards.get() || sender == m_negative.get())) {
        // Not forced, so a size report that leaves the list's height as it was causes no further
        // layout.
        updateListHeight(false);
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIFightResults::onEscapeKey() {
    logCall("onEscapeKey");
    if (m_awards && m_awards->hasUnbutcheredCorpses()) {
        if (auto gui = mainScreen())
            gui->showAlert(localize("Внимание"),
                           localize("У Вас остались неразделанные тушки животных! Советуем их разделать, иначе Вы "
                                    "их потеряете."),
                           {GUIAlertButtonWithTag(nullptr, localize("Вернуться"), "Green", 0),
                            GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", kCloseAlertTag)},
                           false, true, nullptr);
        return;
    }
    close();
}

// An item counts as shown only if it is among the broken ones of the losses panel; without that
// panel or its damaged part the answer is false.
bool GUIFightResults::showsItem(const std::string& itemId) const {
    if (!m_negative || !m_negative->getDamaged()) return false;
    const auto& broken = m_negative->getDamaged()->getBrokenIds();
    return std::find(broken.begin(), broken.end(), itemId) != broken.end();
}

void GUIFightResults::onOpen() {
    GUIFrame::onOpen();
    announce(*this, BusEvent::kWindowOpened, "onOpen: %s");
}

void GUIFightResults::onClose() {
    GUIFrame::onClose();
    // Cancels an opening that is still counting down.
    m_openDelay = 0.f;
    // The ticked sale goes once, with the box as it is now.
    if (m_awards) m_awards->sendSale();
    // Must come before clearContent, which empties the id compared here. Closing the result of
    // fight "12" while the model holds "15" leaves the model untouched.
    if (m_result.getFightId() == FightModel::getInstance()->getId()) {
        Model::getInstance()->post(BusEvent::kFightOverReconnected, {});
        FightModel::getInstance()->reset();
    }
    clearContent();
    announce(*this, BusEvent::kWindowClosed, "onClose: %s");
}
