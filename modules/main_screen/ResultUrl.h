#pragma once
// The address of a page of the game site built from a "settings" pattern and one value.

#include <string>

#include "core/props/PropertyBag.h"

/// The value put into the pattern of the settings field. Placed before the query it is
/// percent-encoded ("/" included); placed in the query it goes in as it is, a query fragment whose
/// pairs the URL opener re-encodes. A query value ("name=%s") holding "&", "=", "+", "#" or "?"
/// would split the query: the result is then empty (nothing opens) and one log record is written.
std::string linkResultUrl(PropertyBag::Field field, const std::string& value);
