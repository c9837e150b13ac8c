// The medal card, and the body it shares with the simple cell's tooltip. The bag's keys (each read
// with its exact type; another type reads as missing):
//   card: "title", "quality" (int), "icon", "dropGift" (int, the gift to drop), "replyGift" (the
//         player to answer with a gift), "chatButton" (the chat link's keyword), "id" (int);
//   body: "unavailable" (bool), "reward", "description", "note" (markup), "skills"
//         (skill code -> values), "author", "expireTime" (formatted), "price", "moneyType",
//         "stars" (int).
#include "modules/inventory/GUIMedalInfo.h"

#include <list>
#include <map>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/tooltips/GUIContentAlts.h"
#include "records/ItemClassRecords.h"
#include "world/World.h"

namespace {

// These ids are given to the buttons in fill and come back in onWidgetEvent, so they must differ
// from one another and from the other ids this card listens to.
constexpr int kDropEvent = -193;
constexpr int kReplyEvent = -194;
constexpr int kChatEvent = -176;
constexpr int kClickCode = 310;
const char* const kButtonIcons = "static/data/gui/iteminfo/buttons/";

int medalScaled(float length) {
    return Gui::Units::S(length);
}

std::shared_ptr<GUILabel> label(const std::string& text, bool bold, const cocos2d::ccColor3B& colour) {
    auto l = GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), 0, 0, false);
    if (l) l->setColor(colour);
    return l;
}

/// A framed block of the frame's inner width.
std::shared_ptr<GUIFrame> listFrameBlock(const GUIFrame& frame) {
    auto block = GUIFrame::create(frame.getInnerWidth(), 0);
    block->setAutoHeight(true);
    block->setPadding(medalScaled(16.f), medalScaled(8.f), medalScaled(16.f), medalScaled(8.f));
    block->setLayout(GUIFrame::kLayoutVertical, 0);
    block->setLayoutAlign(3);
    // The background is a decoration, not a child, so it takes no part in the block's vertical
    // layout. If the tileset is missing, the block is still returned, just without a frame.
    if (auto background = Tileset::create(0, "static/data/gui/panels/ListFrame", 8)) block->addDecoration(background);
    return block;
}

/// Rich text of the block's inner width in the colour (bold when asked).
void addRichText(GUIFrame& block, const std::string& markup, const cocos2d::ccColor3B& colour, bool bold) {
    auto text = GUICustomRichTextView::create(static_cast<float>(block.getInnerWidth()), 0.f);
    if (!text) return;
    // Starts from the view's current style, so the font stays and bold is only ever switched on,
    // never off. The style is pushed before the text is set, so that the text is built with it.
    RichTextStyle style = text->currentStyle();
    style.m_color = colour;
    if (bold) style.setBold(true);
    text->pushStyle(style);
    text->setText(markup);
    block.addChild(text, 0.f, 0);
}

}  // namespace

// ---- the body shared with the simple cell's tooltip -------------------------------------------

void GUISimpleCellAlt::addInfoRow(GUIFrame& parent, const std::string& caption,
                                  const std::shared_ptr<GUIWidget>& value) {
    auto row = GUIFrame::create(parent.getInnerWidth(), 0);
    row->setAutoHeight(true);
    row->setLayout(GUIFrame::kLayoutJustified, 0);
    // A null caption or value is skipped, but the row is added in either case.
    if (auto l = label(caption, false, Gui::getNamedColor("title"))) row->addChild(l, 0.f, 0);
    if (value) row->addChild(value, 0.f, 0);
    parent.addChild(row, 0.f, 0);
}

