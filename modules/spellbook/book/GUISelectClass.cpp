/*
 * Fills a row with one card per class record each time the window opens, and empties the row again
 * on close. A card is a column of picture, name, description and magic schools, with the choose
 * button laid over its lower edge. The figure in the picture gets ready in its own time, so the
 * card's update polls its state to drive the spinner and the idle action. The button leads to
 * onChoose, which looks up the class's offer, hands it to the player's purchase check and closes
 * the window by its module name.
 */
#include "modules/spellbook/book/GUISelectClass.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUISimpleGear.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "trends"
constexpr PropertyBag::Field kTrendTitle = 1;
constexpr PropertyBag::Field kTrendSpellDmgType = 5;
constexpr PropertyBag::Field kTrendSecondarySchools = 6;
constexpr PropertyBag::Field kTrendShortDescription = 10;
constexpr PropertyBag::Field kTrendDescription = 11;
constexpr PropertyBag::Field kTrendLogo = 12;
constexpr PropertyBag::Field kTrendOrder = 13;
// Passed to getNpcItem in onChoose, so it names a shop offer and not an item template.
constexpr PropertyBag::Field kTrendItemId = 14;
// A map whose values are item template ids; equipmentItems turns them into slots.
constexpr PropertyBag::Field kTrendEquipment = 15;
// "dmgTypes"
constexpr PropertyBag::Field kSchoolClassIcon = 11;
constexpr PropertyBag::Field kSchoolClassTitle = 12;

constexpr std::uint32_t kAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kAlignCentreTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;
constexpr const char* kCardFrame = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
constexpr const char* kSeparator = "static/data/gui/separators/horizontal_yellow.png";
constexpr const char* kHall = "static/data/gui/userInfo/userInfoHall.jpg";
constexpr const char* kTitleFont = "static/data/font/login_large.fnt";
constexpr const char* kIdleAction = "userinfo";

/// The values of a long-keyed map field, in key order.
std::vector<int> mapValues(const PropertyBag& fields, PropertyBag::Field field) {
    // Equal values under different keys are all kept, so a school listed twice gets two cells.
    std::vector<int> out;
    for (const auto& entry : fields.getIntMap<AmfLongMap<int>>(field)) out.push_back(entry.second);
    return out;
}

std::shared_ptr<GUILabel> titleLabel(const std::string& text, const std::string& font, int width) {
    auto label = GUILabel::create(text, font, width, 1, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

}  // namespace

// ---- the window ----

GUISelectClass::GUISelectClass() : RecordableWindow<GUIWindow2>("GUISelectClass", "selectclass", 1, 0) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCentred);
    fitToScreen(2.0f);
    setTitle(localize("Выберите класс"), 1);
    setAlwaysOnTop(true);
    // The row takes the window's inner size here, once, after fitToScreen has run; rebuild reads
    // that size back and fits the cards to it.
    m_classRow = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_classRow->setLayout(kLayoutHorizontal, S(20.f));
    m_classRow->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    addChild(m_classRow, 0.f, 0);
}

// The cards are in place before the base class opens the window.
void GUISelectClass::onOpen() {
    rebuild();
    GUIWindow2::onOpen();
}

// Only the cards go; the row itself stays for the next open.
void GUISelectClass::onClose() {
    m_classRow->removeAllChildren(true);
    GUIWindow2::onClose();
}

