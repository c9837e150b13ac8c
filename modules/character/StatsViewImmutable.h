#pragma once
// The read-only skill tables of the item cards, the tooltips and the character windows: one framed
// table per skill group, a row per visible skill with its value and, for two values, the
// difference in green or red. Also the merge of two skill sets for a comparison. Main thread only
// (the tables); the merge is a pure function.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "records/SkillRecords.h"

/// For every code of a with value m (o = b's value, 0 when missing): [m, 2m - o]; for every code
/// only in b: [0, -o]. The second value minus the first is always m - o.
std::map<std::string, std::vector<double>> mergeSkillsForCompare(const std::map<std::string, double>& a,
                                                                 const std::map<std::string, double>& b);

/// One skill group's framed table: a title above the body, a row per skill (odd rows striped).
class GUIStatsTableView : public GUIFrame {
public:
    /// One row: one value, or the current and the compared (or new) value, with its skill.
    class Stat {
    public:
        Stat() = default;
        Stat(std::vector<double> values, int groupId, Skill skill)
            : m_values(std::move(values)), m_groupId(groupId), m_skill(std::move(skill)) {}
        virtual ~Stat() = default;
        virtual int getGroupId() const { return m_groupId; }
        virtual void setGroupId(int groupId) { m_groupId = groupId; }
        virtual const Skill& getSkill() const { return m_skill; }
        virtual void setSkill(const Skill& skill) { m_skill = skill; }
        const std::vector<double>& getValues() const { return m_values; }

    private:
        std::vector<double> m_values;
        int m_groupId = 0;
        Skill m_skill;
    };

    GUIStatsTableView(const std::string& title, bool greyed);
    ~GUIStatsTableView() override;

    void init() override;
    virtual const std::vector<Stat>& getStats() const { return m_stats; }
    virtual void setStats(const std::vector<Stat>& stats) { m_stats = stats; }
    virtual const std::vector<int>& getColumnWidths() const { return m_columnWidths; }
    virtual void setColumnWidths(const std::vector<int>& widths) { m_columnWidths = widths; }
    /// Builds the rows anew; with the dragon flag a two-value row shows its second value.
    void rebuild(bool dragon);

    const std::shared_ptr<GUIFrame>& getBody() const { return m_body; }
    const std::string& getTitle() const { return m_title; }

private:
    std::shared_ptr<GUIFrame> makeCell(const std::string& text, const cocos2d::ccColor3B& colour, bool bold,
                                       int columnWidth, int alignment) const;

    std::shared_ptr<GUIFrame> m_body;
    bool m_greyed = false;
    std::vector<Stat> m_stats;
    std::vector<int> m_columnWidths;
    std::string m_title;
};

/// The skill block: the known, visible skills of a value map sorted by title (descending) and
/// grouped by ascending group id, one `GUIStatsTableView` per group. Built once.
class StatsViewImmutable : public GUIFrame {
public:
    StatsViewImmutable(bool showGroupTitles, bool dragon, bool greyed, const std::vector<int>& columnWidths);
    ~StatsViewImmutable() override;

    static std::shared_ptr<StatsViewImmutable> create(const std::map<std::string, double>& values,
                                                      const std::vector<int>& columnWidths, bool showGroupTitles,
                                                      bool dragon, bool greyed);
    /// The comparison form: each skill with one value or two (the current and the compared one).
    static std::shared_ptr<StatsViewImmutable> create(const std::map<std::string, std::vector<double>>& values,
                                                      const std::vector<int>& columnWidths, bool showGroupTitles,
                                                      bool dragon, bool greyed);

    virtual bool getShowGroupTitles() const { return m_showGroupTitles; }
    virtual void setShowGroupTitles(bool show) { m_showGroupTitles = show; }
    virtual const std::vector<int>& getColumnWidths() const { return m_columnWidths; }
    virtual void setColumnWidths(const std::vector<int>& widths) { m_columnWidths = widths; }

    bool isGrey() const { return m_greyed; }
    /// The rows over all tables.
    int getRowCount() const;
    /// The skill codes in table and row order (top table first).
    std::vector<std::string> getSkillNames() const;
    /// The group tables in order.
    std::vector<std::shared_ptr<GUIStatsTableView>> getTables() const;

private:
    void build(const std::map<std::string, std::vector<double>>& values);
    void rebuild(const std::vector<GUIStatsTableView::Stat>& rows);

    bool m_greyed = false;
    bool m_showGroupTitles = false;
    std::vector<int> m_columnWidths;
    bool m_dragon = false;
};
