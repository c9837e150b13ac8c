#pragma once
// The read-only skill table of the item card and the character windows, and the merge of two
// skill sets for a comparison. Main thread only (the table); the merge is a pure function.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"

/// Skill name -> (v, 2v - w) over the skills of both sets: v from a, w from b, 0 when missing.
inline std::map<std::string, std::pair<double, double>> mergeSkillsForCompare(
    const std::map<std::string, double>& a, const std::map<std::string, double>& b) {
    std::map<std::string, std::pair<double, double>> merged;
    auto valueOf = [](const std::map<std::string, double>& skills, const std::string& name) {
        auto it = skills.find(name);
        return it == skills.end() ? 0.0 : it->second;
    };
    for (const auto* skills : {&a, &b})
        for (const auto& entry : *skills) {
            const double v = valueOf(a, entry.first);
            merged[entry.first] = {v, 2 * v - valueOf(b, entry.first)};
        }
    return merged;
}

/// One row per skill: its name in the first column, the value in the second; a compared skill
/// (v, 2v - w) shows "v (v - w)". The grey flag tints the table grey.
class StatsViewImmutable : public GUIFrame {
public:
    StatsViewImmutable() = default;

    static std::shared_ptr<StatsViewImmutable> create(const std::map<std::string, double>& skills,
                                                      const std::vector<int>& columnWidths, int /*style*/,
                                                      bool /*compact*/, bool grey) {
        std::map<std::string, std::pair<double, double>> rows;
        for (const auto& entry : skills) rows[entry.first] = {entry.second, entry.second};
        return build(rows, columnWidths, grey, false);
    }
    /// The comparison form: each skill with its value and the difference against the other item.
    static std::shared_ptr<StatsViewImmutable> create(
        const std::map<std::string, std::pair<double, double>>& compared,
        const std::vector<int>& columnWidths, int /*style*/, bool /*compact*/, bool grey) {
        return build(compared, columnWidths, grey, true);
    }

    bool isGrey() const { return m_grey; }
    int getRowCount() const { return m_rows; }
    /// The skill names in row order (top first).
    const std::vector<std::string>& getSkillNames() const { return m_names; }

private:
    static std::shared_ptr<StatsViewImmutable> build(
        const std::map<std::string, std::pair<double, double>>& rows, const std::vector<int>& widths,
        bool grey, bool pairs) {
        auto view = std::make_shared<StatsViewImmutable>();
        view->init();
        view->m_grey = grey;
        int total = 0;
        for (int w : widths) total += w;
        view->setWidth(total);
        view->setAutoHeight(true);
        view->setLayout(kLayoutVertical, 0);
        const int nameWidth = widths.empty() ? total : widths[0];
        const cocos2d::ccColor3B colour =
            grey ? cocos2d::ccColor3B{128, 128, 128} : Gui::getNamedColor("standart");
        for (const auto& entry : rows) {
            auto row = GUIFrame::create(total, 0);
            row->setAutoHeight(true);
            row->setLayout(kLayoutJustified, 0);
            std::string value = Utils::formatFloat(entry.second.first, 0);
            if (pairs) value += " (" + Utils::formatFloat(entry.second.second - entry.second.first, 0) + ")";
            auto name = GUILabel::create(entry.first, Gui::getNormalFontPath(), nameWidth, 0, false);
            auto number = GUILabel::create(value, Gui::getNormalFontPath(), 0, 0, false);
            for (const auto& label : {name, number})
                if (label) {
                    label->setColor(colour);
                    row->addChild(label, 0.f, 0);
                }
            view->addChild(row, 0.f, view->getChildCount());
            view->m_names.push_back(entry.first);
            ++view->m_rows;
        }
        return view;
    }

    bool m_grey = false;
    int m_rows = 0;
    std::vector<std::string> m_names;
};
