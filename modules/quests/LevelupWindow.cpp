/*
 * Builds the level-up window from the record of the level the user now has, anew on every opening.
 * onOpen finds the record and passes it to build, which lays out the title, the item list and the
 * character picture, takes the lower part from makeAwards and adds the ribbon through addBanner.
 * The widgets hang in one tree under m_content, while the other members keep pointers into that
 * tree or the texts and ids that went into it. clearContent drops them together on opening, on
 * closing and on destruction, so nothing of an earlier level remains. The free helpers make the
 * columns, rich texts and award strips that the build steps share.
 */
#include "modules/quests/LevelupWindow.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "world/ItemGrouping.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/character/LevelupLinks.h"
#include "modules/location/ModalVeil.h"
#include "modules/quests/UpgradeWindowBase.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace Levelup {
namespace {

// Keys into the fields of a Level. LevelInfo and Npc below number their fields separately: key 2
// is the level here but the icon in a LevelInfo, so a constant fits only its own record type.
constexpr PropertyBag::Field kLevelupLevel = 2, kLevelupMoney = 5, kLevelupItems = 8,
                             kLevelupSadarNpc = 16, kLevelupValorNpc = 17;
constexpr PropertyBag::Field kLevelupInfoIcon = 2, kLevelupInfoText = 3, kLevelupInfoLink = 4;
constexpr PropertyBag::Field kLevelupNpcPicture = 3;
constexpr int kLevelupOpenedEvent = 316;
constexpr std::uint32_t kLevelupAlignCentred = 3, kLevelupAlignLeftCentre = 6, kLevelupAlignTopCentre = 17,
                        kLevelupAlignTopRight = 24, kLevelupAlignTopLeft = 20, kLevelupAlignCentreBottom = 33,
                        kLevelupAlignLeftBottom = 36, kLevelupAlignRightBottom = 40;
constexpr const char* kLevelupLevelColour = "#47610e";

// The height starts at 0 and follows the children through auto height, so callers fix only the
// width. As children stack upwards, the one added first ends up lowest.
std::shared_ptr<GUIFrame> levelupColumn(int width, std::uint32_t align) {
    auto frame = GUIFrame::create(width, 0);
    frame->setLayout(GUIFrame::kLayoutVertical, 0);
    frame->setLayoutAlign(align);
    frame->setAutoHeight(true);
    return frame;
}

// A positive width is the fixed width of the view. With 0 the view grows with its text instead,
// which the money strip needs to put the amount right after the sentence.
std::shared_ptr<GUICustomRichTextView> levelupText(int width, const std::string& font, const cocos2d::ccColor3B& colour,
                                                   int align, const std::string& text) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    // Without a width the text takes its own: set before the text, which lays it out.
    if (width <= 0) view->setAutoWidth(true);
    RichTextStyle style;
    style.setFont(font);
    style.m_color = colour;
    style.m_hAlign = align;
    view->pushStyle(style);
    view->setText(text);
    return view;
}

// Level 12 gives "{sys 12, #47610e}". The result replaces the %s of a localized sentence before
// that sentence goes to a rich text view, so the level carries its own colour inside it.
std::string levelupSys(int level) {
    return "{sys " + std::to_string(level) + ", " + kLevelupLevelColour + "}";
}

/// An award strip: its icon stands half out to the left of the panel.
struct LevelupStrip {
    // As wide as the whole grid; this is the frame to add to the grid.
    std::shared_ptr<GUIFrame> row;
    // The panel inside the row, narrower by half an icon; text and amount go here.
    std::shared_ptr<GUIFrame> strip;
};

// Takes a strip made by the caller, so a plain frame and a link strip get the same look. With a
// width of 1000 and an icon 100 wide the strip is 950 wide and, aligned right in its row, starts
// at 50. The icon is centred on the strip's left edge and so covers 0 to 100 of the row.
LevelupStrip levelupStrip(int width, const std::shared_ptr<GUIFrame>& strip, const std::shared_ptr<GUISprite>& icon,
                          int iconWidth, int iconHeight) {
    strip->setSize(width - iconWidth / 2, std::max(strip->getHeight(), iconHeight));
    strip->setLayout(GUIFrame::kLayoutHorizontal, 0);
    strip->setLayoutAlign(kLevelupAlignLeftCentre);
    // The inner half of the icon lies over the strip, so the content starts behind that half plus
    // a small gap.
    strip->setPadding(iconWidth / 2 + S(8.f), 0, 0, 0);
    strip->addDecoration(Tileset::create(0, "static/data/gui/panels/panel10", 8));
    // Outside the layout the icon keeps its place on the edge and takes no room from the text.
    icon->setLayoutIgnored(true);
    icon->setPosition(0, 0, kLevelupAlignCentreBottom);
    strip->addChild(icon, 1.f, 0);
    auto row = levelupColumn(width, kLevelupAlignTopRight);
    row->addChild(strip);
    return {row, strip};
}

}  // namespace

