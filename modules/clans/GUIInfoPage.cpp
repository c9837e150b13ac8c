/*
 * Shows the player's clan in one scrolling list: the information panel, the description block and
 * the dissolve row. The constructor creates the lasting widgets, and the refresh methods later
 * rewrite texts, visibility and sizes from the current clan data. Bus events choose which
 * refreshes run, and layoutDescription() comes after them because it fits the description into the
 * height the other blocks leave. Editing hides those blocks, and ending it brings them back. The
 * dissolve countdown is kept in m_remaining, set from the server time and run down by update().
 */
#include "modules/clans/GUIInfoPage.h"

#include <algorithm>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "clanSettings" fields.
constexpr PropertyBag::Field kInfoTaxAmount = 11;
constexpr PropertyBag::Field kInfoTaxInterval = 12;
// From this clan level on, the page asks for no tax and hides the dissolve column. A missing
// setting reads as 0, which level 1 already reaches, so the page then behaves as if the limit were
// met.
constexpr PropertyBag::Field kInfoMinUndissolveableLevel = 22;
constexpr PropertyBag::Field kInfoLevelBarAlt = 23;
// "clanLevels" fields.
constexpr PropertyBag::Field kInfoClanLevelLevel = 1;
constexpr PropertyBag::Field kInfoClanLevelExp = 2;
// "clanEmblems" "picture"; "urls" "title" and "url"; the mode record's "hideClanInfo".
constexpr PropertyBag::Field kInfoEmblemPicture = 4;
constexpr PropertyBag::Field kInfoUrlTitle = 2;
constexpr PropertyBag::Field kInfoUrlAddress = 3;
constexpr PropertyBag::Field kInfoModeHideClanInfo = 5;
constexpr int kInfoUiClick = 310;
// At this level the next level is the level itself: at 3 the circles read 3 and 4, at 5 both read
// 5 and the bar is measured against the experience of level 5.
constexpr int kInfoMaxLevel = 5;

const char* const kInfoPanelTileset = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kInfoSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kInfoGreenCircle = "static/data/gui/clans/greenCircleFillbar.png";
const char* const kInfoRedCircle = "static/data/gui/clans/redCircleFillbar.png";
const char* const kInfoBarFilled = "static/data/gui/tilesets/progressbars/fillbarFilled";
const char* const kInfoBarEmpty = "static/data/gui/tilesets/progressbars/fillbarEmpty";
const char* const kInfoWarDebt = "Клан будет расформирован после выполнения всех своих обязательств";
const char* const kInfoNoCoatOfArms =
    "Кланы, имеющие Клановый Герб, могут запретить просмотр информации о своём клане пользователям, не "
    "состоящим в клане. Заказать Клановый Герб можно, перейдя в \"Услуги для клана\"";

const int kInfoPageEvents[] = {BusEvent::kClanInfoChanged, BusEvent::kClanMemberChanged,
                               BusEvent::kClanLeaderVoteResult, BusEvent::kClanRoleChanged,
                               BusEvent::kClanRoleRemoved, BusEvent::kClanDescriptionSet,
                               BusEvent::kClanDescriptionRead};

UserVO* infoPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Looked up at each call and not kept, so a change of clan is seen at once. The callers treat both
// null and id 0 as having no clan.
const ClanVO* infoClan() {
    const UserVO* user = infoPlayer();
    return user ? user->getClan() : nullptr;
}

int infoClanId() {
    const ClanVO* clan = infoClan();
    return clan ? clan->getId() : 0;
}

bool infoIsLeader() {
    const UserVO* user = infoPlayer();
    return user && user->isClanLeader();
}

const PropertyBag& infoSettings() {
    // Static because the function returns a reference, which must outlive the call when there is
    // no world.
    static const PropertyBag empty;
    World* world = World::getInstance();
    return world ? world->getClanSettings().m_fields : empty;
}

int infoSettingInt(PropertyBag::Field f) {
    const PropertyBag& s = infoSettings();
    return s.count(f) ? s.getInt(f) : 0;
}

double infoSettingDouble(PropertyBag::Field f) {
    const PropertyBag& s = infoSettings();
    return s.count(f) ? s.getDouble(f) : 0.0;
}

std::string infoSettingText(PropertyBag::Field f) {
    const PropertyBag& s = infoSettings();
    return s.count(f) ? s.getString(f) : std::string();
}

void infoAlert(const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(localize("Внимание"), text, buttons, false, true, nullptr);
}

