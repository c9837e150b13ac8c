/*
 * Converts between seconds since 1970 and date texts through Boost stream facets. formatTime
 * clamps the count, adds it to the epoch and prints it with a locale built for that call;
 * parseTime reads a text with an input facet and passes the seconds to formatTime, so both share
 * its clamping and month names.
 */
#include "core/utils/TimeText.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

namespace pt = boost::posix_time;
namespace gd = boost::gregorian;

const boost::posix_time::ptime& epoch() {
    static const pt::ptime e(gd::date(1970, 1, 1));
    return e;
}

std::locale russianTimeLocale(const std::string& format) {
    // The locale takes ownership of the facet.
    auto* facet = new pt::time_facet(format.c_str());
    // Looked up by month number, so January comes first and the table needs all 12 entries.
    facet->long_month_names(std::vector<std::string>{"январь", "февраль", "март", "апрель", "май", "июнь",
                                                     "июль", "август", "сентябрь", "октябрь", "ноябрь",
                                                     "декабрь"});
    facet->short_month_names(std::vector<std::string>{"янв", "февр", "март", "апр", "май", "июнь", "июль",
                                                      "авг", "сент", "окт", "нояб", "дек"});
    // Weekday tables start with Sunday.
    facet->long_weekday_names(std::vector<std::string>{"воскресенье", "понедельник", "вторник", "среда",
                                                       "четверг", "пятница", "суббота"});
    facet->short_weekday_names(std::vector<std::string>{"вс", "пн", "вт", "ср", "чт", "пт", "сб"});
    return std::locale(std::locale::classic(), facet);
}

}  // namespace

std::string formatTime(const std::string& format, double seconds) {
    // Truncate toward zero to a signed 32-bit count; values outside it are clamped.
    int32_t s;
    // True for NaN alone, which passes neither range test below and would reach the cast.
    if (!(seconds == seconds)) {
        s = 0;
    } else if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        s = std::numeric_limits<int32_t>::max();
    } else if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        s = std::numeric_limits<int32_t>::min();
    } else {
        // Both bounds are handled above, so the cast is defined and drops the fraction: -1.9
        // becomes -1.
        s = static_cast<int32_t>(seconds);
    }
    pt::ptime t = epoch() + pt::seconds(s);
    std::ostringstream out;
    out.imbue(russianTimeLocale(format));
    out << t;
    return out.str();
}

std::string parseTime(const std::string& inputFormat, const std::string& outputFormat,
                      const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale(std::locale::classic(), new pt::time_input_facet(inputFormat)));
    pt::ptime t(boost::date_time::not_a_date_time);
    try {
        in >> t;
    } catch (const std::exception&) {
        return std::string();
    }
    // A read can succeed and still give a special value such as not-a-date-time, which has no
    // distance in seconds.
    if (in.fail() || t.is_special()) return std::string();
    long long micro = (t - epoch()).total_microseconds();
    // Integer division drops a fraction of a second toward zero.
    long long secs = micro / 1000000;
    return formatTime(outputFormat, static_cast<double>(secs));
}