Window::Window(bool flag)
    : RecordableWindow<GUIWindow2>("Gui::Levelup::Window", "levelUp", 1, 0), m_flag(flag) {
    logCall("construct", arg(flag));
    setReleaseWithoutPress(true);
    setDeferOpenDuringFight(true);
    setPadding(getPaddingLeft(), getPaddingBottom(), getPaddingRight(), getPaddingTop() - S(70.f));
    // The cast gives null when the first decoration is missing or is no Tileset, and the frame
    // then stays as it is.
    if (auto frame = std::dynamic_pointer_cast<Tileset>(getDecoration(0)))
        for (int piece : {7, 8, 9}) frame->setPiece(piece, "", true);
    setEventSound(kLevelupOpenedEvent, "varnok_level_up");
}

Window::~Window() {
    clearContent();
}

void Window::visit() {
    // Drawn before the window's own visit, so that the veil lies under the window and not over it.
    // A hidden window draws no veil.
    if (isVisible()) Location::drawModalVeil(*this, getPopTime());
    RecordableWindow<GUIWindow2>::visit();
}

void Window::onOpen() {
    // An opening may follow another one, so the old tree goes before a new one is built.
    clearContent();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // Null without a user or without a record for the level. Nothing is built then, but the base
    // onOpen still runs before close, so the window is closed from an opened state.
    const Level* level = user ? world->getLevel(user->getLevel()) : nullptr;
    if (level) build(*level);
    RecordableWindow<GUIWindow2>::onOpen();
    if (!level) close();
}

void Window::onClose() {
    // The base class finishes closing while the content still exists; only then is the tree
    // dropped and the main screen, if there is one, asked for the daily bonus.
    RecordableWindow<GUIWindow2>::onClose();
    clearContent();
    if (auto gui = World::getInstance()->getMainGUI()) gui->openDailyBonusAtMinLevel();
}

// May be called repeatedly: without m_content the tree part is skipped and the resets do no harm.
// The texts must go too, as build leaves m_npcPicture untouched when the character isn't found.
void Window::clearContent() {
    if (m_content) {
        m_content->removeAllChildren(true);
        removeChild(m_content, true);
        m_content.reset();
    }
    m_titleRow.reset();
    m_itemList.reset();
    m_awardList.reset();
    m_awardGrid.reset();
    m_continue.reset();
    m_details.reset();
    m_banner.reset();
    m_infoIds.clear();
    m_npcPicture.clear();
    m_titleText.clear();
    m_moneyText.clear();
}

