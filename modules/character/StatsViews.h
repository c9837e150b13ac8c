#pragma once
// The characteristics of a character: the value texts of a skill, the replaced-item stats, the
// scrolling stats panel of a character page, and the two pages of the character windows (the
// paper doll's and the stats'). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertyPage.h"

class CharacterViewBase;
class Skill;
class StatsViewImmutable;

/// The shown value of a skill: "showK" scales it first (every form), then the percent form
/// ("12.50 %"), the range form ("80 - 120") or the integer.
std::string formatStatValue(const Skill& skill, double x);
/// The size of the change from a to b in the skill's shown scale: one decimal when the tenths
/// differ, else an integer; empty when there is no change.
std::string formatStatDiff(const Skill& skill, double a, double b);
/// For every code of the current values c: [c, c - removed + added] (added defaults to removed,
/// removed to 0). Codes not in the current map are left out.
std::map<std::string, std::vector<double>> buildReplacedStats(const std::map<std::string, double>& current,
                                                              const std::map<std::string, double>& removed,
                                                              const std::map<std::string, double>& added);

/// The scrolling stats panel of a character page; subclasses size themselves and rebuild their
/// content in refresh.
class StatsViewBase : public GUIListPanel {
public:
    StatsViewBase();
    ~StatsViewBase() override;

    void init() override;
    virtual void refresh(int /*width*/, int /*height*/) {}

protected:
    /// Puts the table of `shown` in place of the content and returns it. With `other` (compare
    /// mode) only the codes of `shown` are listed, each beside the other side's value.
    std::shared_ptr<StatsViewImmutable> showStatsTable(const std::map<std::string, double>& shown,
                                                       const std::map<std::string, double>* other,
                                                       const std::vector<int>& columns);
};

/// A page holding a paper doll, shown and hidden with the page.
class GUICharacterInfoPage : public GUIPropertyPage {
public:
    GUICharacterInfoPage(std::shared_ptr<CharacterViewBase> view, const std::string& name);
    ~GUICharacterInfoPage() override;

    void onPageShown() override;
    void onPageHidden() override;
    /// A forwarded bus event: the view brings its cells and figure up to date.
    void onDataEvent(int eventId, EventDispatcher* sender, const EventParams& params);
    virtual const std::string& getName() const { return m_name; }
    virtual void setName(const std::string& name) { m_name = name; }

    const std::shared_ptr<CharacterViewBase>& getView() const { return m_view; }

private:
    std::shared_ptr<CharacterViewBase> m_view;
    std::string m_name;
};

/// A page holding a stats panel in a scrolling list, refreshed to the page's inner size when shown.
class GUICharacterInfoStatsPage : public GUIPropertyPage {
public:
    explicit GUICharacterInfoStatsPage(std::shared_ptr<StatsViewBase> view);
    ~GUICharacterInfoStatsPage() override;

    void onPageShown() override;
    /// Rebuilds the stats for the page's inner size.
    void refreshStats();

    const std::shared_ptr<StatsViewBase>& getView() const { return m_view; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<StatsViewBase> m_view;
    std::shared_ptr<GUIListPanel> m_list;
};
