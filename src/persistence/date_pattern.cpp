/*
 * Writes and reads dates as local time with one strftime-style format and an explicit locale,
 * leaving the process-wide locale alone. The factories all go through FromFormat, which creates
 * the locale handle; Format and Parse then use the same pair, so a text is read by the rules it
 * was written with.
 */
#include "persistence/date_pattern.h"

#include <locale.h>
#include <time.h>

#include <cctype>

#include "platform/core/game_error.h"

namespace bivo {

// Owns the handle and frees it once. Copying is deleted because two owners would free the same
// handle; patterns share it through a shared_ptr instead.
struct BivoDatePattern::Locale {
    explicit Locale(locale_t l) : handle(l) {}
    ~Locale() {
        if (handle != static_cast<locale_t>(0)) {
            freelocale(handle);
        }
    }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    locale_t handle;
};

BivoDatePattern::BivoDatePattern(std::string format, std::shared_ptr<Locale> locale)
    : format_(std::move(format)), locale_(std::move(locale)) {}

BivoDatePattern BivoDatePattern::FromFormat(std::string format, const std::string& localeName) {
    locale_t handle = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(0));
    // newlocale returns a null handle for a locale that is not available, and the "C" locale takes
    // its place.
    if (handle == static_cast<locale_t>(0)) {
        handle = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    return BivoDatePattern(std::move(format), std::make_shared<Locale>(handle));
}

BivoDatePattern BivoDatePattern::Invariant() {
    return FromFormat("%m/%d/%Y %H:%M:%S", "C");
}

BivoDatePattern BivoDatePattern::Device() {
    return FromFormat("%x %X", "");
}

std::string BivoDatePattern::Format(std::time_t when) const {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[128];
    const std::size_t n =
        strftime_l(buffer, sizeof buffer, format_.c_str(), &local, locale_->handle);
    // strftime_l returns 0 when the text does not fit, leaving the buffer's contents unspecified,
    // so the length n decides what is copied.
    return std::string(buffer, n);
}

std::time_t BivoDatePattern::Parse(const std::string& text) const {
    std::tm local{};
    const char* start = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) {
        ++start;
    }
    const char* end =
        *start != '\0' ? strptime_l(start, format_.c_str(), &local, locale_->handle) : nullptr;
    if (end != nullptr) {
        while (std::isspace(static_cast<unsigned char>(*end))) {
            ++end;
        }
    }
    // The whole text must match: blanks at either end are fine, but other leftovers or a blank
    // text throw.
    if (end == nullptr || *end != '\0') {
        throw GameError("Invalid date text: [" + text + "]");
    }
    // Makes mktime work out whether daylight saving applies; the zero from the initialiser would
    // claim standard time and shift summer dates.
    local.tm_isdst = -1;
    const std::time_t when = mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        throw GameError("Invalid date text: [" + text + "]");
    }
    return when;
}

}  // namespace bivo
