#include "tables/cell_text.h"

#include <charconv>
#include <string>

#include "model/extended.h"
#include "model/number.h"

namespace tarvel {

// A whole number written with digits only; nothing for another text or one
// of more than 15 digits.
std::optional<long long> WholeOfDigits(std::string_view text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

std::string Digits(long long value, int width) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// The civil calendar's days from 1 January 1970, and back (the proleptic
// Gregorian calendar, as both formats count).
long long DaysFromCivil(long long year, long long month, long long day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    long long year, month, day;
};

CivilDate CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted + (shifted < 10 ? 3 : -9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The day a value of 0 stands for: 30.12.1899, as Excel (past February
// 1900) and LibreOffice count.
const long long kOriginDays = DaysFromCivil(1899, 12, 30);

long long FloorDivide(long long value, long long by) {
    const long long quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Digits at `at`, exactly `count` of them (at least, with `more`), moving
// `at` past them; -1 for none.
long long FieldAt(std::string_view text, std::size_t& at, std::size_t count, bool more = false) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && (more || end - at < count)) ++end;
    if (end - at < count || end - at > 9) return -1;
    const long long value = WholeOfDigits(text.substr(at, end - at)).value_or(-1);
    at = end;
    return value;
}

bool Skip(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

// A field after the separator `c`; -1 for none.
long long FieldAfter(std::string_view text, std::size_t& at, char c) {
    return Skip(text, at, c) ? FieldAt(text, at, 2) : -1;
}

// Half a second and more of a fraction's digits at `at` rounds up.
long long RoundedFraction(std::string_view text, std::size_t& at) {
    if (!Skip(text, at, '.') && !Skip(text, at, ',')) return 0;
    const bool up = at < text.size() && text[at] >= '5' && text[at] <= '9';
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return up ? 1 : 0;
}

// A time of day at `at` ("10:31:49.5", the seconds optional) added to `moment`.
std::optional<Moment> WithClock(std::string_view text, std::size_t at, Moment moment) {
    const long long hour = FieldAt(text, at, 2);
    const long long minute = FieldAfter(text, at, ':');
    const long long second = at < text.size() && text[at] == ':' ? FieldAfter(text, at, ':') : 0;
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || second < 0 || second > 60) return std::nullopt;
    moment.seconds += hour * 3600 + minute * 60 + second + RoundedFraction(text, at);
    moment.hasTime = true;
    return moment;
}

}  // namespace

// The value of a number's text in the format's own syntax, as the program
// writes numbers; the text itself where it is none.
std::string NumberCellText(std::string_view text) {
    const std::optional<double> value = DoubleValue(ScanNumber(text, NumberSyntax::Table()));
    return value ? FormatNumber(Extended(*value), ",") : std::string(text);
}

const char* YesNoText(bool value) { return value ? "ИСТИНА" : "ЛОЖЬ"; }

// An ISO 8601 date, date and time, or time alone (as openpyxl writes a time).
std::optional<Moment> IsoMoment(std::string_view text) {
    std::size_t at = 0;
    if (text.size() > 2 && text[2] == ':') return WithClock(text, 0, Moment{});
    const long long year = FieldAt(text, at, 4, true);
    const long long month = FieldAfter(text, at, '-');
    const long long day = FieldAfter(text, at, '-');
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const Moment date{(DaysFromCivil(year, month, day) - kOriginDays) * kDaySeconds, false};
    if (!Skip(text, at, 'T')) return at == text.size() ? std::optional(date) : std::nullopt;
    return WithClock(text, at, date);
}

namespace {

// Seconds in a duration's unit: days before its "T", hours, minutes and
// seconds after it; 0 for another letter.
long long UnitSeconds(char unit, bool clock) {
    if (!clock) return unit == 'D' ? kDaySeconds : 0;
    switch (unit) {
        case 'H':
            return 3600;
        case 'M':
            return 60;
        case 'S':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// An ISO 8601 duration ("PT10H31M49S", "-P1DT2H") in seconds.
std::optional<long long> IsoDuration(std::string_view text) {
    std::size_t at = 0;
    const bool negative = Skip(text, at, '-');
    if (!Skip(text, at, 'P')) return std::nullopt;
    long long seconds = 0;
    bool clock = false;
    while (at < text.size()) {
        clock = Skip(text, at, 'T') || clock;
        const long long count = FieldAt(text, at, 1, true);
        const long long rounded = RoundedFraction(text, at);
        const long long scale = count >= 0 && at < text.size() ? UnitSeconds(text[at++], clock) : 0;
        if (scale == 0 || (rounded && scale != 1)) return std::nullopt;
        seconds += count * scale + rounded;
    }
    return negative ? -seconds : seconds;
}

namespace {

// The letters of a bracketed part of a format ("h" of "[hh]"), if it
// is an elapsed time's.
char ElapsedLetter(std::string_view inside) {
    if (inside.empty()) return 0;
    const char letter = static_cast<char>(inside[0] | 0x20);
    if (letter != 'h' && letter != 'm' && letter != 's') return 0;
    for (const char c : inside) {
        if ((c | 0x20) != letter) return 0;
    }
    return letter;
}

// How far a format code's token at `at` reaches that is no letter of a
// date or a time: quoted text, an escaped character, a padding or fill
// character, a bracketed part (an elapsed time's noted in `parts`).
std::size_t SkipLiteral(std::string_view code, std::size_t at, DateTimeParts& parts) {
    switch (code[at]) {
        case '"': {
            const std::size_t close = code.find('"', at + 1);
            return close == std::string_view::npos ? code.size() : close + 1;
        }
        case '\\':
        case '_':
        case '*':
            return std::min(at + 2, code.size());
        case '[': {
            const std::size_t close = code.find(']', at + 1);
            if (close == std::string_view::npos) return code.size();
            if (const char letter = ElapsedLetter(code.substr(at + 1, close - at - 1))) {
                parts.time = true;
                parts.elapsedHours = parts.elapsedHours || letter == 'h';
            }
            return close + 1;
        }
        default:
            return at;
    }
}

}  // namespace

DateTimeParts DateTimePartsOf(std::string_view formatCode) {
    DateTimeParts parts;
    bool month = false;
    std::size_t at = 0;
    while (at < formatCode.size() && formatCode[at] != ';') {
        if (const std::size_t past = SkipLiteral(formatCode, at, parts); past != at) {
            at = past;
            continue;
        }
        switch (formatCode[at++] | 0x20) {
            case 'y':
            case 'd':
                parts.date = true;
                break;
            case 'h':
            case 's':
                parts.time = true;
                break;
            case 'm':
                month = true;
                break;
            default:
                break;
        }
    }
    if (month && !parts.time) parts.date = true;
    return parts;
}

DateTimeParts DateTimePartsOfBuiltIn(int formatId) {
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
        (formatId >= 50 && formatId <= 58)) {
        return {true, false, false};
    }
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) || formatId == 45 || formatId == 47) {
        return {false, true, false};
    }
    if (formatId == 46) return {false, true, true};
    if (formatId == 22) return {true, true, false};
    return {};
}

std::optional<std::string> DateTimeText(long long seconds, DateTimeParts parts) {
    const long long days = FloorDivide(seconds, kDaySeconds);
    std::string text;
    if (parts.date) {
        const CivilDate date = CivilFromDays(kOriginDays + days);
        if (date.year < 1 || date.year > 9999) return std::nullopt;
        text = Digits(date.day, 2) + "." + Digits(date.month, 2) + "." + Digits(date.year, 4);
    }
    if (parts.time) {
        const bool elapsed = parts.elapsedHours && !parts.date;
        long long clock = elapsed ? seconds : seconds - days * kDaySeconds;
        if (!text.empty()) text += ' ';
        if (clock < 0) text += '-', clock = -clock;
        text += Digits(clock / 3600, 2) + ":" + Digits(clock / 60 % 60, 2) + ":" + Digits(clock % 60, 2);
    }
    return text;
}

}  // namespace tarvel
