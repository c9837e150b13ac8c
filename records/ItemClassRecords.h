#pragma once
// The classes of item templates: categories, types, subtypes, body parts, qualities, repair
// types and slots (plain records of "itemCategories", "itemTypes", "itemSubtypes", "parts",
// "qualities", "repairTypes" and "slots").

class ItemCategory {};
class ItemType {};
class ItemSubType {};
class Part {};
class Quality {};
class RepairType {};
class Slot {};