void GUISelectClass::rebuild() {
    m_classRow->removeAllChildren(true);
    // The spread of an earlier open is undone, so that every open sizes the cards alike.
    m_classRow->setLayout(kLayoutHorizontal, S(20.f));
    m_classRow->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    std::vector<Trend> classes;
    // Each record is copied here and once more into its card, so a card holds a Trend of its own
    // and not a reference into this local list.
    for (const auto& entry : World::getInstance()->getTrends()) classes.push_back(entry.second);
    // Classes with the same order value keep the sequence in which the table gave them.
    std::stable_sort(classes.begin(), classes.end(), [](const Trend& a, const Trend& b) {
        return a.m_fields.getInt(kTrendOrder) < b.m_fields.getInt(kTrendOrder);
    });
    const int inner = m_classRow->getInnerWidth();
    // Three cards and the two gaps between them share the row; the three is fixed and does not
    // follow the number of records. With an inner width of 1000 and a spacing of 20, a card gets
    // (1000 - 40) / 3 = 320.
    int w = (inner - 2 * m_classRow->getSpacing()) / 3;
    const int h = m_classRow->getInnerHeight();
    // A card is at most half as wide as it is high. With a height of 500 the 320 above is cut to
    // 250, and the gap becomes (1000 - 750) / 4 = 62.
    if (w > h / 2) {
        // Narrower cards: the three spread evenly, with as much room at both ends as between.
        w = h / 2;
        const int gap = (inner - 3 * w) / 4;
        m_classRow->setLayout(kLayoutHorizontal, gap);
        // Only the sides change: the bottom and top paddings are read back and passed in again.
        m_classRow->setPadding(gap, m_classRow->getPaddingBottom(), gap, m_classRow->getPaddingTop());
    }
    for (const Trend& trend : classes) {
        // The card must be owned by a shared pointer before init runs, because init calls
        // shared_from_this; that is why this work is not done in the constructor.
        auto card = std::make_shared<GUISelectClassItem>(trend, w, h);
        card->init();
        // The cards share one order value, so the sorted sequence in which they are added is the
        // one on screen.
        m_classRow->addChild(card, 0.f, 0);
    }
}

// ---- one card ----

GUISelectClassItem::GUISelectClassItem(const Trend& trend, int width, int height)
    : GUIFrame(width, height), m_trend(trend) {}

GUISelectClassItem::~GUISelectClassItem() {
    // The body goes with its card: its picture block may outlive the card in a parent's list.
    if (m_body && m_body->getParent()) m_body->getParent()->removeChild(m_body);
}

void GUISelectClassItem::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, 0);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setLayoutAlign(kAlignCentreTop);
    if (auto frame = Tileset::create(0, kCardFrame, 8)) addDecoration(frame);
    const int inner = getInnerWidth();
    const PropertyBag& f = m_trend.m_fields;

    auto name = GUIFrame::create(inner, 0);
    name->setAutoHeight(true);
    name->setLayout(kLayoutVertical, 0);
    name->setPadding(0, S(10.f), 0, S(10.f));
    name->addChild(titleLabel(f.getString(kTrendShortDescription), Gui::getLargeFontPath(), inner));

    // Unlike the name block above, this one has a fixed height, so the length of the text does not
    // set its size.
    auto description = GUIFrame::create(inner, S(140.f));
    description->setLayout(kLayoutVertical, 0);
    description->setLayoutAlign(kAlignCentreTop);
    description->addChild(titleLabel(f.getString(kTrendDescription), Gui::getNormalFontPath(),
                                     description->getInnerWidth()));

    // Top to bottom, each block lower than the one before, a separator between two blocks.
    const std::shared_ptr<GUIFrame> blocks[] = {buildPicture(inner, getInnerHeight()), name, description,
                                                buildMagic(inner)};
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        // The child count grows with each addition and so serves as the next layout order. Four
        // blocks get three separators, and the lower z value of -1 puts these behind the blocks.
        if (i > 0) addChild(GUISeparator::create(kSeparator, inner, false), -1.f, getChildCount());
        addChild(blocks[i], 0.f, getChildCount());
    }

    m_chooseButton = GUIFrameButton::createWithText(localize("Выбрать"), "Green");
    // Outside the layout the button takes no room in the column and keeps the place set below.
    m_chooseButton->setLayoutIgnored(true);
    // The button's action runs from the main-thread queue: the card may be gone by then.
    std::weak_ptr<cocos2d::CCNode> self = shared_from_this();
    m_chooseButton->setAction([self] {
        // The locked pointer also keeps the card alive until onChoose returns, although that call
        // asks for the window holding the card to close.
        if (auto card = std::static_pointer_cast<GUISelectClassItem>(self.lock())) card->onChoose();
    });
    addChild(m_chooseButton, 0.f, 0);
    m_chooseButton->setPosition(inner / 2, getPaddingBottom(), kAlignCenterX | kAlignBottom);
}

