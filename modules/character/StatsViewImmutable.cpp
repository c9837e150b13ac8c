/*
 * Turns a map of skill codes and values into framed tables, one per skill group. Both create
 * overloads end in build, which drops unknown, hidden or filtered skills and sorts the rest by
 * title; the private rebuild then splits the rows by group and fills a GUIStatsTableView for each.
 * Rows stack from the bottom up, which is why the sort is descending and why the getters walk the
 * lists backwards. mergeSkillsForCompare prepares the two-value lists from which a table draws its
 * coloured differences.
 */
#include "modules/character/StatsViewImmutable.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/names/FontPaths.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/character/StatsViews.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kSetDragonCharGroup = 35;  // "dragonCharGroup"
const char* const kListFrame = "static/data/gui/panels/ListFrame";
const char* const kRowBackground = "static/data/gui/panels/tableBackground.png";
const cocos2d::ccColor3B kGainColour{67, 95, 0};
// The light stripe under every other row (tableBackground).
const cocos2d::ccColor3B kStripeFace{250, 250, 250};

int statsScaled(float length) {
    return Gui::Units::S(length);
}

/// Descending by title, compared as UTF-16 code units.
bool compareStatTitles(const GUIStatsTableView::Stat& a, const GUIStatsTableView::Stat& b) {
    // With titles A, B and C the rows are sorted C, B, A, and since the last row added is the top
    // one, the reader sees A first. Equal titles compare false both ways, so the stable sort
    // leaves them in code order.
    return utf8ToUtf16(a.getSkill().getTitle()) > utf8ToUtf16(b.getSkill().getTitle());
}

// The group ids are the values of the map in the settings; its keys are not used. If the setting
// is missing or has another type the answer is false, and a dragon view then has no rows.
bool isDragonGroup(int groupId) {
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    auto it = settings.find(kSetDragonCharGroup);
    if (it == settings.end()) return false;
    const auto* groups = core::fieldCast<AmfLongMap<int>>(&it->second);
    if (!groups) return false;
    for (const auto& entry : *groups)
        if (entry.second == groupId) return true;
    return false;
}

}  // namespace

std::map<std::string, std::vector<double>> mergeSkillsForCompare(const std::map<std::string, double>& a,
                                                                 const std::map<std::string, double>& b) {
    std::map<std::string, std::vector<double>> merged;
    for (const auto& entry : a) {
        auto other = b.find(entry.first);
        const double o = other == b.end() ? 0.0 : other->second;
        // The second value is the first plus the difference, because the table shows second minus
        // first. With a = {x: 10} and b = {x: 4, y: 3} the result is x: [10, 16], a gain of 6, and
        // y: [0, -3], a loss of 3.
        merged[entry.first] = {entry.second, entry.second + (entry.second - o)};
    }
    for (const auto& entry : b)
        if (!a.count(entry.first)) merged[entry.first] = {0.0, -entry.second};
    return merged;
}

// ---- one group's table ----------------------------------------------------------------------

GUIStatsTableView::GUIStatsTableView(const std::string& title, bool greyed) : m_greyed(greyed), m_title(title) {}

GUIStatsTableView::~GUIStatsTableView() = default;

// Creates m_body, which rebuild and makeCell depend on, so it has to run before either of them.
void GUIStatsTableView::init() {
    GUIFrame::init();
    setAutoWidth(true);
    setAutoHeight(true);
    setLayoutAlign(20);
    setLayout(kLayoutVertical, 0);
    m_body = GUIFrame::createAutoSized();
    m_body->setLayoutAlign(17);
    m_body->setLayout(kLayoutVertical, 0);
    if (auto frame = Tileset::create(0, kListFrame, 8)) {
        if (m_greyed) frame->setShaderProgram("blackandwhite");
        m_body->addDecoration(frame);
    }
    m_body->setPadding(statsScaled(4.f), statsScaled(4.f), statsScaled(4.f), statsScaled(4.f));
    addChild(m_body, 0.f, 0);
    if (!m_title.empty()) {
        auto header = GUIFrame::create();
        header->setLayout(kLayoutHorizontal, 0);
        header->setAutoWidth(true);
        header->setAutoHeight(true);
        header->setPadding(statsScaled(20.f), statsScaled(4.f), statsScaled(4.f), statsScaled(4.f));
        if (auto label = GUILabel::create(m_title, Gui::getNormalBoldFontPath(), 0, 0, false)) {
            label->setColor(cocos2d::ccColor3B{97, 71, 51});
            header->addChild(label, 0.f, 0);
        }
        // The header is added after the body because the later child ends up on top.
        addChild(header, 0.f, 0);
    }
}