/// The experience of the last "clanLevels" record of that level in id order; 0 when none.
int infoLevelExp(int level) {
    World* world = World::getInstance();
    if (!world) return 0;
    int exp = 0;
    // The loop has no early exit: a later record of the same level replaces an earlier one, and a
    // record without experience sets 0.
    for (const auto& entry : world->getClanLevels()) {
        const PropertyBag& r = entry.second.m_fields;
        if (r.count(kInfoClanLevelLevel) && r.getInt(kInfoClanLevelLevel) == level)
            exp = r.count(kInfoClanLevelExp) ? r.getInt(kInfoClanLevelExp) : 0;
    }
    return exp;
}

std::string infoHexColour(const cocos2d::ccColor3B& c) {
    // Room for exactly the hash sign, six digits and the closing zero: the colour 255, 128, 0
    // gives #FF8000.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
    return buffer;
}

void infoFreeWidth(const std::shared_ptr<GUIWidget>& widget) {
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget)) frame->setAutoWidth(false);
}

}  // namespace

GUIInfoPage::GUIInfoPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                         const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Информация о клане", "window_clan_info") {
    // 1-2: the page and its scrolling list of the three blocks.
    setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    m_pageList = GUIListPanel::create(false, false);
    m_pageList->setSize(getInnerWidth(), getInnerHeight());
    m_pageList->setSpacing(static_cast<int>(S(10.f)));
    m_pageList->setLayoutAlign(kAlignCenterX | kAlignTop);
    m_pageList->setPadding(0, static_cast<int>(S(10.f)), 0, 0);
    addChild(m_pageList);
    const int W = m_pageList->getItemWidth();

    // 3: the dissolve row.
    m_dissolveRow = GUIFrame::create(W, 0);
    m_dissolveRow->setLayout(kLayoutHorizontal, static_cast<int>(S(10.f)));
    m_dissolveRow->setLayoutAlign(kAlignCenterX | 0x20);
    m_dissolveRow->setAutoHeight(true);
    m_dissolveColumn = GUIFrame::createAutoSized();
    m_dissolveColumn->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    m_dissolveColumn->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_dissolveColumn->setVisible(false);

    // 4: the description block.
    m_descriptionBlock = GUIFrame::createAutoSized();
    m_descriptionBlock->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    m_descriptionBlock->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_headerRow = GUIFrame::create(W, 0);
    m_headerRow->setLayout(kLayoutHorizontal, 0);
    m_headerRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_headerRow->setAutoHeight(true);
    m_caption = GUILabel::create(localize("Описание клана"), Gui::getHugeFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("standart"));
    m_buttonBar = GUIFrame::createAutoSized();
    m_buttonBar->setLayout(kLayoutHorizontal, static_cast<int>(S(10.f)));
    m_buttonBar->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_editButton = Gui::Default::createLightYellowTextButton(localize("Редактировать описание"), [this] { startEditing(); });
    m_saveButton = Gui::Default::createLightYellowTextButton(localize("Сохранить"), [this] { endEditing(true); });
    m_cancelButton = Gui::Default::createLightYellowTextButton(localize("Отмена"), [this] { endEditing(false); });
    m_buttonBar->addChild(m_editButton);
    m_buttonBar->addChild(m_saveButton);
    m_buttonBar->addChild(m_cancelButton);
    const ClanVO* clan = infoClan();
    m_hasCoatOfArms = clan && clan->getFashionId() != 0;
    // The box is made only for a player who is leader at this point, so m_hideBox can be null and
    // its users check for that. A true infoIsLeader() also means infoPlayer() is not null, which
    // the lines below rely on.
    if (infoIsLeader()) {
        auto box = Gui::Default::createYellowCheckBox(localize("Скрыть описание"));
        box->setAction([this] { onHideClicked(); });
        // Without a coat of arms the box is dimmed but keeps its action, so that onHideClicked()
        // can explain what is needed.
        box->setOpacity(m_hasCoatOfArms ? 255 : 155);
        const UserVO* user = infoPlayer();
        const PropertyBag& mode = user->getMode();
        if (m_hasCoatOfArms && mode.count(kInfoModeHideClanInfo) && mode.getBool(kInfoModeHideClanInfo))
            box->setChecked(true);
        m_hideBox = box;
        m_buttonBar->addChild(m_hideBox);
    }
    // Laid out while the bar holds all its buttons, then its automatic height is switched off, so
    // hiding some of them in setEditMode() does not change it.
    m_buttonBar->updateLayout();
    m_buttonBar->setAutoHeight(false);
    m_headerRow->addChild(m_caption);
    m_headerRow->addChild(m_buttonBar);
    m_separator = GUISeparator::create(kInfoSeparator, W, false);
    m_descriptionList = GUIListPanel::create(false, false);
    m_descriptionList->setSize(W, static_cast<int>(S(20.f)));
    m_descriptionList->setLayoutAlign(kAlignLeft | kAlignTop);
    const int side = static_cast<int>(S(50.f) - S(16.f));
    m_descriptionList->setPadding(side, 0, side, 0);
    m_descriptionList->setStickMode(1);
    m_editor = GUIRichTextEdit::create(Gui::getNormalFontPath(), m_descriptionList->getItemWidth(), 0);
    m_editor->setTarget(this, 0);
    if (auto panel = Tileset::create(0, kInfoPanelTileset, 8)) m_editor->setBackground(panel);
    // A press on the save button is outside the field: if that ended the input, onWidgetEvent()
    // would cancel the edit before it could be saved.
    m_editor->setDetachOnOutsidePress(false);
    m_descriptionList->addItem(m_editor);
    // A vertical frame lays its first child lowest.
    m_descriptionBlock->addChild(m_descriptionList);
    m_descriptionBlock->addChild(m_separator);
    m_descriptionBlock->addChild(m_headerRow);

    // 5: the information panel.
    m_infoPanel = GUIFrame::create(static_cast<int>(W - S(20.f)), 0);
    m_infoPanel->setLayout(kLayoutHorizontal, 0);
    m_infoPanel->setLayoutAlign(kAlignLeft | kAlignTop);
    m_infoPanel->setPadding(static_cast<int>(S(30.f)), static_cast<int>(S(20.f)), static_cast<int>(S(30.f)),
                            static_cast<int>(S(20.f)));
    if (auto frame = Tileset::create(0, kInfoPanelTileset, 8)) m_infoPanel->addDecoration(frame);
    m_infoPanel->setAutoHeight(true);
    const int IW = m_infoPanel->getInnerWidth();
    m_leftColumn = GUIFrame::createAutoSized();
    m_leftColumn->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    m_leftColumn->setLayoutAlign(kAlignLeft | kAlignTop);
    m_nameRow = GUIFrame::create(static_cast<int>(0.4 * IW), 0);
    m_nameRow->setLayout(kLayoutHorizontal, static_cast<int>(S(20.f)));
    m_nameRow->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_nameRow->setAutoHeight(true);
    m_emblem = GUILazySprite::create("", 0.f);
    auto names = GUIFrame::createAutoSized();
    names->setLayout(kLayoutVertical, static_cast<int>(S(4.f)));
    names->setLayoutAlign(kAlignLeft | kAlignCenterY);
    // What the name row has left for the title: with an inner width of 1000 and S() at scale 1,
    // 400 - 20 - 124 = 256. The label gets at least 1, since a narrow panel could make this zero
    // or negative.
    const int titleWidth = static_cast<int>(0.4 * IW - m_nameRow->getSpacing() - S(124.f));
    m_titleLabel = GUILabel::create("", Gui::getHugeFontPath(), std::max(1, titleWidth), 0, false);
    m_empireLabel = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    names->addChild(m_empireLabel);
    names->addChild(m_titleLabel);
    m_nameRow->addChild(m_emblem);
    m_nameRow->addChild(names);
    m_taxBlock = GUIFrame::createAutoSized();
    m_taxBlock->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    m_taxBlock->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_leftColumn->addChild(m_taxBlock);
    m_leftColumn->addChild(m_nameRow);

    // Takes what the truncated 40 percent leaves, so the two parts add up exactly: of 999, the
    // left gets 399 and the right 600.
    m_rightColumn = GUIFrame::create(IW - static_cast<int>(0.4 * IW), 0);
    m_rightColumn->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    m_rightColumn->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_rightColumn->setAutoHeight(true);
    m_experienceText = GUICustomRichTextView::create(static_cast<float>(m_rightColumn->getInnerWidth()), 0.f);
    m_experienceText->setAutoHeight(true);
    RichTextStyle style;
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_bold = false;
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    m_experienceText->pushStyle(style);
    m_levelBarRow = GUIFrame::createAutoSized();
    m_levelBarRow->setLayout(kLayoutHorizontal, -static_cast<int>(S(16.f)));
    m_levelBarRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_levelBarRow->setTarget(this, 0);
    auto green = createLevelCircle(true);
    auto red = createLevelCircle(false);
    m_greenCircle = green;
    m_redCircle = red;
    const int barWidth = std::max(1, m_rightColumn->getInnerWidth() - green->getWidth() - red->getWidth());
    m_experienceBar = GUIProgressBar::createWithTilesets(static_cast<float>(barWidth), kInfoBarEmpty, kInfoBarFilled, "");
    m_levelBarRow->addChild(green);
    m_levelBarRow->addChild(m_experienceBar);
    m_levelBarRow->addChild(red);
    m_webRow = GUIFrame::createAutoSized();
    m_webRow->setLayout(kLayoutHorizontal, static_cast<int>(S(10.f)));
    m_webRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    World* world = World::getInstance();
    const std::pair<const char*, const char*> pages[] = {{"clanServices", "Услуги для клана"},
                                                         {"clanProgress", "Репутация клана"}};
    for (const auto& [code, caption] : pages) {
        const auto* url = world ? world->getUrl(code) : nullptr;
        // A page the world has no record for gets no button, so m_webButtons holds from none to
        // two.
        if (!url) continue;
        const std::string title = url->m_fields.count(kInfoUrlTitle) ? url->m_fields.getString(kInfoUrlTitle) : "";
        const std::string address = url->m_fields.count(kInfoUrlAddress) ? url->m_fields.getString(kInfoUrlAddress) : "";
        // Title and address are copied into the callback, while the world and its main GUI are
        // looked up at the click, when they may have changed or gone.
        auto button = Gui::Default::createLightYellowTextButton(localize(std::string(caption)), [title, address] {
            World* w = World::getInstance();
            MainGUI::openUrl(w ? w->getMainGUI() : nullptr, title, address, true, true);
        });
        m_webButtons.push_back(button);
        m_webRow->addChild(button);
    }
    m_webRow->updateLayout();
    m_rightColumn->addChild(m_webRow);
    m_rightColumn->addChild(m_levelBarRow);
    m_rightColumn->addChild(m_experienceText);
    m_infoPanel->addChild(m_leftColumn);
    m_infoPanel->addChild(m_rightColumn);

    // 6: one width for the edit button, the check box and the web buttons.
    std::vector<std::shared_ptr<GUIWidget>> common{m_editButton};
    if (m_hideBox) common.push_back(m_hideBox);
    for (const auto& b : m_webButtons) common.push_back(b);
    // Widths of 180, 150 and 210 all become 210. Automatic width is switched off first, or the
    // next layout could bring back the width of the caption.
    int widest = 0;
    for (const auto& b : common) widest = std::max(widest, b->getWidth());
    for (const auto& b : common) {
        infoFreeWidth(b);
        b->setSize(widest, b->getHeight());
    }
    // Both rows were laid out with the old widths. The web row must be up to date before step 7
    // reads its inner width: a right column of 600 and a row of 400 add 100 to the right padding.
    m_buttonBar->updateLayout();
    m_webRow->updateLayout();

    // 7: the header row's paddings.
    m_headerRow->setPadding(static_cast<int>(S(50.f)), 0,
                            static_cast<int>(S(40.f) + (m_rightColumn->getInnerWidth() - m_webRow->getInnerWidth()) / 2),
                            0);

    // 8: the dissolve column.
    m_countdownLabel = GUILabel::create(localize("Клан будет расформирован через"), Gui::getNormalBoldFontPath(), 0, 0, false);
    m_countdownLabel->setColor(Gui::getNamedColor("red"));
    m_stopButton = Gui::Default::createLightRedTextButton(localize("Остановить расформирование"),
                                                          [] { ScriptClient::undissolveClan(); });
    m_dissolveButton = Gui::Default::createLightGreenTextButton(localize("Расформировать клан"), [this] { confirmDissolve(); });
    m_dissolveColumn->addChild(m_dissolveButton);
    m_dissolveColumn->addChild(m_stopButton);
    m_dissolveColumn->addChild(m_countdownLabel);
    m_dissolveRow->addChild(m_dissolveColumn);

    // 9: top to bottom.
    m_pageList->addItem(m_infoPanel);
    m_pageList->addItem(m_descriptionBlock);
    m_pageList->addItem(m_dissolveRow);

    // 10-11.
    refreshInfo();
    refreshDissolveRow();
    refreshEditButtons();
    showDissolving(readDissolveState());
    setEditMode(false);
    showDescription();
    layoutDescription();
    // Registered last, so no event can reach the page before its widgets exist.
    for (int id : kInfoPageEvents) Model::getInstance()->addListener(id, this);
}

