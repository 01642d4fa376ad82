/*
 * Turns the body of a country lookup reply into a checked status and country code. Malformed
 * replies raise GameError, while a well-formed reply that reports failure is returned as data.
 */
#include "menus/response_data_ip_api.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_error.h"

namespace bivo {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Works on ASCII alone, independent of the locale: 'd' is 100 - 97 + 65 = 68, which is 'D'.
char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

ResponseDataIpApi ResponseDataIpApi::BuildFromJson(std::string_view body) {
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (reply.is_discarded()) {
        throw GameError("Country reply is not valid JSON");
    }
    if (!reply.is_object()) {
        throw GameError("Country reply is not an object");
    }
    const auto status = reply.find("status");
    if (status == reply.end() || !status->is_string()) {
        throw GameError("Country reply has no status");
    }
    ResponseDataIpApi data;
    data.status = status->get<std::string>();
    // Returns before countryCode is read, so callers must check IsSuccess before using the code.
    if (!data.IsSuccess()) {
        return data;
    }
    const auto code = reply.find("countryCode");
    if (code == reply.end() || !code->is_string()) {
        throw GameError("Country reply has no countryCode");
    }
    const std::string text = code->get<std::string>();
    if (text.size() != 2 || !IsAsciiLetter(text[0]) || !IsAsciiLetter(text[1])) {
        throw GameError("Country reply has an invalid countryCode");
    }
    // Stored in upper case, so "us" and "US" give the same code.
    data.countryCode = {ToUpperAscii(text[0]), ToUpperAscii(text[1])};
    return data;
}

}  // namespace bivo