std::shared_ptr<GUIFrame> GUISelectClassItem::buildPicture(int innerWidth, int innerHeight) {
    // The smaller ratio wins, so the picture fits both ways and keeps its proportions. For an
    // inner area of 205 by 600 the ratios are 0.5 and about 1.49, so c is 0.5 and the block is 205
    // by 201. The offsets below are multiplied by c to stay in step with it.
    const float c = std::min(innerWidth / 410.f, innerHeight / 402.f);
    auto block = GUIFrame::create(static_cast<int>(410.f * c), static_cast<int>(402.f * c));
    block->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    const int w = block->getWidth();
    const int h = block->getHeight();

    m_background = GUILazySprite::create(kHall, 0.f);
    m_background->setScale(c);
    m_background->setLayoutIgnored(true);
    // The z values in this block stack the parts: background 1, body 2, logo 3, title 4, and the
    // spinner at 11 above them.
    block->addChild(m_background, 1.f);
    m_background->setPosition(w / 2, h / 2, kAlignCentred);

    m_body = BattleSprite::create();
    // The anchor is the middle of the lower edge, so the figure stands on the point set below and
    // grows upwards from it when scaled.
    m_body->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    m_body->setDrawOffset(0, 0);
    m_body->setScale(c);
    m_body->setPosition(cocos2d::CCPoint(w / 2.f, 80.f * c));
    // Naming CCNode bypasses the frame's own addChild: the body goes in as a plain node, placed by
    // setPosition alone. The destructor takes it out again by hand.
    block->cocos2d::CCNode::addChild(m_body, 2.f);
    // Without a player the body gets no character, while the rest of the picture is still built.
    if (const UserVO* user = World::getInstance()->getUserVO())
        m_body->setCharacter(user->getGender(), user->getLooks(), equipmentItems(m_trend), "", nullptr);

    auto logo = GUILazySprite::create(m_trend.m_fields.getString(kTrendLogo), 0.f);
    logo->setScale(1.5f * c);
    logo->setLayoutIgnored(true);
    block->addChild(logo, 3.f);
    logo->setPosition(static_cast<int>(-20.f * c), static_cast<int>(-20.f * c), kAlignLeft | kAlignBottom);

    auto title = GUILabel::create(m_trend.m_fields.getString(kTrendTitle), kTitleFont, 0, 1, false);
    title->setFontScale(0.5f * c);
    title->setLayoutIgnored(true);
    block->addChild(title, 4.f);
    title->setPosition(w / 2, static_cast<int>(60.f * c), kAlignCentred);

    m_spinner = GUISimpleGear::create(180.f);
    m_spinner->setLayoutIgnored(true);
    block->addChild(m_spinner, 11.f);
    m_spinner->setPosition(w / 2, h / 2, kAlignCentred);
    return block;
}