void Window::build(const Level& level) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const PropertyBag& fields = level.m_fields;
    setSize(0, 0);
    setPosition(0, 0, kLevelupAlignLeftBottom);
    setCloseButtonVisible(false);
    // The width must be set before getInnerWidth is read below, since the content and its columns
    // derive their widths from it. The height of 0 grows through auto height.
    setSize(S(1330.f), 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kLevelupAlignTopCentre);
    setAutoHeight(true);

    m_content = levelupColumn(getInnerWidth(), kLevelupAlignTopCentre);
    m_content->setPadding(0, S(20.f), 0, 0);
    auto upper = levelupColumn(m_content->getInnerWidth(), kLevelupAlignTopRight);
    upper->setPadding(S(20.f), 0, 0, S(100.f));
    auto info = levelupColumn(upper->getInnerWidth() - S(300.f), kLevelupAlignTopCentre);

    m_titleText = formatString(localize(std::string("Теперь Вам доступны предметы %s уровня!")),
                               levelupSys(fields.getInt(kLevelupLevel)));
    m_titleRow = GUIFrame::create(info->getInnerWidth(), 0);
    m_titleRow->setLayout(kLayoutHorizontal, S(10.f));
    m_titleRow->setLayoutAlign(kLevelupAlignLeftCentre);
    m_titleRow->setAutoHeight(true);
    m_titleRow->setPadding(0, S(10.f), S(30.f), 0);
    auto details = createLevelDetailsButton(localize(std::string("Подробнее")), level);
    m_details = details;
    // What the button and the gap leave for the title: in a row 900 wide inside, with a button of
    // 200 and a gap of 10, the text gets 690 and wraps there instead of pushing the button out.
    const int titleWidth = m_titleRow->getInnerWidth() - details->getWidth() - S(10.f);
    auto titleColumn = levelupColumn(titleWidth, kLevelupAlignLeftCentre);
    titleColumn->addChild(levelupText(titleColumn->getInnerWidth(), "static/data/font/large.fnt", {55, 37, 24}, 2,
                                      m_titleText));
    // Equal orders keep the adding order: left to right.
    m_titleRow->addChild(titleColumn, 0.f, 0);
    m_titleRow->addChild(details, 0.f, 0);

    // The field may be absent, so it is looked up before it is read. An absent or empty map leaves
    // out the list, and the title row stands alone.
    const AmfLongMap<int>* items =
        fields.find(kLevelupItems) != fields.end() ? &fields.getIntMap<AmfLongMap<int>>(kLevelupItems) : nullptr;
    if (items && !items->empty()) {
        m_itemList = GUIListPanel::create(false, false);
        m_itemList->setSpacing(S(8.f));
        m_itemList->setPadding(0, 0, S(30.f), 0);
        m_itemList->setSize(info->getInnerWidth(), S(450.f));
        Modules::Upgrade::addItemGroupBlocks(m_itemList, *items);
        info->addChild(m_itemList);
    }
    // Added after the list, so the title row stands above it.
    info->addChild(m_titleRow);
    upper->addChild(info);

    // Kind 1 takes the first character, any other kind the second. An unknown id leaves the path
    // empty.
    const int npcId = fields.getInt(user && user->getKind() == 1 ? kLevelupSadarNpc : kLevelupValorNpc);
    if (const Npc* npc = world->getNpc(npcId)) m_npcPicture = npc->m_fields.getString(kLevelupNpcPicture);
    auto npcPicture = GUILazySprite::create(m_npcPicture, 0.f);
    npcPicture->setLayoutIgnored(true);

    const std::vector<LevelInfo> infos = collectLevelInfos(fields.getInt(kLevelupLevel));
    // The ids keep the order in which makeAwards builds the strips.
    for (const LevelInfo& entry : infos) m_infoIds.push_back(entry.m_fields.getInt(0));

    auto awards = makeAwards(level, infos);
    auto separator = GUISeparator::create("static/data/gui/panels/defaultH.png", m_content->getWidth(), false);
    // A vertical frame stacks upwards: the awards at the bottom, the upper block on top.
    m_content->addChild(awards, 5.f, 0);
    m_content->addChild(separator, 4.f, 0);
    m_content->addChild(upper, 1.f, 0);
    m_content->updateLayout();
    // Needs the layout just done, because the ribbon is placed by the height of the content.
    addBanner();
    // The picture is outside the layout and is placed by hand; upper has its final y only after
    // the layout above.
    npcPicture->setPosition(S(440.f), upper->getY() - S(150.f), kLevelupAlignRightBottom);
    m_content->addChild(npcPicture, 3.f, 0);
    addChild(m_content);
    updateLayout();
    // Auto height goes off only after the last layout has worked out the sizes, which then stay
    // fixed. Centring comes last because it depends on them.
    m_content->setAutoHeight(false);
    setAutoHeight(false);
    centerOnScreen(getSharedPtr(), kLevelupAlignCentred);
}