GUIInfoPage::~GUIInfoPage() {
    for (int id : kInfoPageEvents) Model::getInstance()->removeListener(id, this);
}

std::shared_ptr<GUIFrame> GUIInfoPage::createLevelCircle(bool green) {
    auto circle = GUIFrame::createAutoSized();
    circle->setLayout(kLayoutHorizontal, 0);
    circle->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    circle->addChild(GUISprite::create(green ? kInfoGreenCircle : kInfoRedCircle));
    // The circle takes the size of its sprite here. The label added next is left out of the
    // layout, so a longer number cannot stretch the circle, and placeLevelLabel() has to position
    // it.
    circle->updateLayout();
    auto label = GUILabel::create("", "static/data/font/normal_gradient.fnt", 0, 0, false);
    label->setLayoutIgnored(true);
    circle->addChild(label);
    (green ? m_currentLevelLabel : m_nextLevelLabel) = label;
    placeLevelLabel(circle, label, green);
    return circle;
}

// Must run again after each change of the text, because the label's width goes into the position.
// With a circle 80 wide, a label 20 wide and S() at scale 1, the green label's middle is 40 - 8 =
// 32 and its left edge 22.
void GUIInfoPage::placeLevelLabel(const std::shared_ptr<GUIFrame>& circle, const std::shared_ptr<GUILabel>& label,
                                  bool green) {
    // Centred at the circle's middle, the green one's a little left, the red one's a little right.
    const float x = circle->getInnerWidth() / 2.f + (green ? -S(8.f) : S(2.f));
    const float y = circle->getInnerHeight() / 2.f;
    label->setPosition(cocos2d::CCPoint(x - label->getWidth() / 2.f, y - label->getHeight() / 2.f));
}

