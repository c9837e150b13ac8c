#pragma once
// One row of the static table "mobilePayments" (a field bag): 0 "platform" int, 1 "bundleId"
// string, 2 "moneyType" int, 3 "amount" int, 4 "price" int, 5 "chestTplId" int, 6 "imageBg"
// string, 7 "imageChest" string, 8 "npcAction" int.

#include "records/TableRecord.h"

QM_TABLE_RECORD(Payment);