std::shared_ptr<GUIFrame> GUIStatsTableView::makeCell(const std::string& text, const cocos2d::ccColor3B& colour,
                                                      bool bold, int columnWidth, int alignment) const {
    // The body's side padding is taken off each cell: with 4 on either side, a column of 130 gives
    // a cell of 122. The cell is returned even when the label could not be made, so the columns
    // keep their places.
    auto cell = GUIFrame::create(columnWidth - m_body->getPaddingLeft() - m_body->getPaddingRight(), statsScaled(40.f));
    cell->setLayoutAlign(alignment);
    cell->setLayout(kLayoutVertical, 0);
    cell->setPadding(statsScaled(20.f), 0, statsScaled(20.f), 0);
    if (auto label = GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), 0, 0,
                                      false)) {
        label->setColor(colour);
        label->setHeight(statsScaled(40.f));
        cell->addChild(label, 0.f, 0);
    }
    return cell;
}

// Replaces the rows with the current stats and widths, so both must be set first. It does nothing
// before init, and an empty stat list leaves an empty body.
void GUIStatsTableView::rebuild(bool dragon) {
    if (!m_body) return;
    m_body->removeAllChildren();
    if (m_stats.empty()) return;
    // Each width falls back separately: {90} gives a first column of 90 and a second of the scaled
    // 130. Widths passed in are used as they are, without scaling.
    const int first = !m_columnWidths.empty() ? m_columnWidths[0] : statsScaled(130.f);
    const int second = m_columnWidths.size() > 1 ? m_columnWidths[1] : statsScaled(130.f);
    int index = 0;
    for (const Stat& stat : m_stats) {
        ++index;
        auto row = GUIFrame::create(getInnerWidth(), statsScaled(40.f));
        // The index starts at 1, so the bottom row is striped, then every second one above it.
        if (index % 2 == 1)
            if (auto stripe = Tileset::createSingle(0, kRowBackground, 8)) {
                if (m_greyed) stripe->setShaderProgram("blackandwhite");
                row->addDecoration(stripe);
            }
        row->setAutoWidth(true);
        row->setAutoHeight(true);
        row->setLayout(kLayoutHorizontal, 0);
        const Skill& skill = stat.getSkill();
        const std::vector<double>& values = stat.getValues();
        const cocos2d::ccColor3B& title = Gui::getNamedColor("title");
        // One value gives title and value, two give a comparison. A list of any other length still
        // adds a row, but without cells.
        if (values.size() == 1) {
            row->addChild(makeCell(skill.getTitle(), title, false, first, 6), 0.f, 0);
            row->addChild(makeCell(formatStatValue(skill, values[0]), title, false, second, 10), 0.f, 0);
        } else if (values.size() == 2) {
            const double p = values[0];
            const double q = values[1];
            // The dragon flag changes only the value shown, not the difference. For a plain skill
            // with p = 10 and q = 16 the cell reads "10(+6)", or "16(+6)" with the flag.
            const std::string value = formatStatValue(skill, dragon ? q : p);
            std::string diff = formatStatDiff(skill, p, q);
            cocos2d::ccColor3B colour = title;
            // An empty difference means equal values, and the row keeps the title colour and
            // normal weight. Otherwise the sign comes from comparing p and q, since formatStatDiff
            // returns only the magnitude.
            if (!diff.empty()) {
                std::string sign;
                if (q > p) {
                    colour = kGainColour;
                    sign = "+";
                } else if (q < p) {
                    // The red is adapted to the stripe colour on all rows, striped or not, so that
                    // losses look the same throughout.
                    colour = Gui::readableOn(Gui::getNamedColor("redred"), kStripeFace);
                    sign = "-";
                }
                diff = "(" + sign + diff + ")";
            }
            row->addChild(makeCell(skill.getTitle(), colour, false, first, 6), 0.f, 0);
            row->addChild(makeCell(value + diff, colour, !diff.empty(), second, 10), 0.f, 0);
        }
        m_body->addChild(row, 0.f, 0);
    }
}