// Returns whether a removal time is set and reloads m_remaining with the seconds left: a removal
// time 600 past the server time gives 600. If the time has passed while the clan is in a war, the
// label changes to the text about its obligations. After the early return clan cannot be null,
// since a null clan counts as a removal time of 0.
bool GUIInfoPage::readDissolveState() {
    const ClanVO* clan = infoClan();
    const double removeTime = clan ? clan->getRemoveTime() : 0.0;
    if (removeTime == 0.0) {
        m_remaining = 0.0;
        return false;
    }
    m_remaining = removeTime - getServerTime();
    if (m_remaining < 0 && clan->getId() != 0 && clan->getInWar().getId() != 0)
        m_countdownLabel->setText(localize(kInfoWarDebt));
    return true;
}

// Shows either the dissolve button or the stop button with the countdown. Whether the column
// around them is visible at all is up to refreshDissolveRow().
void GUIInfoPage::showDissolving(bool dissolving) {
    m_dissolveButton->setVisible(!dissolving);
    m_stopButton->setVisible(dissolving);
    m_countdownLabel->setVisible(dissolving);
    m_dissolveColumn->updateLayout();
    m_dissolveRow->updateLayout();
}

void GUIInfoPage::update(float dt) {
    // Once m_remaining is zero or less the label is no longer written here, so the war text set
    // below stays. With 0.01 left and a dt of 0.016, this frame writes the countdown once more,
    // then the rest falls to -0.006 and, during a war, the text is replaced.
    if (m_remaining > 0) {
        m_countdownLabel->setText(formatString(localize("Клан будет расформирован через %s"),
                                               Utils::formatDuration(Utils::serverInt(m_remaining), false, 2)));
        m_remaining -= dt;
        const ClanVO* clan = infoClan();
        if (m_remaining < 0 && clan && clan->getId() != 0 && clan->getInWar().getId() != 0)
            m_countdownLabel->setText(localize(kInfoWarDebt));
    }
    GUIClanPage::update(dt);
}

