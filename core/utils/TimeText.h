#pragma once
// Date and time texts with Russian month and weekday names (UTC calendar, no time zone).

#include <string>

/// 1970-01-01 00:00:00 plus the seconds (truncated toward zero to a signed 32-bit count),
/// written with a strftime-like format ("%d.%m.%Y %H:%M", "%B", "%a", ...).
std::string formatTime(const std::string& format, double seconds);

/// Reads the text with the input format and writes the same moment (whole seconds) with the
/// output format. A text that does not match the input format gives the empty text.
std::string parseTime(const std::string& inputFormat, const std::string& outputFormat,
                      const std::string& text);
