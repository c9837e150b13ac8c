#pragma once
// The SWF writer of the generated content, for tests and benchmarks (namespace swftest), with the
// test movies the content serves under "swf/test/", the location movies under "swf/areas/" (the
// farm-point picture among them), the location objects' under "swf/objects/", the bots' under
// "swf/bots/" and the sea battle's (SeaMovies.h).

#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "devserver/content/swf/SeaMovies.h"
#include "devserver/content/swf/SwfContent.h"
#include "devserver/content/swf/SwfWriter.h"
