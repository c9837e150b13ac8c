#pragma once
// The SWF writer of the generated content, for tests and benchmarks (namespace swftest), with the
// test movies the content serves under "swf/test/".

#include "devserver/content/swf/SwfContent.h"
#include "devserver/content/swf/SwfWriter.h"
