#pragma once
// A bot template of "botTpls" (field bag of 33 fields; field 1 "title"; field list in
// TableRecords.cpp).

#include "records/TableRecord.h"

struct BotTpl : records::BagRecord {
    BotTpl() = default;
    explicit BotTpl(const core::Amf& source);
    static records::FieldList fieldList();
};
