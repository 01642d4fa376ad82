/*
 * Answers questions about the device from environment variables and hands the other requests to
 * the backend. The language is worked out afresh on each call, while the development flag is taken
 * in the constructor. LanguageFromValues sees only its arguments, so it can be tried without
 * touching the environment.
 */
#include "platform/device/system_services.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/device/backend.h"

namespace bivo {

SystemServices::SystemServices(Backend& backend)
    : backend_(backend), developmentBuild_(DevelopmentFlagFromEnvironment()) {}

std::string SystemServices::LanguageFromValues(const char* language, const char* lcAll,
                                               const char* lcMessages, const char* lang) {
    // The first filled value decides, even when it yields "": LANGUAGE=C with LANG=pt_BR gives "",
    // not "pt".
    for (const char* value : {language, lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string_view v(value);
        // LANGUAGE lists several ("es:en"); the first counts.
        v = v.substr(0, v.find(':'));
        std::string code;
        for (const char c : v) {
            // Without the cast, a negative char, as in UTF-8 bytes, would be undefined behaviour
            // in std::isalpha.
            if (!std::isalpha(static_cast<unsigned char>(c))) {
                break;
            }
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // "C.UTF-8" stops at the dot and becomes "c", so it also counts as unknown.
        if (code.empty() || code == "c" || code == "posix") {
            return "";
        }
        return code;
    }
    return "";
}

std::string SystemServices::GetDeviceLanguage() const {
    return LanguageFromValues(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

bool SystemServices::DevelopmentFlagFromEnvironment() {
    const char* flag = std::getenv("BIVO_DEV_BUILD");
    if (flag != nullptr && *flag != '\0') {
        // Any other filled value, such as "true", gives false, even in a Debug build.
        return std::string_view(flag) == "1";
    }
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void SystemServices::MoveToBackground() {
    backend_.MoveToBackground();
}

bool SystemServices::HasTouchScreen() const {
    return backend_.HasTouchScreen();
}

bool SystemServices::OpenUrl(const std::string& url) {
    return backend_.OpenUrl(url);
}

void SystemServices::Quit() {
    backend_.RequestQuit();
}

}  // namespace bivo
