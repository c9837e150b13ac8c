/*
 * Draws a clan's war state, the running or declared war with its scores and countdown, and the
 * table of past wars. The state frame holds either a war info frame or a title, a description and
 * one button, and chooses between them again on each clan event it listens to. The war info frame
 * reads the user's clan record when it is built, when scores change and on every update for the
 * countdown. The history frame is filled by its owner and keeps its sorted records beside the
 * table, so a clicked row can be traced back to its record. Result and clan pages are opened by
 * URL over the main screen.
 */
#include "modules/clans/GUIClanWarFrames.h"

#include <algorithm>

#include <boost/any.hpp>
#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "core/utils/TimeText.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUITable.h"
#include "modules/clans/GUIClanChatData.h"
#include "modules/clans/GUIWarProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "records/ClanRecords.h"
#include "records/Settings.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// A field number has meaning only inside its own bag. The number 3 is the winning score in a clan
// level, the finish time in a war record and the kind in a clan summary, so a constant must not be
// used on another bag.
constexpr PropertyBag::Field kWarSettingsEventResultUri = 44;
constexpr PropertyBag::Field kWarSettingsClanInfoUri = 45;
constexpr PropertyBag::Field kWarClanSettingsDescription = 28;
constexpr PropertyBag::Field kWarClanSettingsWantedDescription = 29;
constexpr PropertyBag::Field kWarClanLevelWinScore = 3;
// The war record's and the clan summary's fields.
constexpr PropertyBag::Field kWarRecordOppClan = 0;
constexpr PropertyBag::Field kWarRecordWinner = 1;
constexpr PropertyBag::Field kWarRecordStarted = 2;
constexpr PropertyBag::Field kWarRecordFinished = 3;
constexpr PropertyBag::Field kWarRecordWarId = 4;
constexpr PropertyBag::Field kWarSummaryTitle = 1;
constexpr PropertyBag::Field kWarSummaryLevel = 2;
constexpr PropertyBag::Field kWarSummaryKind = 3;
constexpr PropertyBag::Field kWarSummaryEmblem = 6;
// This one list drives the registration, the removal and the test in onEvent, so an id added here
// is handled in all three places.
const int kStateOfWarEvents[] = {BusEvent::kClanInfoChanged, BusEvent::kClanWarFinished, BusEvent::kClanWarDeclared,
                                 BusEvent::kClanWarStarted};
// Score updates are listed here and not above, so a new score refreshes the bar without rebuilding
// the whole state frame.
const int kWarInfoEvents[] = {BusEvent::kClanWarScoreUpdated, BusEvent::kClanWarStarted};

// Returns a default record when the world, the user or the clan is absent, so callers need no null
// checks. Since it is a copy, later changes to the user's clan don't show in it.
ClanVO warClanCopy() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? *clan : ClanVO();
}

std::shared_ptr<MainGUI> warScreen() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

std::shared_ptr<GUILabel> warLabel(const std::string& text, const std::string& font, int width, int align,
                                   const char* colour) {
    auto label = GUILabel::create(text, font, width, align, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

/// The war's result page id; none for a war ended by capitulation.
boost::optional<std::string> warIdOf(const PropertyBag& record) {
    // The id may be stored as an optional string or as a plain one. A missing field, an empty
    // optional or a value of another type gives none, which the history table shows as a
    // capitulation.
    auto it = record.find(kWarRecordWarId);
    if (it == record.end()) return boost::none;
    if (const auto* held = it->second.template target<boost::optional<std::string>>()) return *held;
    if (const auto* text = it->second.template target<std::string>()) return *text;
    return boost::none;
}

}  // namespace

void openClanWarResult(const std::string& clanWarId) {
    MainGUI::openUrl(warScreen(), localize("Информация о войне"), linkResultUrl(kWarSettingsEventResultUri, clanWarId),
                     false, true);
}

// ---- war state -----------------------------------------------------------------------------------

GUIStateOfWarFrame::GUIStateOfWarFrame(int width) {
    setWidth(width);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(20.f));
    setPadding(0, 0, 0, S(20.f));
    setLayoutAlign(kAlignTop | kAlignCenterX);
    build();
    // The model is given a plain pointer to this frame, so the destructor must remove the same
    // ids.
    for (int id : kStateOfWarEvents) Model::getInstance()->addListener(id, this);
}

GUIStateOfWarFrame::~GUIStateOfWarFrame() {
    for (int id : kStateOfWarEvents) Model::getInstance()->removeListener(id, this);
}