// ---- the block of tables --------------------------------------------------------------------

StatsViewImmutable::StatsViewImmutable(bool showGroupTitles, bool dragon, bool greyed,
                                       const std::vector<int>& columnWidths)
    : m_greyed(greyed), m_showGroupTitles(showGroupTitles), m_columnWidths(columnWidths), m_dragon(dragon) {}

StatsViewImmutable::~StatsViewImmutable() = default;

std::shared_ptr<StatsViewImmutable> StatsViewImmutable::create(const std::map<std::string, double>& values,
                                                               const std::vector<int>& columnWidths,
                                                               bool showGroupTitles, bool dragon, bool greyed) {
    std::map<std::string, std::vector<double>> lists;
    // Lists of one value lead to rows without a difference.
    for (const auto& entry : values) lists[entry.first] = {entry.second};
    return create(lists, columnWidths, showGroupTitles, dragon, greyed);
}

std::shared_ptr<StatsViewImmutable> StatsViewImmutable::create(
    const std::map<std::string, std::vector<double>>& values, const std::vector<int>& columnWidths,
    bool showGroupTitles, bool dragon, bool greyed) {
    auto view = std::make_shared<StatsViewImmutable>(showGroupTitles, dragon, greyed, columnWidths);
    view->init();
    view->build(values);
    return view;
}

void StatsViewImmutable::build(const std::map<std::string, std::vector<double>>& values) {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayoutAlign(17);
    setLayout(kLayoutVertical, 0);
    World* world = World::getInstance();
    std::vector<GUIStatsTableView::Stat> rows;
    for (const auto& entry : values) {
        const Skill* skill = world->getSkill(entry.first);
        // Codes without a skill record and hidden skills are dropped silently, so the row count
        // can be lower than the number of values.
        if (!skill || !skill->getVisibility()) continue;
        if (m_dragon && !isDragonGroup(skill->getGroupId())) continue;
        rows.emplace_back(entry.second, skill->getGroupId(), *skill);
    }
    std::stable_sort(rows.begin(), rows.end(), compareStatTitles);
    rebuild(rows);
}

void StatsViewImmutable::rebuild(const std::vector<GUIStatsTableView::Stat>& rows) {
    removeAllChildren();
    // The map orders the groups by ascending id, while push_back keeps the title order within each
    // group.
    std::map<int, std::vector<GUIStatsTableView::Stat>> groups;
    for (const auto& row : rows) groups[row.getGroupId()].push_back(row);
    World* world = World::getInstance();
    for (const auto& group : groups) {
        std::string title;
        // Without a group record the title stays empty, and the table's init then adds no header.
        if (m_showGroupTitles)
            if (const SkillGroup* record = world->getSkillGroup(group.first)) title = record->getTitle();
        auto table = std::make_shared<GUIStatsTableView>(title, m_greyed);
        table->init();
        table->setColumnWidths(m_columnWidths);
        table->setStats(group.second);
        table->rebuild(m_dragon);
        // The position is the current child count, not 0 as for rows and headers. getTables
        // reverses the child list on the strength of it, so the two must change together.
        addChild(table, 0.f, getChildCount());
    }
}

std::vector<std::shared_ptr<GUIStatsTableView>> StatsViewImmutable::getTables() const {
    std::vector<std::shared_ptr<GUIStatsTableView>> tables;
    for (const auto& child : getChildren())
        if (auto table = std::dynamic_pointer_cast<GUIStatsTableView>(child)) tables.push_back(table);
    // Children run from the bottom up; the first group is the top table.
    std::reverse(tables.begin(), tables.end());
    return tables;
}

int StatsViewImmutable::getRowCount() const {
    int count = 0;
    // Counts the stats held by the tables, not their row widgets.
    for (const auto& table : getTables()) count += static_cast<int>(table->getStats().size());
    return count;
}

std::vector<std::string> StatsViewImmutable::getSkillNames() const {
    std::vector<std::string> names;
    for (const auto& table : getTables()) {
        const auto& stats = table->getStats();
        // Rows are added bottom first: the last row is the top one.
        for (auto it = stats.rbegin(); it != stats.rend(); ++it) names.push_back(it->getSkill().getCode());
    }
    return names;
}
