/*
 * Shows a reward taken from the share bonus record of the window's type and lets the player
 * collect it. The text and the money are read once, in the constructor, while the picture is
 * loaded anew at each opening. The window listens on the model for its whole life, and a bonus
 * event of its own type opens it. When the picture changes, the ribbon and the title are placed
 * over the finished height. The button leads to collect(), which closes the window if the command
 * goes through.
 */
#include "modules/character/GUIBonusInfoWindow.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kAlignCentred = 3;
constexpr std::uint32_t kAlignCentreBottom = 17;

// Null when there is no world; callers also treat a null from the world as having no record.
const ShareBonus* bonusOf(const std::string& type) {
    World* world = World::getInstance();
    return world ? world->getShareBonus(type) : nullptr;
}

std::shared_ptr<GUIFrame> verticalFrame(int spacing) {
    auto frame = GUIFrame::create();
    frame->setLayout(GUIFrame::kLayoutVertical, spacing);
    frame->setLayoutAlign(kAlignCentred);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    return frame;
}

}  // namespace

GUIBonusInfoWindow::GUIBonusInfoWindow(int forPlayers)
    : RecordableWindow<GUIWindow2>("GUIBonusInfoWindow", "bonusInfoWindow", 1, 0),
      m_forPlayers(forPlayers),
      m_type(forPlayers != 0 ? "killedUsers" : "killedBots") {
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setDeferOpenDuringFight(true);
    setSize(S(1330.f), S(200.f));

    const ShareBonus* bonus = bonusOf(m_type);

    m_ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    // The ribbon and the title stay out of the vertical layout, because onEvent() places them by
    // hand above the content.
    m_ribbon->setLayoutIgnored(true);
    addChild(m_ribbon);
    World* world = World::getInstance();
    m_titleImage = GUISprite::create(world ? world->getLocalePath("gui/youWinText2.png") : std::string());
    m_titleImage->setLayoutIgnored(true);
    addChild(m_titleImage);

    m_content = verticalFrame(S(20.f));
    m_content->setPadding(0, S(20.f), 0, S(40.f));
    addChild(m_content);

    auto reward = verticalFrame(S(10.f));
    // Without a record the reward frame stays empty and m_money stays null, so users of getMoney()
    // must test it.
    if (bonus) {
        auto label = GUILabel::create(localize("В награду вы получаете") + ":", "static/data/font/large.fnt", 0, 0,
                                      false);
        label->setColor(Gui::getNamedColor("standart"));
        m_money = GUIMoney::create(true, false, nullptr);
        // Field 2 is the money type and field 3 the amount. The type is matched against the
        // world's enum by name; one that is neither "game" nor "real" leaves the amount unset.
        const int moneyType = bonus->m_fields.getInt(2);
        const int money = bonus->m_fields.getInt(3);
        if (world && moneyType == world->getEnumValue("moneyType", "game"))
            m_money->setMoney(money, false);
        else if (world && moneyType == world->getEnumValue("moneyType", "real"))
            m_money->setReal(money);
        // On its dark plate: the figures' light colours do not read on the window's light face.
        m_money->addPlate();
        reward->addChild(m_money);
        reward->addChild(label);
    }

    // Field 5 is the format and field 1 the number put into it; with no record the text is empty.
    m_congratulation = bonus ? formatString(bonus->m_fields.getString(5), bonus->m_fields.getInt(1)) : std::string();
    auto congratulation = GUILabel::create(m_congratulation, "static/data/font/large_bold.fnt", 0, 0, false);
    congratulation->setColor(Gui::getNamedColor("red"));

    // Starts empty: onOpen() gives it the path, and the listener lets onEvent() react when the
    // image changes.
    m_bonusPicture = GUILazySprite::create("", 0.f);
    m_bonusPicture->addListener(GUISprite::kImageChangedEvent, this);

    m_button = makeButton();
    m_content->addChild(m_button, 0.f);
    m_content->addChild(reward, 0.f);
    m_content->addChild(congratulation, 0.f);
    m_content->addChild(m_bonusPicture, 0.f);

    // From here the height follows the content, so the one passed to setSize() above is only a
    // starting value.
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCentred);
    // Registered here and not on opening, since the event has to reach the window while it is
    // still closed.
    Model::getInstance()->addListener(BusEvent::kBonusInfo, this);
}

GUIBonusInfoWindow::~GUIBonusInfoWindow() {
    Model::getInstance()->removeListener(BusEvent::kBonusInfo, this);
    if (m_bonusPicture) m_bonusPicture->removeListener(GUISprite::kImageChangedEvent, this);
}

// Centring needs shared_from_this(), which works only once a shared_ptr owns the window, so it
// cannot move into the constructor.
void GUIBonusInfoWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kAlignCentred);
}

std::shared_ptr<GUIFrame> GUIBonusInfoWindow::makeButton() {
    // The callback holds a bare pointer to the window, so the button must not be pressed after the
    // window is gone.
    return Gui::Default::createTextButton(Gui::Default::getLightGreenShadowButtonTileset(),
                                          Gui::Default::getLightGreenPressedButtonTileset(),
                                          "static/data/font/normal.fnt", Gui::getNamedColor("title"),
                                          localize("Забрать награду"), [this] { collect(); });
}

void GUIBonusInfoWindow::collect() {
    // A refused command keeps the window, so the bonus can still be collected.
    if (ScriptClient::getBonus(m_type) != -1) close();
}

void GUIBonusInfoWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBonusInfo) {
        auto it = params.find("type");
        // The pointer form of any_cast gives null instead of throwing, so an event with no type,
        // or with one not stored as a std::string, opens nothing.
        const std::string* type = it != params.end() ? boost::any_cast<std::string>(&it->second) : nullptr;
        if (type && *type == m_type) open();
    } else if (eventId == GUISprite::kImageChangedEvent && m_bonusPicture && sender == m_bonusPicture.get()) {
        // The picture changes the automatic height, so the places are worked out now: centred
        // across, S(120) and S(90) beyond the inner height.
        const int x = getInnerWidth() / 2;
        m_ribbon->setPosition(x, getInnerHeight() + S(120.f), kAlignCentreBottom);
        m_titleImage->setPosition(x, getInnerHeight() + S(90.f), kAlignCentreBottom);
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIBonusInfoWindow::onOpen() {
    const ShareBonus* bonus = bonusOf(m_type);
    // The record is looked up again, so a path changed since construction is used; with no record
    // the path is empty.
    m_bonusPicture->load(bonus ? bonus->m_fields.getString(4) : std::string(), 0.f);
    RecordableWindow<GUIWindow2>::onOpen();
}