// Starts from nothing each time. The members are reset along with the children because only one of
// the two branches fills its own; in a war m_warButton stays null, and the click handler relies on
// that.
void GUIStateOfWarFrame::build() {
    removeAllChildren(true);
    m_warInfo.reset();
    m_title.reset();
    m_description.reset();
    m_warButton.reset();
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // A declared war is enough: the info frame shows both the wait for the start and the war
    // itself.
    if (user->isClanInWar() || user->isClanWarDeclared()) {
        m_warInfo = std::make_shared<GUIWarInfoFrame>(getInnerWidth());
        m_warInfo->init();
        addChild(m_warInfo);
        updateLayout();
        return;
    }
    m_title = warLabel(localize("Клановые войны"), Gui::getLargeBoldFontPath(), 0, 0, "title");
    // The clan's wish for a war selects both the description and the button: above 0 gives the
    // wanted text with the red button, 0 or less gives the ordinary text with the green one.
    const bool wanted = warClanCopy().getClanWarWanted() > 0;
    const PropertyBag& settings = world->getClanSettings().m_fields;
    const std::string& text =
        settings.getString(wanted ? kWarClanSettingsWantedDescription : kWarClanSettingsDescription);
    m_description = warLabel(text, Gui::getNormalBoldFontPath(), getInnerWidth() - S(20.f), 1, "title");
    m_warButton = wanted ? GUIFrameButton::createWithText(localize("Отказаться"), "Red")
                         : GUIFrameButton::createWithText(localize("Воевать"), "Green");
    m_warButton->setTarget(this, 0);
    addChild(m_warButton);
    addChild(m_description);
    addChild(m_title);
    updateLayout();
}

void GUIStateOfWarFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (std::find(std::begin(kStateOfWarEvents), std::end(kStateOfWarEvents), eventId) != std::end(kStateOfWarEvents))
        build();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIStateOfWarFrame::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // The sender is compared with the current button, so a click from a button that an earlier
    // build made is ignored.
    if (code != kUiClicked || !sender || !m_warButton || sender != m_warButton.get()) return;
    const ClanVO clan = warClanCopy();
    // A clan id of 0 counts as having no clan and sends nothing. The widgets are left as they are
    // here; text and button change when a listed event runs build.
    if (clan.getId() != 0) ScriptClient::wantClanWar(clan.getClanWarWanted() > 0);
}

// ---- war info ------------------------------------------------------------------------------------

GUIWarInfoFrame::GUIWarInfoFrame(int width) {
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAlignTop | kAlignCenterX);
    // The order matters: build creates the score bar and sets m_target, and refreshScores needs
    // both.
    build();
    refreshScores();
    for (int id : kWarInfoEvents) Model::getInstance()->addListener(id, this);
}

GUIWarInfoFrame::~GUIWarInfoFrame() {
    for (int id : kWarInfoEvents) Model::getInstance()->removeListener(id, this);
}

