/*
 * Formats skill values and differences as text, computes the stats after an item swap, and hosts
 * the character views and stat lists in property pages. The tables in StatsViewImmutable call the
 * two format functions for their cells. StatsViewBase keeps one table at a time in its list, and
 * the pages pass show, hide and resize on to the view they hold, if there is one.
 */
#include "modules/character/StatsViews.h"

#include <cmath>
#include <cstdlib>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GuiUnits.h"
#include "modules/character/CharacterViewBase.h"
#include "modules/character/StatsViewImmutable.h"
#include "records/SkillRecords.h"

std::string formatStatValue(const Skill& skill, double x) {
    // A factor of 0 means no scaling.
    if (skill.getShowK() != 0) x *= skill.getShowK();
    std::string text = Utils::intToString(Utils::serverInt(x));
    if (skill.getPercent()) text = Utils::formatFloat(x, 2);
    const double r = skill.getShowRange();
    // A range replaces the single number, rounded outwards: x = 50 with r = 0.25 gives 37.5 and
    // 62.5, shown as "37 - 63". A percent skill still gets its sign after it.
    if (r != 0)
        text = Utils::intToString(Utils::serverInt(std::floor((1 - r) * x))) + " - " +
               Utils::intToString(Utils::serverInt(std::ceil((1 + r) * x)));
    if (skill.getPercent()) text += " %";
    return text;
}

std::string formatStatDiff(const Skill& skill, double a, double b) {
    // Callers read the empty string as "no difference", so this test comes first.
    if (b - a == 0) return std::string();
    if (skill.getShowK() != 0) {
        a *= skill.getShowK();
        b *= skill.getShowK();
    }
    const double d = std::fabs(b - a);
    // One decimal appears only when the tenths differ: 1.2 to 3.5 gives 35 - 12 = 23 and shows
    // 2.3, while 1.5 to 3.5 gives 20 and shows 2. The subtraction is done in long long so that
    // large values cannot overflow it.
    if ((static_cast<long long>(Utils::serverInt(b * 10)) - Utils::serverInt(a * 10)) % 10 != 0)
        return Utils::formatFloat(d, 1);
    return Utils::intToString(Utils::serverInt(d));
}

std::map<std::string, std::vector<double>> buildReplacedStats(const std::map<std::string, double>& current,
                                                              const std::map<std::string, double>& removed,
                                                              const std::map<std::string, double>& added) {
    std::map<std::string, std::vector<double>> out;
    // Only skills in current get a row. With current 20, removed 5 and added 8 the pair is [20,
    // 23].
    for (const auto& entry : current) {
        auto r = removed.find(entry.first);
        const double rv = r == removed.end() ? 0.0 : r->second;
        auto a = added.find(entry.first);
        const double av = a == added.end() ? rv : a->second;
        out[entry.first] = {entry.second, entry.second - rv + av};
    }
    return out;
}

StatsViewBase::StatsViewBase() : GUIListPanel(false, false) {}

void StatsViewBase::init() {
    GUIListPanel::init();
    setSize(0, 0);
}

StatsViewBase::~StatsViewBase() = default;

std::shared_ptr<StatsViewImmutable> StatsViewBase::showStatsTable(const std::map<std::string, double>& shown,
                                                                  const std::map<std::string, double>* other,
                                                                  const std::vector<int>& columns) {
    std::shared_ptr<StatsViewImmutable> table;
    if (!other) {
        table = StatsViewImmutable::create(shown, columns, true, false, false);
    } else {
        std::map<std::string, std::vector<double>> pairs = mergeSkillsForCompare(shown, *other);
        // The merge also returns codes found only in other; they are erased here so that the table
        // lists just the skills of shown.
        for (auto it = pairs.begin(); it != pairs.end();)
            it = shown.count(it->first) ? std::next(it) : pairs.erase(it);
        table = StatsViewImmutable::create(pairs, columns, true, false, false);
    }
    clear();
    addItem(table);
    return table;
}

GUICharacterInfoPage::GUICharacterInfoPage(std::shared_ptr<CharacterViewBase> view, const std::string& name)
    : GUIPropertyPage("", "", nullptr), m_view(std::move(view)), m_name(name) {
    if (m_view) addChild(m_view, 0.f, 0);
    setLayoutAlign(0x11);
    setLayout(kLayoutVertical, 0);
}

GUICharacterInfoPage::~GUICharacterInfoPage() = default;

void GUICharacterInfoPage::onPageShown() {
    if (m_view) m_view->show();
}

void GUICharacterInfoPage::onPageHidden() {
    if (m_view) m_view->hide();
}

// Any event the page receives redraws the figure, whatever its id or parameters.
void GUICharacterInfoPage::onDataEvent(int /*eventId*/, EventDispatcher* /*sender*/, const EventParams& /*params*/) {
    if (m_view) m_view->updateFigure();
}

GUICharacterInfoStatsPage::GUICharacterInfoStatsPage(std::shared_ptr<StatsViewBase> view)
    : GUIPropertyPage("", "", nullptr), m_view(std::move(view)) {
    setLayoutAlign(0x11);
    setLayout(kLayoutVertical, 0);
    setPadding(0, Gui::Units::S(20.f), 0, 0);
    // The list starts at size 0 and gets its real size in onPageShown, once the page's inner size
    // is read.
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(0, 0);
    addChild(m_list, 0.f, 0);
    if (m_view) m_list->addItem(m_view);
}

GUICharacterInfoStatsPage::~GUICharacterInfoStatsPage() = default;

void GUICharacterInfoStatsPage::onPageShown() {
    const int w = getInnerWidth();
    const int h = getInnerHeight();
    if (m_list) m_list->setSize(w, h);
    if (m_view) m_view->refresh(w, h);
}

// Refreshes the view at the current inner size but leaves the list's size as onPageShown set it.
void GUICharacterInfoStatsPage::refreshStats() {
    if (m_view) m_view->refresh(getInnerWidth(), getInnerHeight());
}