// Rewrites the information panel from the clan data. Without a clan it returns at once and the old
// contents stay. Past that check the world cannot be null, because the clan was reached through
// it.
void GUIInfoPage::refreshInfo() {
    const ClanVO* clan = infoClan();
    if (!clan || clan->getId() == 0) return;
    World* world = World::getInstance();
    const UserVO* user = infoPlayer();
    // 1: the emblem.
    if (const auto* emblem = world->getClanEmblem(clan->getEmblemId()))
        m_emblem->load(emblem->m_fields.getString(kInfoEmblemPicture), 0.f);
    // 2: the empire.
    const bool sadar = user && user->getKind() == world->getEnumValue("kind", "sadar");
    const cocos2d::ccColor3B& colour = Gui::getNamedColor(sadar ? "sadar" : "valor");
    m_empireLabel->setColor(colour);
    m_empireLabel->setText(localize(sadar ? "Империя Садар" : "Империя Валор"));
    m_titleLabel->setColor(colour);
    m_titleLabel->setText(clan->getTitle());
    // 3-5: the level, the experience bar and text.
    const int level = clan->getLevel();
    const int next = level >= kInfoMaxLevel ? kInfoMaxLevel : level + 1;
    const int target = infoLevelExp(next);
    // Widened to 64 bits before the multiplication, as 100 times an experience above 21,474,836 no
    // longer fits an int: 30,000,000 of 40,000,000 gives 75. A target of 0 means no experience is
    // known for the level; the bar then keeps its last value instead of dividing by zero.
    if (target != 0) m_experienceBar->setPercent(Utils::clampedInteger<int>(std::int64_t{clan->getExp()} * 100 / target), false);
    const std::string green = "<font color=" + infoHexColour(Gui::getNamedColor("green")) + ">";
    m_experienceMarkup = green + formatString(localize("Клан %d уровня"), level) + "</font>" + "  " +
                         localize("Опыт клана") + ":" + " " + green +
                         formatString("%d/%d", clan->getExp(), target) + "</font>";
    m_experienceText->setText(m_experienceMarkup);
    m_currentLevelLabel->setText(std::to_string(level));
    m_nextLevelLabel->setText(std::to_string(next));
    placeLevelLabel(m_greenCircle, m_currentLevelLabel, true);
    placeLevelLabel(m_redCircle, m_nextLevelLabel, false);
    // 6: the tax block.
    m_taxBlock->removeAllChildren(true);
    m_taxButton.reset();
    m_taxCaption.clear();
    m_noTaxText.clear();
    const double now = getServerTime();
    // Three outcomes: a note at a high enough level, the pay button once the time left is no more
    // than the interval, or an empty block. With an interval of 259200 seconds (3 days) and 2 days
    // left, the button shows and its caption says 2; with 5 days left there is nothing.
    if (level >= infoSettingInt(kInfoMinUndissolveableLevel)) {
        m_noTaxText = localize("Вам не нужно платить\nклановый налог");
        auto label = GUILabel::create(m_noTaxText, Gui::getNormalFontPath(), 0, 0, false);
        label->setColor(Gui::getNamedColor("standart"));
        m_taxBlock->addChild(label);
    } else if (now >= clan->getDissolveTime() - infoSettingDouble(kInfoTaxInterval)) {
        const int days = Utils::serverInt((clan->getDissolveTime() - now) / 86400.0);
        // The amount as a whole number: a double would print as "1e+06" from a million on.
        m_taxCaption = formatString("{money %1%} " + localize("Внести оплату (оплачено на %2%д.)"),
                                    infoSettingInt(kInfoTaxAmount), days);
        m_taxButton = Gui::Default::createLightGreenTextButton(m_taxCaption, [] { ScriptClient::payClanTax(); });
        m_taxBlock->addChild(m_taxButton);
    }
    // These three are laid out first, as their heights go into the spacing of the left column. A
    // right column of 300, a name row of 120 and a tax block of 50 give 130, which pushes the last
    // two to opposite ends; a negative result is raised to 0.
    m_taxBlock->updateLayout();
    m_rightColumn->updateLayout();
    m_nameRow->updateLayout();
    // 7: the tax block at the bottom of the panel.
    m_leftColumn->setLayout(kLayoutVertical, std::max(0, m_rightColumn->getHeight() - m_nameRow->getHeight() - m_taxBlock->getHeight()));
    m_leftColumn->updateLayout();
    m_infoPanel->updateLayout();
}