// Makes all the widgets anew from the current clan record, but leaves the scores and the countdown
// value empty. refreshScores must follow it, and the next update writes the time.
void GUIWarInfoFrame::build() {
    removeAllChildren(true);
    m_clansRow.reset();
    m_countdownRow.reset();
    m_ownClan.reset();
    m_enemyClan.reset();
    m_versus.reset();
    m_scoreBar.reset();
    m_countdownCaption.reset();
    m_countdown.reset();
    // The new countdown label is empty, so the remembered text must go too. Otherwise update would
    // find the same text, skip the write and leave the label blank until the time text changed.
    m_shownRemaining.clear();

    World* world = World::getInstance();
    const int valor = world->getEnumValue("kind", "valor");
    const ClanVO clan = warClanCopy();
    const OppClanType& enemy = clan.getInWar();
    // Any kind other than the valor value gets the second word.
    const std::string enemyWord = enemy.getKind() == valor ? "Valor" : "Sadar";
    const std::string ownWord = clan.getKind() == valor ? "Valor" : "Sadar";

    m_clansRow = GUIFrame::createAutoSized();
    m_clansRow->setLayout(kLayoutHorizontal, S(10.f));
    m_clansRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_clansRow->setWidth(getInnerWidth());
    m_versus = warLabel(formatString(localize("против"), clan.getTitle(), enemy.getTitle()), Gui::getHugeBoldFontPath(),
                        0, 0, "standart");
    ClanChatData enemySummary;
    enemySummary.m_fields[kWarSummaryEmblem] = enemy.getEmblemId();
    enemySummary.m_fields[kWarSummaryKind] = enemy.getKind();
    enemySummary.m_fields[kWarSummaryLevel] = enemy.getLevel();
    enemySummary.m_fields[kWarSummaryTitle] = enemy.getTitle().empty() ? localize("Неизвестно") : enemy.getTitle();
    ClanChatData ownSummary;
    ownSummary.m_fields[kWarSummaryEmblem] = clan.getEmblemId();
    ownSummary.m_fields[kWarSummaryKind] = clan.getKind();
    ownSummary.m_fields[kWarSummaryLevel] = clan.getLevel();
    ownSummary.m_fields[kWarSummaryTitle] = clan.getTitle();
    m_ownClan = std::make_shared<GUIClanChatData>(ownSummary, 0, Gui::getHugeBoldFontPath());
    m_ownClan->init();
    m_enemyClan = std::make_shared<GUIClanChatData>(enemySummary, 0, Gui::getHugeBoldFontPath());
    m_enemyClan->init();
    // Equal orders keep the adding order: own clan, "против", enemy from left to right.
    m_clansRow->addChild(m_ownClan);
    m_clansRow->addChild(m_versus);
    m_clansRow->addChild(m_enemyClan);
    m_clansRow->updateLayout();

    m_scoreBar = std::make_shared<GUIWarProgressBar>(getInnerWidth(), ownWord, enemyWord);
    m_scoreBar->init();
    // The higher of the two clan levels sets the winning score: levels 3 and 5 use the record of
    // level 5. With no such record the target is 0, which keeps both fills at 0 while the numbers
    // still show the scores.
    const ClanLevel* level = world->findClanLevel(std::max(clan.getLevel(), enemy.getLevel()));
    m_target = level ? level->m_fields.getInt(kWarClanLevelWinScore) : 0;
    m_scoreBar->setTarget(m_target);
    m_scoreBar->getCentreNumber()->setText(Utils::intToString(m_target));
    m_scoreBar->layoutFills();

    m_countdownRow = GUIFrame::createAutoSized();
    m_countdownRow->setLayout(kLayoutHorizontal, S(10.f));
    m_countdownRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_countdownRow->setAutoWidth(true);
    m_countdownCaption = warLabel("", Gui::getHugeFontPath(), 0, 0, "standart");
    m_countdown = warLabel("", Gui::getHugeFontPath(), 0, 0, "standart");
    m_countdownRow->addChild(m_countdownCaption);
    m_countdownRow->addChild(m_countdown);

    addChild(m_clansRow, 0.f, 1);
    addChild(m_scoreBar, 0.f, 2);
    addChild(m_countdownRow, 0.f, 3);
    // The opponent flag separates a running war from one that is only declared. update tests the
    // same flag to choose the end time, so caption and countdown agree.
    if (enemy.getWarOpponent()) {
        m_scoreBar->setVisible(true);
        m_countdownCaption->setText(localize("Война идет! До окончания:"));
    } else {
        m_scoreBar->setVisible(false);
        m_countdownCaption->setText(localize("Война объявлена! До начала:"));
    }
    m_countdownRow->updateLayout();
    updateLayout();
}

void GUIWarInfoFrame::refreshScores() {
    if (!m_scoreBar) return;
    const ClanVO clan = warClanCopy();
    const int own = clan.getScore();
    const int enemy = clan.getInWar().getScore();
    // Only the fill is limited to the range from 0 to the target; the number shows the score as it
    // is. With a target of 100, a score of 120 fills to 100 and reads 120, and a score of -5 fills
    // to 0 and reads -5.
    const int left = std::min(own, m_target);
    const int right = std::min(enemy, m_target);
    m_scoreBar->setLeftValue(left < 1 ? 0 : left);
    m_scoreBar->getLeftNumber()->setText(Utils::intToString(own));
    m_scoreBar->setRightValue(right < 1 ? 0 : right);
    m_scoreBar->getRightNumber()->setText(Utils::intToString(enemy));
    m_scoreBar->layoutFills();
}

void GUIWarInfoFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A start can change the opponent flag, the caption and the target, so the widgets are
    // rebuilt. A score update needs only the bar.
    if (eventId == BusEvent::kClanWarStarted) {
        build();
        refreshScores();
    } else if (eventId == BusEvent::kClanWarScoreUpdated) {
        refreshScores();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIWarInfoFrame::update(float dt) {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (m_countdown && user && user->getClan()) {
        // Read in place: a copy of the clan record every frame would copy its members.
        const ClanVO& clan = *user->getClan();
        // Counts to the finish of a running war, or to the start of a declared one. With a server
        // time of 1000 and an end of 4600, 3600 remains.
        const double end = clan.getInWar().getWarOpponent() ? clan.getClanWarFinishTime() : clan.getClanWarStartTime();
        const double remaining = end - getServerTime();
        // The label is written only when the shown text changes.
        std::string text = Utils::formatDuration(Utils::serverInt(remaining), false, 2);
        if (text != m_shownRemaining) {
            m_shownRemaining = text;
            m_countdown->setText(text);
            ++m_countdownWrites;
            // The row takes its width from its contents, so it is laid out again once the text has
            // changed.
            if (m_countdownRow) m_countdownRow->updateLayout();
        }
    }
    GUIFrame::update(dt);
}

// ---- war history ---------------------------------------------------------------------------------

GUIBattleHistoryFrame::GUIBattleHistoryFrame(int width) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignCenterX);
    setWidth(width);
    setAutoHeight(true);
    std::deque<GUITableColumn> columns;
    // The shares add up to the whole width, but each is cut to an integer. A width of 333 gives
    // 99, 83, 83 and 66, two less than the total.
    columns.push_back({static_cast<int>(width * 0.3), 0, localize("Название клана"), 0,
                       kAlignLeft | kAlignCenterY});
    columns.push_back({static_cast<int>(width * 0.25), 0, localize("Начало войны"), 1, kAlignCenterX | kAlignCenterY});
    columns.push_back({static_cast<int>(width * 0.25), 0, localize("Окончания войны"), 1,
                       kAlignCenterX | kAlignCenterY});
    columns.push_back({static_cast<int>(width * 0.2), 0, localize("Результат"), 1, kAlignCenterX | kAlignCenterY});
    m_table = GUITable::create(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(getHeight())), 0, columns,
                               true, S(116.f), 200);
    m_table->setAutoHeight(true);
    addChild(m_table);
    updateLayout();
}