std::shared_ptr<GUIFrame> Window::makeAwards(const Level& level, const std::vector<LevelInfo>& infos) {
    const PropertyBag& fields = level.m_fields;
    // The content is as wide as the window's inner area; adding the window's side paddings lets
    // the band reach its outer edges. With 1250 inside and paddings of 40 the band is 1330 wide.
    auto awards = levelupColumn(m_content->getInnerWidth() + getPaddingLeft() + getPaddingRight(), kLevelupAlignTopCentre);
    awards->setLayout(kLayoutVertical, S(20.f));
    awards->setPadding(S(20.f), 0, S(20.f), S(20.f));
    if (auto band = Tileset::create(0, "static/data/gui/panels/default", 8)) {
        for (int piece : {1, 2, 3, 7, 8, 9}) band->setPiece(piece, "", true);
        awards->addDecoration(band);
    }
    m_awardGrid = GUIFrame::create(awards->getInnerWidth(), 0);
    m_awardGrid->setLayout(kLayoutGrid, 0);
    m_awardGrid->setLayoutAlign(kLevelupAlignTopCentre);
    m_awardGrid->setAutoHeight(true);
    const int width = m_awardGrid->getInnerWidth();

    auto moneyIcon = GUISprite::create("static/data/gui/moneyAwardIcon.png");
    // The money icon sets the icon size for the information rows too, so their panels and texts
    // start at the same x.
    const int iconWidth = moneyIcon->getWidth(), iconHeight = moneyIcon->getHeight();
    auto money = levelupStrip(width, GUIFrame::create(), moneyIcon, iconWidth, iconHeight);
    m_moneyText = formatString(localize(std::string("За достижение %s уровня Вы получаете в награду")),
                               levelupSys(fields.getInt(kLevelupLevel))) +
                  " ";
    auto moneyText = levelupText(0, Gui::getNormalFontPath(), Gui::getNamedColor("standart"), 0, m_moneyText);
    auto amount = GUIMoney::create(true, false, nullptr);
    amount->setMoney(fields.getInt(kLevelupMoney), true);
    // The strip's light face carries the dark text beside the amount: the figures get their plate.
    amount->addPlate();
    money.strip->addChild(moneyText, 0.f, 0);
    money.strip->addChild(amount, 0.f, 0);
    money.strip->updateLayout();
    std::vector<std::shared_ptr<GUIFrame>> rows{money.row};

    for (const LevelInfo& info : infos) {
        const LevelInfo* entry = &info;
        auto strip = createLinkStrip(entry->m_fields.getString(kLevelupInfoLink), width - iconWidth / 2, iconHeight);
        auto icon = GUILazySprite::create(entry->m_fields.getString(kLevelupInfoIcon), 0.f);
        icon->setSize(iconWidth, iconHeight);
        auto row = levelupStrip(width, strip, icon, iconWidth, iconHeight);
        auto text = levelupText(row.strip->getInnerWidth() - S(8.f), Gui::getNormalFontPath(),
                                Gui::getNamedColor("standart"), 0, entry->m_fields.getString(kLevelupInfoText));
        strip->addChild(text, 0.f, 0);
        // levelupStrip set the height before the text existed. A text 130 high in a strip of 90
        // raises it to 130, while a short text leaves room for the icon.
        strip->setSize(strip->getWidth(), std::max(std::max(strip->getHeight(), text->getHeight()), iconHeight));
        strip->updateLayout();
        rows.push_back(row.row);
    }
    // The grid fills from the top: the money row first, then the information rows.
    for (const auto& row : rows) m_awardGrid->addChild(row, 0.f, 0);
    m_awardGrid->updateLayout();

    // The gradient font's yellow caption on the dark green face: the light green one carries dark
    // captions and is too light for it.
    auto button = GUIFrameButton::createWithLabel(localize(std::string("Продолжить")), Gui::getNamedColor("white"),
                                                  Gui::getSmallGradientFontPath(),
                                                  Gui::Default::getGreenButtonTilesetRef());
    // The captured window owns the button through m_content and m_continue, and clearContent, also
    // run by the destructor, releases both.
    button->setAction([this] { closeModule(getName()); });
    m_continue = button;
    // A vertical frame stacks upwards: the button lowest.
    awards->addChild(button);
    // With the money row, two entries make three rows, which go straight into the column. From
    // three entries on, four rows or more, the grid goes into a list of fixed height, S(310), so
    // the window stops growing with their number.
    if (infos.size() < 3) {
        awards->addChild(m_awardGrid);
    } else {
        m_awardList = GUIListPanel::create(false, false);
        m_awardList->setSize(awards->getWidth(), S(40.f + 3.f * 90.f));
        // The top padding moves from the column to the list. It has to be read here, before the
        // next call sets it to 0.
        m_awardList->setPadding(0, 0, 0, awards->getPaddingTop());
        awards->setPadding(awards->getPaddingLeft(), awards->getPaddingBottom(), awards->getPaddingRight(), 0);
        m_awardList->addItem(m_awardGrid);
        awards->addChild(m_awardList);
    }
    awards->updateLayout();
    return awards;
}

void Window::addBanner() {
    auto anchor = GUIFrame::create();
    auto ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    ribbon->setLayoutIgnored(true);
    ribbon->setPosition(-S(70.f), S(90.f), kLevelupAlignTopLeft);
    anchor->addChild(ribbon);
    auto picture = GUISprite::create(World::getInstance()->getLocalePath("gui/levelUp.png"));
    picture->setLayoutIgnored(true);
    // The ribbon starts 70 units left of the content, and the content is 140 narrower than the
    // ribbon, so it juts out by 70 on both sides. The height is raised to at least that of the
    // ribbon. This must precede the placing of the picture and the anchor, which read the new
    // size.
    m_content->setSize(ribbon->getWidth() - S(140.f), std::max(m_content->getHeight(), ribbon->getHeight()));
    // Centred by hand over the content: 1000 wide with a picture of 400 gives x = 300.
    picture->setPosition((m_content->getWidth() - picture->getWidth()) / 2, S(58.f), kLevelupAlignTopLeft);
    anchor->addChild(picture);
    m_banner = picture;
    anchor->setLayoutIgnored(true);
    anchor->setPosition(0, m_content->getHeight() - S(20.f), kLevelupAlignLeftBottom);
    m_content->addChild(anchor, 2.f, 0);
}

}  // namespace Levelup
}  // namespace Gui
