#pragma once
// ResourcePath is a plain value type that the transport's downloader carries, so it is defined
// with the transport; this is its name for the resources subsystem.
#include "net/download/ResourcePath.h"