GUIBattleHistoryFrame::~GUIBattleHistoryFrame() = default;

// Replaces the rows and m_records together, because a row's index is also its place in m_records.
void GUIBattleHistoryFrame::fill(const AmfLongMap<History>& history) {
    m_table->clearRows();
    m_records.clear();
    for (const auto& entry : history) m_records.push_back(entry.second);
    // Puts the latest finished war first. Wars with equal finish times keep the order they have in
    // the map.
    std::stable_sort(m_records.begin(), m_records.end(), [](const History& a, const History& b) {
        return a.m_fields.getDouble(kWarRecordFinished) > b.m_fields.getDouble(kWarRecordFinished);
    });
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_table->addRowToBottom(buildRow(m_records[i], static_cast<int>(i)));
    updateLayout();
}

// Cells must be pushed in column order: clan, start, finish, result.
std::vector<std::shared_ptr<GUIWidget>> GUIBattleHistoryFrame::buildRow(const History& record, int index) {
    std::vector<std::shared_ptr<GUIWidget>> cells;
    const ClanChatData enemy =
        record.m_fields.count(kWarRecordOppClan) ? record.m_fields.get<ClanChatData>(kWarRecordOppClan) : ClanChatData();
    auto clan = std::make_shared<GUIClanChatData>(enemy, m_table->getColumnWidth(0), Gui::getNormalBoldFontPath());
    clan->init();
    // The row index travels as the event id, and onWidgetEvent uses it to find the record.
    clan->setTarget(this, index);
    cells.push_back(clan);
    // The same offset is added to both times before they are formatted, with the date on one line
    // and the clock below it.
    const double offset = World::getInstance()->getTimezoneOffset();
    for (PropertyBag::Field field : {kWarRecordStarted, kWarRecordFinished})
        cells.push_back(warLabel(formatTime("%d.%m.%Y\n%H:%M", record.m_fields.getDouble(field) + offset),
                                 Gui::getNormalBoldFontPath(), 0, 0, "standart"));
    const int resultWidth = m_table->getColumnWidth(3);
    const boost::optional<std::string> warId = warIdOf(record.m_fields);
    std::shared_ptr<GUIWidget> result;
    // The winner flag is read only when there is a result page to open; without an id the cell is
    // plain text.
    if (warId) {
        const std::string id = *warId;
        // The callback holds its own copy of the id, so it doesn't depend on the record, which the
        // next fill discards.
        auto open = [id] { openClanWarResult(id); };
        result = record.m_fields.getBool(kWarRecordWinner) ? Gui::Default::createLightGreenTextButton(localize("Победа"), open)
                                                           : Gui::Default::createLightRedTextButton(localize("Поражение"), open);
    } else {
        result = warLabel(localize("Капитуляция"), Gui::getNormalBoldFontPath(), resultWidth, 1, "standart");
    }
    result->setWidth(resultWidth);
    cells.push_back(result);
    return cells;
}

void GUIBattleHistoryFrame::onWidgetEvent(GUIWidget* /*sender*/, int eventId, int code, const UiEventPoint& /*point*/) {
    // The range check protects the lookup below, since the event id is used directly as an index.
    if (code != kUiClicked || eventId < 0 || eventId >= static_cast<int>(m_records.size())) return;
    const PropertyBag& record = m_records[static_cast<std::size_t>(eventId)].m_fields;
    if (!record.count(kWarRecordOppClan)) return;
    const std::string title = record.get<ClanChatData>(kWarRecordOppClan).m_fields.getString(kWarSummaryTitle);
    // The clan page is addressed by title, so a record without an enemy clan or with an empty
    // title opens nothing.
    if (title.empty()) return;
    MainGUI::openUrl(warScreen(), localize("Вражеский клан"), linkResultUrl(kWarSettingsClanInfoUri, title), false, true);
}