std::shared_ptr<GUIFrame> GUISelectClassItem::buildMagic(int innerWidth) {
    auto block = GUIFrame::create(innerWidth, 0);
    block->setAutoHeight(true);
    block->setLayout(kLayoutVertical, S(10.f));
    block->setPadding(0, S(10.f), 0, S(10.f));
    m_schoolRow = GUIFrame::create(block->getInnerWidth(), 0);
    m_schoolRow->setAutoHeight(true);
    m_schoolRow->setLayout(kLayoutHorizontal, S(10.f));
    m_schoolRow->setLayoutAlign(kAlignCentreTop);
    const std::vector<int> secondary = mapValues(m_trend.m_fields, kTrendSecondarySchools);
    const int n = static_cast<int>(secondary.size());
    // The secondary schools and the main one make n + 1 cells with n gaps between them. A row of
    // 320 with a spacing of 10 and two secondary schools gives (320 - 20) / 3 = 100 per cell.
    const int ws = (m_schoolRow->getInnerWidth() - m_schoolRow->getSpacing() * n) / (n + 1);
    // The main school second from the left; equal orders keep the adding order.
    for (int i = 0; i < n; ++i) {
        auto cell = std::make_shared<GUITrendMagic>(secondary[i], ws, false);
        cell->init();
        m_schoolRow->addChild(cell, 0.f, 0);
        // The main school goes in right after the first secondary one: secondary schools 3 and 5
        // with main school 1 stand as 3, 1, 5.
        if (i == 0) {
            auto main = std::make_shared<GUITrendMagic>(m_trend.m_fields.getInt(kTrendSpellDmgType), ws, true);
            main->init();
            m_schoolRow->addChild(main, 0.f, 0);
        }
    }
    block->addChild(titleLabel(localize("Доступная магия"), Gui::getNormalFontPath(), block->getInnerWidth()), 0.f, 0);
    block->addChild(m_schoolRow, 0.f, 1);
    return block;
}

std::map<int, int> GUISelectClassItem::equipmentItems(const Trend& trend) {
    std::map<int, int> items;
    World* world = World::getInstance();
    for (int tplId : mapValues(trend.m_fields, kTrendEquipment)) {
        const ItemTpl* tpl = world->getItemTpl(tplId);
        // An unknown template gives a null slot as well, so the one test below covers both missing
        // records.
        const Slot* slot = tpl ? world->getSlot(tpl->m_fields.getInt(ItemTpl::kSlotId)) : nullptr;
        if (slot) items[tplId] = slot->getMask();
    }
    return items;
}

int GUISelectClassItem::bodyState() const {
    return m_body->getState();
}

bool GUISelectClassItem::bodyFinished() const {
    return m_body->isFinished();
}

void GUISelectClassItem::playBody(const std::string& action) {
    m_body->playAction(action, 0, 0);
}

void GUISelectClassItem::update(float dt) {
    // The body and the spinner are made in the same buildPicture call, so this test covers the
    // spinner too.
    if (m_body) {
        const int state = bodyState();
        if (state == BattleSprite::kReady) {
            m_spinner->setVisible(false);
            // The idle action is started again each time the body reports that it has finished,
            // which makes it repeat.
            if (bodyFinished()) playBody(kIdleAction);
        } else if (state == BattleSprite::kFailed) {
            // A failed body ends the wait: the spinner goes and no action is played.
            m_spinner->setVisible(false);
        } else {
            m_spinner->setVisible(true);
        }
    }
    GUIFrame::update(dt);
}

void GUISelectClassItem::onChoose() {
    World* world = World::getInstance();
    const NpcItem* offer = world->getNpcItem(m_trend.m_fields.getInt(kTrendItemId));
    // Returning here leaves the window open, so another class can still be picked.
    if (!offer) return;
    // The result of the check is not looked at: the window closes after it in any case, and also
    // when there is no player.
    if (UserVO* user = world->getUserVO()) user->checkPurchaseLimit(*offer, 1, "");
    closeModule("selectclass");
}

// ---- one school ----

GUITrendMagic::GUITrendMagic(int dmgType, int width, bool main) : GUIFrame(width, 0), m_dmgType(dmgType), m_main(main) {}

void GUITrendMagic::init() {
    GUIFrame::init();
    const DmgType* school = World::getInstance()->getDmgType(m_dmgType);
    // An unknown school leaves an empty cell that still has the width given to it, so its
    // neighbours keep their places.
    if (!school) return;
    const int width = getWidth();
    addChild(GUILazySprite::create(school->m_fields.getString(kSchoolClassIcon), 0.f), 0.f, getChildCount());
    addChild(titleLabel(school->m_fields.getString(kSchoolClassTitle), Gui::getLargeFontPath(), width), 0.f,
             getChildCount());
    if (m_main) addChild(titleLabel(localize("основная"), Gui::getNormalFontPath(), width), 0.f, getChildCount());
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCentreTop);
}