// Appends the medal's facts to the frame and does not clear it first, so the caller must pass an
// emptied frame, as fill does through reset. Each part is left out when its key is missing,
// because the default given to getParam is the same value that the test below it treats as nothing
// to show.
void GUISimpleCellAlt::setup(GUIFrame& frame, const EventParams& data) {
    if (getParam<bool>(data, "unavailable", false))
        if (auto l = label(localizeCopy("Медаль не получена."), true, Gui::getNamedColor("red")))
            frame.addChild(l, 0.f, 0);

    const std::string reward = getParam<std::string>(data, "reward", std::string());
    if (!reward.empty()) {
        auto block = listFrameBlock(frame);
        addRichText(*block, reward, Gui::getNamedColor("red"), true);
        if (auto l = label(localizeCopy("Награда") + ":", true, Gui::getNamedColor("title"))) block->addChild(l, 0.f, 0);
        frame.addChild(block, 0.f, 0);
    }
    const std::string description = getParam<std::string>(data, "description", std::string());
    if (!description.empty()) {
        auto block = listFrameBlock(frame);
        addRichText(*block, description, cocos2d::ccColor3B{32, 32, 0}, false);
        frame.addChild(block, 0.f, 0);
    }
    const std::string note = getParam<std::string>(data, "note", std::string());
    if (!note.empty()) {
        auto block = listFrameBlock(frame);
        addRichText(*block, note, Gui::getNamedColor("red"), true);
        frame.addChild(block, 0.f, 0);
    }
    using SkillValues = std::map<std::string, std::vector<double>>;
    // The bag must hold this very map type, with a vector of values for each skill. A map from
    // code to a single number would be read as missing, and the table would silently not appear.
    const SkillValues skills = getParam<SkillValues>(data, "skills", SkillValues());
    if (!skills.empty()) {
        const int inner = frame.getInnerWidth();
        frame.addChild(StatsViewImmutable::create(skills, {inner * 3 / 4, inner / 4}, false, false, false), 0.f, 0);
    }

    const std::string author = getParam<std::string>(data, "author", std::string());
    const std::string expireTime = getParam<std::string>(data, "expireTime", std::string());
    const int price = getParam<int>(data, "price", 0);
    const int moneyType = getParam<int>(data, "moneyType", 0);
    const int stars = getParam<int>(data, "stars", 0);
    // Without this return, a medal with none of these facts would get an empty framed block. The
    // money type is not tested, since it says nothing without a price.
    if (author.empty() && expireTime.empty() && price == 0 && stars == 0) return;
    auto info = listFrameBlock(frame);
    const cocos2d::ccColor3B& title = Gui::getNamedColor("title");
    if (price != 0) {
        auto money = GUIMoney::create(false, false, nullptr);
        if (money) {
            // Only the enum's value for "real" selects the real currency; other money types are
            // shown as ordinary money.
            if (moneyType == World::getInstance()->getEnumValue("moneyType", "real"))
                money->setReal(price);
            else
                money->setMoney(price, true);
            // The card's light face carries the dark captions beside the figures: they get their plate.
            money->addPlate();
        }
        addInfoRow(*info, localizeCopy("Цена"), money);
    }
    if (!expireTime.empty()) addInfoRow(*info, localizeCopy("Срок истекает через"), label(expireTime, false, title));
    if (!author.empty()) addInfoRow(*info, localizeCopy("Отправитель"), label(author, false, title));
    if (stars != 0)
        addInfoRow(*info, localizeCopy("Очков достижений"), label(Utils::intToString(stars), false, title));
    frame.addChild(info, 0.f, 0);
}

// ---- the card ---------------------------------------------------------------------------------

GUIMedalInfo::GUIMedalInfo() : GUIWindow2("medalInfoWindow", 1, 200) {}

GUIMedalInfo::~GUIMedalInfo() = default;

// Builds the parts that live as long as the window: the icon and the body frame. Their content
// comes later from fill and is removed by reset, so neither of those works on a body that has not
// been created here. The order matters: the body's width is computed from the window's width and
// paddings, which must be set by then.
void GUIMedalInfo::init() {
    GUIWindow2::init();
    setWidth(medalScaled(880.f));
    setLayout(kLayoutVertical, medalScaled(16.f));
    setLayoutAlign(36);
    setAutoHeight(true);
    addFlags(kFlagClosedBySiblings);
    // The padding set by the base window is kept and enlarged, so this must follow the base init.
    // Each further call would add another 8 units at the top.
    setPadding(medalScaled(16.f), medalScaled(16.f), medalScaled(16.f), medalScaled(8.f) + getPaddingTop());
    m_icon = GUILazySprite::create("", 0.f);
    if (m_icon) {
        // The icon is left out of the vertical layout, so it takes no room among the children;
        // setSize puts it in its place.
        m_icon->setLayoutIgnored(true);
        addChild(m_icon, 0.f, 0);
    }
    m_bodyFrame = GUIFrame::create(getWidth() - getPaddingLeft() - getPaddingRight(), 0);
    m_bodyFrame->setAutoHeight(true);
    m_bodyFrame->setLayout(kLayoutVertical, 0);
    m_bodyFrame->setLayoutAlign(36);
    addChild(m_bodyFrame, 0.f, 0);
    centre();
}

