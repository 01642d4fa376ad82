#pragma once

#include <ctime>
#include <memory>
#include <string>

namespace bivo {

// A way of writing a local date and time as text, and of reading it back.
//  - Invariant: "MM/dd/yyyy HH:mm:ss" whatever the device's settings (03/07/2025 14:05:09).
//  - Device: the date and time as the user's region writes them (the LC_TIME locale taken from
//    LC_ALL / LC_TIME / LANG: "%x %X"); the C locale when the user's locale is not installed.
// A text written under one device locale may not read back under another; Parse then fails.
class BivoDatePattern {
public:
    static BivoDatePattern Invariant();
    static BivoDatePattern Device();
    // A pattern of strftime/strptime directives under the named locale ("" = the user's).
    static BivoDatePattern FromFormat(std::string format, const std::string& localeName);

    std::string Format(std::time_t when) const;
    // The local time the text names; the whole text must match (blanks around it are allowed).
    // Fails with a GameError "Invalid date text: [text]".
    std::time_t Parse(const std::string& text) const;

    const std::string& FormatText() const { return format_; }

private:
    struct Locale;
    BivoDatePattern(std::string format, std::shared_ptr<Locale> locale);

    std::string format_;
    std::shared_ptr<Locale> locale_;
};

}  // namespace bivo
