#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/net/http_get.h"

namespace bivo {

// Where the country lookup goes: the base address (scheme and host) of an IP-geolocation service
// whose `/json` path answers with `status` and `countryCode`. The build sets it with the CMake
// option BIVO_COUNTRY_LOOKUP_URL (empty by default); the environment variable of the same name
// replaces it. Empty means the lookup is not made.
std::string GetCountryLookupBaseUrl();

// The request of the lookup for a base address; none when the base is empty. The request asks
// for JSON, times out after `timeoutSeconds` and takes at most 64 KiB of reply.
std::optional<HttpGetSettings> BuildCountryLookupRequest(const std::string& baseUrl,
                                                         double timeoutSeconds = 5.0);

// What the lookup's outcome may change: the stored country code and the error report.
struct CountryLookupHooks {
    std::function<void(const std::string& countryCode)> setLastCountryCode;
    std::function<void(const std::string& errorCode, const std::string& extraInfo)> reportError;
};

// Handles a finished lookup: a request error, or a reply whose status is not 2xx, is logged and
// reported as "IP_WEB_REQUEST_ERROR";
// a reply that does not read reports "IP_WEB_JSON_PARSE_ERROR"; a "success" reply stores its
// country code; any other status changes nothing (a development line names it).
void ApplyCountryLookupResult(const HttpGetResult& result, const CountryLookupHooks& hooks);

}  // namespace bivo