// Moves the card to the middle of the main GUI, or leaves it where it is if there is none. It is
// called again at the end of fill, because the card's height follows its content.
void GUIMedalInfo::centre() {
    if (auto gui = World::getInstance()->getMainGUI())
        setPosition(gui->getWidth() / 2, gui->getHeight() / 2, Gui::Units::kCentre);
}

// Brings the card back to its empty state, both before a new medal is filled in and after closing.
// The colour is reset too, so that a medal of unknown quality does not inherit the last one's.
void GUIMedalInfo::reset() {
    m_params = EventParams();
    setTitle(std::string(), 0);
    if (m_icon) m_icon->load(std::string(), 0.f);
    setTitleColor(Gui::getNamedColor("title"));
    if (m_bodyFrame) m_bodyFrame->removeAllChildren();
    // The bar was a child of the body that has just been emptied. Dropping this pointer as well
    // lets it go, and addButton cannot add to a bar that is no longer on the card.
    m_giftButtonBar.reset();
}

// Shows a medal: clears the card, stores the bag, fills the head, the buttons and the body, then
// centres and opens the window. The argument must not be the card's own m_params, because reset
// empties that before it is copied.
void GUIMedalInfo::fill(const EventParams& params) {
    reset();
    // The bag is kept beyond this call because the buttons use it later: onWidgetEvent and
    // confirmDropGift read the gift, the player to answer and the chat link from it at the moment
    // of the click.
    m_params = params;
    setTitle(getParam<std::string>(m_params, "title", std::string()), 0);
    if (const Quality* quality = World::getInstance()->getQuality(getParam<int>(m_params, "quality", 0)))
        setTitleColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value), cocos2d::ccColor3B{240, 220, 180}));
    if (m_icon) m_icon->load(getParam<std::string>(m_params, "icon", std::string()), 0.f);

    const int dropGift = getParam<int>(m_params, "dropGift", 0);
    const std::string replyGift = getParam<std::string>(m_params, "replyGift", std::string());
    const std::string chatButton = getParam<std::string>(m_params, "chatButton", std::string());
    // The bar exists only if at least one button will go into it. It has to be created before the
    // addButton calls, which put their buttons into m_giftButtonBar, and it joins the body ahead
    // of the parts that setup appends.
    if (dropGift != 0 || !replyGift.empty() || !chatButton.empty()) {
        m_giftButtonBar = GUIFrame::create(getInnerWidth(), 0);
        m_giftButtonBar->setAutoHeight(true);
        m_giftButtonBar->setPadding(medalScaled(12.f), medalScaled(4.f), medalScaled(12.f), medalScaled(12.f));
        m_giftButtonBar->setLayout(kLayoutHorizontal, medalScaled(6.f));
        m_giftButtonBar->setLayoutAlign(33);
        m_bodyFrame->addChild(m_giftButtonBar, 0.f, 0);
        if (dropGift != 0)
            addButton(localizeCopy("Выкинуть"), kDropEvent, std::string(kButtonIcons) + "icon_delete.png", Red);
        if (!replyGift.empty())
            addButton(localizeCopy("Ответить"), kReplyEvent, std::string(kButtonIcons) + "icon_like.png", Green);
        if (!chatButton.empty())
            addButton(localizeCopy("В чат"), kChatEvent, std::string(kButtonIcons) + "icon_arrow_in.png", Yellow);
    }
    GUISimpleCellAlt::setup(*m_bodyFrame, m_params);
    centre();
    open();
}

