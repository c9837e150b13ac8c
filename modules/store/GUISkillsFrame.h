#pragma once
// The skills of an item as rows of a title and a value, optionally followed by a text; display
// flags choose the values' look and the row backgrounds. Main thread only.

#include <map>
#include <string>

#include "gui/GUIFrame.h"

class Skill;

class GUISkillsFrame : public GUIFrame {
public:
    enum Flags {
        ShowDimmed = 1,
        ShowPlus = 2,
        ShowBold = 4,
        ShowRed = 16,
        ShowTintedRows = 32,
        ShowGreyRows = 64,
    };
    /// The tag of the background of a row.
    static constexpr int kRowBackgroundKey = 0;

    explicit GUISkillsFrame(int width);
    static std::shared_ptr<GUISkillsFrame> create(int width);

    /// Replaces the content; true when a row or the text was added. maxRows <= 0: no limit.
    bool showSkills(const std::map<std::string, double>& skills, const std::string& text, int flags, int maxRows);

    /// The value as a row shows it (showK, showRange, percent, ShowPlus).
    static std::string formatValue(const Skill& skill, double value, int flags);
};