// The placeholder for an empty description goes only into the field. startEditing() loads the
// clan's own text again, so the edit then starts from an empty field.
void GUIInfoPage::showDescription() {
    const ClanVO* clan = infoClan();
    if (!clan || clan->getId() == 0) return;
    const std::string& text = clan->getDescription();
    // The leader's text is shown as plain text: the idle field renders markup.
    m_editor->setText(text.empty() ? localize("У клана отсутствует описание") : RichText::markupPlain(text));
}

// Fits the caption to the width the button bar leaves: of 900, a bar of 500 leaves 400, and a
// hidden bar leaves all 900. It reads the bar's width, so the bar has to be laid out before.
void GUIInfoPage::setCaption() {
    const int width = m_headerRow->getInnerWidth() - (m_buttonBar->isVisible() ? m_buttonBar->getInnerWidth() : 0);
    m_caption->setText(localize("Описание клана"), std::max(1, width), 0, false);
    m_headerRow->updateLayout();
}

void GUIInfoPage::refreshEditButtons() {
    if (infoClanId() == 0) return;
    const bool leader = infoIsLeader();
    m_buttonBar->setVisible(leader);
    // A player who is not leader is also taken out of edit mode, which hides the save button and
    // ends the input.
    if (!leader) {
        setEditMode(false);
        layoutDescription();
    }
    setCaption();
}

