/*
 * Prepares the country request and handles its outcome, while the sending itself is left to the
 * caller. The base address goes into BuildCountryLookupRequest, and the finished result into
 * ApplyCountryLookupResult, which acts only through the two hooks and the log. No state is kept
 * between the calls.
 */
#include "menus/country_lookup.h"

#include <cstdlib>

#include "menus/response_data_ip_api.h"
#include "platform/core/log.h"

#ifndef BIVO_COUNTRY_LOOKUP_URL
#define BIVO_COUNTRY_LOOKUP_URL ""
#endif

namespace bivo {

namespace {

// A status from the network goes to the log only as short printable text.
std::string PrintableForLog(const std::string& text) {
    std::string shown;
    for (char c : text) {
        // Tested before a character is added, so 40 characters pass unchanged and a 41st turns
        // into the three dots.
        if (shown.size() >= 40) {
            shown += "...";
            break;
        }
        // Works byte by byte: a letter that takes two bytes in UTF-8 becomes two question marks,
        // and a line break becomes one, so the status stays on one log line.
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return shown;
}

}  // namespace

std::string GetCountryLookupBaseUrl() {
    // A variable that is set but empty still counts, which lets the environment switch the lookup
    // off.
    if (const char* fromEnvironment = std::getenv("BIVO_COUNTRY_LOOKUP_URL")) {
        return fromEnvironment;
    }
    return BIVO_COUNTRY_LOOKUP_URL;
}

std::optional<HttpGetSettings> BuildCountryLookupRequest(const std::string& baseUrl,
                                                         double timeoutSeconds) {
    if (baseUrl.empty()) {
        return std::nullopt;
    }
    std::string base = baseUrl;
    // Trailing slashes go, so that the path below is joined with exactly one.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    HttpGetSettings settings;
    settings.url = base + "/json";
    settings.headers = {{"Content-Type", "application/json"}};
    settings.timeoutSeconds = timeoutSeconds;
    settings.maxBodyBytes = 64 * 1024;
    return settings;
}

void ApplyCountryLookupResult(const HttpGetResult& result, const CountryLookupHooks& hooks) {
    // The transport error is looked at first; the status code and body are used only when there is
    // none. Both hooks must hold a function, as they are called unchecked.
    if (result.HasError()) {
        const bool isHttpError = result.errorKind == HttpErrorKind::HTTP_ERROR;
        Log::Warning("Country request failed (" +
                     std::string(isHttpError ? "HTTP error" : "network error") +
                     "): " + result.errorText);
        hooks.reportError("IP_WEB_REQUEST_ERROR", result.errorText);
        return;
    }
    if (result.statusCode < 200 || result.statusCode > 299) {
        // Only a 2xx reply is an answer: a redirect (never followed) or an informational status
        // fails like a server error, whatever its body says.
        const std::string status = "HTTP status " + std::to_string(result.statusCode);
        Log::Warning("Country request failed (HTTP error): " + status);
        hooks.reportError("IP_WEB_REQUEST_ERROR", status);
        return;
    }
    try {
        const ResponseDataIpApi data = ResponseDataIpApi::BuildFromJson(result.body);
        if (data.IsSuccess()) {
            hooks.setLastCountryCode(data.countryCode);
        } else {
            Log::Dev("Country Response non-success: " + PrintableForLog(data.status));
        }
    } catch (const std::exception& e) {
        hooks.reportError("IP_WEB_JSON_PARSE_ERROR", e.what());
    }
}

}  // namespace bivo
