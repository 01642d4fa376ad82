#pragma once

#include <string>
#include <string_view>

namespace bivo {

// The country lookup's reply, read from its JSON body by key name. Only these two keys are read.
struct ResponseDataIpApi {
    std::string status;       // "success" when the lookup worked
    std::string countryCode;  // two letters, upper case; empty unless status is "success"

    bool IsSuccess() const { return status == "success"; }

    // Reads a reply body. Fails with a GameError when the body is no JSON object, when `status`
    // is missing or not a text, or when a "success" reply lacks a two-letter `countryCode` made
    // of letters only. Other keys are ignored; the code is upper-cased.
    static ResponseDataIpApi BuildFromJson(std::string_view body);
};

}  // namespace bivo