// Shows the column only to a leader whose clan is below the level limit. The row's height goes
// into layoutDescription(), so the callers run that afterwards.
void GUIInfoPage::refreshDissolveRow() {
    const ClanVO* clan = infoClan();
    if (!clan || clan->getId() == 0) return;
    m_dissolveColumn->setVisible(clan->getLevel() < infoSettingInt(kInfoMinUndissolveableLevel) && infoIsLeader());
    m_dissolveRow->updateLayout();
}

// The buttons switch before the input is released, so an editing-ended event that follows finds
// the save button hidden and onWidgetEvent() does not cancel again. The bar is laid out before
// setCaption() reads its width.
void GUIInfoPage::setEditMode(bool on) {
    m_saveButton->setVisible(on);
    m_cancelButton->setVisible(on);
    m_editButton->setVisible(!on);
    m_buttonBar->updateLayout();
    setCaption();
    if (on)
        m_editor->attachWithIME();
    else if (m_editor->isAttached())
        m_editor->detachWithIME();
}

// Sets the height of the description list, then lays out the block and the page list around it. It
// has to run after the other blocks are refreshed, shown or hidden, because it reads their sizes
// and the panel's visibility.
void GUIInfoPage::layoutDescription() {
    const int visible = m_pageList->getUsableHeight();
    const int spacing = m_pageList->getSpacing();
    const int header = m_headerRow->getHeight() + static_cast<int>(S(10.f));
    const int separator = m_separator->getHeight() + static_cast<int>(S(10.f));
    int height = 0;
    if (m_infoPanel->isVisible()) {
        // With 1000 visible, a panel of 300, a dissolve row of 60, two spacings of 10, a header of
        // 50 and a separator of 14, 556 is left and used. If less than S(320) is left, the list
        // takes the height of its content, but at least S(320), and the page list has to scroll.
        const int available = visible - m_infoPanel->getHeight() - spacing - m_dissolveRow->getHeight() - spacing -
                              header - separator;
        height = available < static_cast<int>(S(320.f))
                     ? std::max(static_cast<int>(S(320.f)), m_descriptionList->getContentHeight())
                     : available;
    } else {
        // The desktop has no on-screen keyboard: its height is 0.
        const int keyboard = 0;
        const int top = static_cast<int>(m_pageList->nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(m_pageList->getHeight()))).y);
        // While editing, the hidden blocks are not counted. The height is the smaller of two
        // limits, the list's own room and the space below its top edge on the screen: with 700
        // visible, a top at 650, a header of 50 and a separator of 14, min(650, 586) gives 586.
        height = std::min(visible - header, (top - keyboard) - header - separator);
    }
    m_descriptionList->setSize(m_descriptionList->getWidth(), std::max(0, height));
    m_descriptionBlock->updateLayout();
    m_pageList->relayout();
}

void GUIInfoPage::confirmDissolve() {
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back([] { ScriptClient::dissolveClan(); }, localize("Да"), "Green", 0);
    buttons.emplace_back(nullptr, localize("Нет"), "Red", 0);
    infoAlert(localize("Вы действительно хотите расформировать клан?"), buttons);
}

bool GUIInfoPage::isHideChecked() const {
    auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(m_hideBox);
    return box && box->isChecked();
}

