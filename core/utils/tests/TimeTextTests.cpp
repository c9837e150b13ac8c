/*
 * Checks formatTime on seconds since 1970, counted without any local offset and with Russian day
 * and month names, and parseTime, which rewrites a date text from one pattern into another or
 * answers with an empty string.
 */
#include "core/utils/TimeText.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeText, FormatTime) {
    EXPECT_EQ(formatTime("%d.%m.%Y %H:%M", 0), "01.01.1970 00:00");
    // The fraction is dropped, not rounded, or 86399.9 would already show the next day.
    EXPECT_EQ(formatTime("%d.%m.%Y %H:%M", 86399.9), "01.01.1970 23:59");
    EXPECT_EQ(formatTime("%d.%m.%Y %H:%M", -1), "31.12.1969 23:59");
    EXPECT_EQ(formatTime("%d.%m.%Y\n%H:%M:%S", 1394280000 + 59), "08.03.2014\n12:00:59");
    EXPECT_EQ(formatTime("%B", 86400 * 10), "январь");
    // Day 40 after 1 January is 10 February.
    EXPECT_EQ(formatTime("%b %B", 86400 * 40), "февр февраль");
    EXPECT_EQ(formatTime("%a %A", 0), "чт четверг");  // 1970-01-01 was a Thursday
    EXPECT_EQ(formatTime("%a %A", 86400 * 3), "вс воскресенье");
    EXPECT_EQ(formatTime("at %H h", 3600 * 5), "at 05 h");
}

TEST(TimeText, ParseTime) {
    EXPECT_EQ(parseTime("%Y-%m-%d", "%d-%m-%Y", "2014-03-08"), "08-03-2014");
    EXPECT_EQ(parseTime("%Y-%m-%d %H:%M:%S", "%d.%m.%Y %H:%M", "2020-02-29 23:59:30"), "29.02.2020 23:59");
    EXPECT_EQ(parseTime("%Y-%m-%d", "%d-%m-%Y", "garbage"), "");
    EXPECT_EQ(parseTime("%Y-%m-%d", "%d-%m-%Y", ""), "");
}

}  // namespace