// Builds a button from an icon and a caption. The kind chooses both the tileset and the caption's
// look: red takes the gradient bitmap font untinted, the others the normal font in the standard
// colour.
void GUIMedalInfo::addButton(const std::string& text, int eventId, const std::string& iconPath, int kind) {
    auto content = GUIFrame::create();
    content->setLayout(kLayoutHorizontal, medalScaled(6.f));
    content->setLayoutAlign(3);
    content->setAutoWidth(true);
    content->setAutoHeight(true);
    content->setPadding(medalScaled(10.f), 0, medalScaled(10.f), 0);
    content->addChild(GUISprite::create(iconPath), 0.f, 0);
    std::shared_ptr<GUILabel> caption;
    if (kind == Red) {
        caption = GUILabel::create(text, "static/data/font/normal_gradient.fnt", 0, 0, false);
    } else {
        caption = GUILabel::create(text, Gui::getNormalFontPath(), 0, 0, false);
        if (caption) caption->setColor(Gui::getNamedColor("standart"));
    }
    if (caption) content->addChild(caption, 0.f, 0);
    std::string prefix;
    if (kind == Green)
        prefix = Gui::Default::getLightGreenShadowButtonTileset();
    else if (kind == Yellow)
        prefix = Gui::Default::getLightYellowShadowButtonTileset();
    else if (kind == Red)
        prefix = Gui::Default::getLightRedShadowButtonTileset();
    auto button = GUIFrameButton::create(prefix, content);
    if (!button) return;
    button->setName(text);
    // The card itself is the target, so a click arrives in onWidgetEvent with this event id.
    button->setTarget(this, eventId);
    if (m_giftButtonBar) m_giftButtonBar->addChild(button, 0.f, 0);
}

void GUIMedalInfo::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kClickCode || !sender) return;
    auto gui = World::getInstance()->getMainGUI();
    switch (eventId) {
        case kDropEvent:
            // This click drops nothing yet; it asks the player first. The Yes button carries
            // kConfirmDropEvent, and the dropping is done by confirmDropGift.
            if (gui)
                gui->showAlert(localizeCopy("Выкидывание подарка"),
                               localizeCopy("Вы уверены, что хотите выкинуть подарок?"),
                               {GUIAlertButtonWithTag(nullptr, localizeCopy("Да"), "Red", kConfirmDropEvent),
                                GUIAlertButtonWithTag(nullptr, localizeCopy("Нет"), "Green", 0)},
                               false, true, nullptr);
            break;
        case kReplyEvent:
            // The name must be read before the card closes, since onClose empties m_params. Closed
            // first, the gifts window would be opened with an empty name.
            if (gui) gui->openGiftsWindow(getParam<std::string>(m_params, "replyGift", std::string()), false);
            close();
            break;
        case kChatEvent:
            if (gui)
                if (auto chat = gui->getChatPanel())
                    if (const auto& input = chat->getInput()) {
                        // Builds a link from the keyword and the id: "medal" and 42 give "{medal
                        // 42}". It is appended to what the player has already typed, which is
                        // converted to UTF-8 first, and the card stays open.
                        const std::string link =
                            formatString("{%s %d}", getParam<std::string>(m_params, "chatButton", std::string()).c_str(),
                                         getParam<int>(m_params, "id", 0));
                        input->setText(utf16ToUtf8(input->getWideText()) + link);
                    }
            break;
        default:
            break;
    }
}

void GUIMedalInfo::confirmDropGift() {
    // The id is read again at the time of the answer. If the card was closed while the question
    // was open, m_params is empty, the id comes out as 0 and nothing is sent. The local copy also
    // outlives the close below.
    const int giftId = getParam<int>(m_params, "dropGift", 0);
    if (giftId == 0) return;
    ScriptClient::dropGift(giftId);
    close();
}

void GUIMedalInfo::setSize(int width, int height) {
    GUIWindow2::setSize(width, height);
    // The layout ignores the icon, so it is placed by hand after each resize, 4 units below the
    // top edge. The height is read after the base call, which may have changed it. Before init has
    // created the icon, only the window is resized.
    if (m_icon) m_icon->setPosition(0, getHeight() - medalScaled(4.f), 24);
}

// Empties the card once the base class has finished closing, so the medal's data and widgets are
// not held while the window is hidden. Code that still needs m_params must read it before calling
// close.
void GUIMedalInfo::onClose() {
    GUIWindow2::onClose();
    reset();
}
