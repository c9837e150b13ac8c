#pragma once
// The classes of item templates: categories, types, subtypes, body parts, qualities, repair
// types and slots (plain records of "itemCategories", "itemTypes", "itemSubtypes", "parts",
// "qualities", "repairTypes" and "slots").

class ItemCategory {};
class ItemType {};
class ItemSubType {};
class Part {};
/// A quality (narrow form: the colour of its reputation ranks, 0xRRGGBB).
class Quality {
public:
    int getRepRankColor() const { return m_repRankColor; }
    void setRepRankColor(int colour) { m_repRankColor = colour; }

private:
    int m_repRankColor = 0;
};
class RepairType {};
class Slot {};
