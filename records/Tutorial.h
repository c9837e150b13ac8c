#pragma once
// A client tutorial of "clientTutorials": a field bag and its module actions.

#include "records/FieldReaders.h"

struct Tutorial : records::BagRecord {};