void GUIInfoPage::onHideClicked() {
    auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(m_hideBox);
    if (!box) return;
    if (!m_hasCoatOfArms) {
        infoAlert(localize(kInfoNoCoatOfArms), {});
        return;
    }
    const bool next = !box->isChecked();
    // The tick changes at once, without waiting for an answer, and the same value goes to the user
    // object.
    box->setChecked(next);
    if (UserVO* user = infoPlayer()) user->setHideClanInfo(next);
}

// The panel and the dissolve row are hidden before layoutDescription(), which picks its way of
// working out the height by the panel's visibility. Stick mode 2 lasts for the edit; endEditing()
// and onPageHidden() set it back to 1.
void GUIInfoPage::startEditing() {
    m_infoPanel->setVisible(false);
    m_dissolveRow->setVisible(false);
    m_descriptionList->setStickMode(2);
    // The stored text, not its plain display, goes into the editor.
    if (const ClanVO* clan = infoClan()) m_editor->setText(clan->getDescription());
    setEditMode(true);
    layoutDescription();
}

void GUIInfoPage::endEditing(bool save) {
    if (save) {
        // Copied before anything else, so that what is sent is the typed text, whatever leaving
        // the input does to the field.
        const std::string text = m_editor->getText();
        m_infoPanel->setVisible(true);
        m_dissolveRow->setVisible(true);
        if (m_editor->isAttached()) m_editor->detachWithIME();
        m_descriptionList->setStickMode(1);
        ScriptClient::setClanDescription(text);
        setEditMode(false);
    } else {
        // Cancelling does not put the old text back itself. It asks for the description, and the
        // kClanDescriptionRead event then makes showDescription() overwrite the edit.
        ScriptClient::getClanDescription();
        setEditMode(false);
        m_infoPanel->setVisible(true);
        m_dissolveRow->setVisible(true);
        if (m_editor->isAttached()) m_editor->detachWithIME();
        m_descriptionList->setStickMode(1);
    }
    layoutDescription();
}

void GUIInfoPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The visible save button stands for edit mode. If it is already hidden, the edit has been
    // closed elsewhere and the event ends here without reaching the base class.
    if (sender == m_editor.get() && code == GUIRichTextEdit::kUiEditingEnded) {
        // Input ended without saving: the server's text replaces the edit.
        if (m_saveButton->isVisible()) endEditing(false);
        return;
    }
    if (code == kInfoUiClick) {
        if (sender == m_levelBarRow.get()) {
            infoAlert(infoSettingText(kInfoLevelBarAlt), {});
            return;
        }
        if (sender == m_editor.get()) {
            m_infoPanel->setVisible(false);
            m_dissolveRow->setVisible(false);
            layoutDescription();
            return;
        }
    }
    GUIClanPage::onWidgetEvent(sender, eventId, code, point);
}

// New clan data redoes all but the description text, changes of members or roles redo what depends
// on the leader, and the description events redo the field. Each handled case ends with
// layoutDescription(), as the steps before it can change heights.
void GUIInfoPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kClanInfoChanged:
            refreshInfo();
            refreshDissolveRow();
            refreshEditButtons();
            showDissolving(readDissolveState());
            layoutDescription();
            break;
        case BusEvent::kClanMemberChanged:
        case BusEvent::kClanLeaderVoteResult:
        case BusEvent::kClanRoleChanged:
        case BusEvent::kClanRoleRemoved:
            refreshDissolveRow();
            refreshEditButtons();
            layoutDescription();
            break;
        case BusEvent::kClanDescriptionSet:
        case BusEvent::kClanDescriptionRead:
            showDescription();
            layoutDescription();
            break;
        default:
            break;
    }
    GUIClanPage::onEvent(eventId, sender, params);
}

// Refreshes from the data at hand, then asks for the description, whose answer comes later as an
// event and is shown by onEvent(). setEditMode(false) also resets the buttons if the page was left
// in the middle of an edit.
void GUIInfoPage::onPageShown() {
    refreshInfo();
    refreshDissolveRow();
    refreshEditButtons();
    setEditMode(false);
    layoutDescription();
    ScriptClient::getClanDescription();
    GUIClanPage::onPageShown();
}

void GUIInfoPage::onPageHidden() {
    // Undoes what startEditing() hid and set, so the page opens with its blocks in place the next
    // time.
    m_infoPanel->setVisible(true);
    m_dissolveRow->setVisible(true);
    if (m_editor->isAttached()) m_editor->detachWithIME();
    m_descriptionList->setStickMode(1);
    GUIClanPage::onPageHidden();
}
