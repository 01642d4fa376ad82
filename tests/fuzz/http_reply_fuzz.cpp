// A reply to the country lookup as it comes off the network: status line, headers, blank line,
// body. The reply becomes the request's outcome as the HTTP request makes it (an HTTP error from
// status 400 on, a network error for a reply without a status line or a body above the limit),
// and the lookup decides: a country code is stored only from a 2xx reply whose body reads as a
// "success" with a two-letter code; anything else changes nothing or reports one error. The
// decision never throws.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "menus/country_lookup.h"

using namespace bivo;

namespace {

// "HTTP/1.1 200 OK" -> 200; none when the line is no status line.
long StatusOf(std::string_view line) {
    if (line.substr(0, 5) != "HTTP/") {
        return -1;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 4 > line.size()) {
        return -1;
    }
    long status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
            return -1;
        }
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = reply.find('\n');
    std::string_view statusLine = reply.substr(0, lineEnd);
    if (!statusLine.empty() && statusLine.back() == '\r') {
        statusLine.remove_suffix(1);
    }
    std::size_t bodyStart = reply.find("\r\n\r\n");
    bodyStart = bodyStart == std::string_view::npos ? reply.size() : bodyStart + 4;

    const std::optional<HttpGetSettings> settings = BuildCountryLookupRequest("http://127.0.0.1");
    HttpGetResult result;
    result.statusCode = StatusOf(statusLine);
    result.body = std::string(reply.substr(bodyStart));
    if (result.statusCode < 0) {
        result.statusCode = 0;
        result.errorKind = HttpErrorKind::NETWORK_ERROR;
        result.errorText = "Weird server reply";
    } else if (result.body.size() > settings->maxBodyBytes) {
        result.errorKind = HttpErrorKind::NETWORK_ERROR;
        result.errorText = "Reply too large";
    } else if (IsHttpErrorStatus(result.statusCode)) {
        result.errorKind = HttpErrorKind::HTTP_ERROR;
        result.errorText = "HTTP status " + std::to_string(result.statusCode);
    }

    int stored = 0;
    int reported = 0;
    std::string code;
    try {
        ApplyCountryLookupResult(result,
                                 {[&](const std::string& c) {
                                      ++stored;
                                      code = c;
                                  },
                                  [&](const std::string&, const std::string&) { ++reported; }});
    } catch (const std::exception& e) {
        fuzz::Finding("the country lookup's decision", e);
    }
    if (stored + reported > 1) {
        fuzz::Finding("the country lookup's decision", "both a code and an error");
    }
    if (stored == 1) {
        if (result.statusCode < 200 || result.statusCode > 299) {
            fuzz::Finding("the country lookup's decision",
                          "a code taken from status " + std::to_string(result.statusCode));
        }
        if (code.size() != 2 || !std::isupper(static_cast<unsigned char>(code[0])) ||
            !std::isupper(static_cast<unsigned char>(code[1]))) {
            fuzz::Finding("the country lookup's decision", "a stored code that is no code");
        }
    }
    return 0;
}
