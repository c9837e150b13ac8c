#pragma once
// The SWF writer of the generated content, for tests and benchmarks (namespace swftest), with the
// test movies the content serves under "swf/test/" and the location movies under "swf/areas/" (the farm-point picture among them).

#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/SwfContent.h"
#include "devserver/content/swf/SwfWriter.h"
