/*
 * Takes the country lookup from its parts to the whole: parsing a reply, building the request,
 * picking the base address, then full round trips over loopback. RunLookup carries the round
 * trips: it starts a request, polls until it is done, passes the result to
 * ApplyCountryLookupResult and returns what was stored, reported and logged. A success must show
 * as one stored code and no report, a failure as one report and no stored code, and a non-success
 * status as neither. The lookup address variable and the development-build flag are process-wide,
 * so the code that changes them puts the old values back.
 */
#include "menus/country_lookup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "menus/response_data_ip_api.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/net/local_http_server.h"

namespace bivo {
namespace {

using testing::HttpReply;
using testing::LocalHttpServer;

// For rows with valid false the parser must throw, and status and code are not read.
struct ParseCase {
    const char* body;
    bool valid;
    const char* status;
    const char* code;
};

TEST(ResponseDataIpApiTest, ReadsOnlyStatusAndATwoLetterCode) {
    const ParseCase cases[] = {
        {R"({"status":"success","countryCode":"BR","query":"1.2.3.4"})", true, "success", "BR"},
        {R"({"countryCode":"pt","status":"success"})", true, "success", "PT"},
        {R"({"status":"fail","message":"private range"})", true, "fail", ""},
        {R"({"status":"fail","countryCode":12})", true, "fail", ""},
        {R"({"status":"success"})", false, "", ""},
        {R"({"status":"success","countryCode":"BRA"})", false, "", ""},
        {R"({"status":"success","countryCode":"B1"})", false, "", ""},
        {R"({"status":"success","countryCode":"<b"})", false, "", ""},
        {R"({"status":"success","countryCode":"\u00c9S"})", false, "", ""},
        {R"({"status":"success","countryCode":["BR"]})", false, "", ""},
        {R"({"status":true,"countryCode":"BR"})", false, "", ""},
        {R"(["success","BR"])", false, "", ""},
        {R"("success")", false, "", ""},
        {"", false, "", ""},
        {"<html>oops</html>", false, "", ""},
        {R"({"status":"success","countryCode":"BR")", false, "", ""},
    };
    for (const ParseCase& c : cases) {
        if (c.valid) {
            const ResponseDataIpApi data = ResponseDataIpApi::BuildFromJson(c.body);
            EXPECT_EQ(data.status, c.status) << c.body;
            EXPECT_EQ(data.countryCode, c.code) << c.body;
        } else {
            EXPECT_THROW(ResponseDataIpApi::BuildFromJson(c.body), GameError) << c.body;
        }
    }
}

TEST(ResponseDataIpApiTest, DeeplyNestedReplyFailsCleanly) {
    // The brackets balance, so this is well-formed JSON 20000 arrays deep. A parser that recursed
    // once per level could run out of stack, which would end the whole test program instead of
    // throwing.
    const std::string nested = std::string(20000, '[') + std::string(20000, ']');
    EXPECT_THROW(ResponseDataIpApi::BuildFromJson(nested), GameError);
}

TEST(CountryLookupRequestTest, EmptyBaseMakesNoRequest) {
    EXPECT_FALSE(BuildCountryLookupRequest("").has_value());
    // The base already ends in a slash and the expected address has just one before "json", so
    // joining must not double it. Nothing is sent here; the test inspects the settings.
    const auto settings = BuildCountryLookupRequest("http://127.0.0.1:9/");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->url, "http://127.0.0.1:9/json");
    // 65536 bytes. The "huge" row further down sends 70002 so that it passes this limit.
    EXPECT_EQ(settings->maxBodyBytes, 64u * 1024u);
    ASSERT_EQ(settings->headers.size(), 1u);
    EXPECT_EQ(settings->headers[0].first, "Content-Type");
    EXPECT_EQ(settings->headers[0].second, "application/json");
}

TEST(CountryLookupRequestTest, EnvironmentReplacesTheBuiltInAddress) {
    const char* before = std::getenv("BIVO_COUNTRY_LOOKUP_URL");
    // Copied before the variable is touched, because setenv and unsetenv may invalidate the
    // pointer that getenv returned. Afterwards the pointer serves just to tell a variable that was
    // unset from one that was set but empty.
    const std::string saved = before ? before : "";
    unsetenv("BIVO_COUNTRY_LOOKUP_URL");
    EXPECT_EQ(GetCountryLookupBaseUrl(), "");  // the default build configures no address
    setenv("BIVO_COUNTRY_LOOKUP_URL", "http://127.0.0.1:7", 1);
    EXPECT_EQ(GetCountryLookupBaseUrl(), "http://127.0.0.1:7");
    if (before) {
        setenv("BIVO_COUNTRY_LOOKUP_URL", saved.c_str(), 1);
    } else {
        unsetenv("BIVO_COUNTRY_LOOKUP_URL");
    }
}

// Runs the whole lookup against a local address and records what it changed.
struct Outcome {
    std::vector<std::string> storedCodes;
    std::vector<std::pair<std::string, std::string>> reports;
    std::vector<std::string> log;
};

// The base must not be empty: an empty one yields no settings, and the optional is dereferenced
// unchecked.
Outcome RunLookup(const std::string& baseUrl) {
    Outcome outcome;
    LogCapture capture;
    const bool wasDev = Log::IsDevelopmentBuild();
    Log::SetDevelopmentBuild(true);
    auto request = HttpGetRequest::Start(*BuildCountryLookupRequest(baseUrl, 1.0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // EXPECT and not ASSERT, because ASSERT can return only from a void function. The next check
    // therefore keeps an unfinished request from being read.
    EXPECT_TRUE(request->IsDone());
    if (request->IsDone()) {
        ApplyCountryLookupResult(
            request->Result(),
            {[&](const std::string& code) { outcome.storedCodes.push_back(code); },
             [&](const std::string& code, const std::string& extra) {
                 outcome.reports.emplace_back(code, extra);
             }});
    }
    Log::SetDevelopmentBuild(wasDev);
    // Read while the capture is still in scope, after the result has been applied, so lines
    // written by that step are included.
    outcome.log = capture.Lines();
    return outcome;
}

TEST(CountryLookupTest, SuccessStoresTheCode) {
    LocalHttpServer server(
        {HttpReply(200, "OK", R"({"status":"success","country":"Spain","countryCode":"ES"})"),
         false});
    const Outcome outcome = RunLookup(server.BaseUrl());
    EXPECT_EQ(outcome.storedCodes, std::vector<std::string>{"ES"});
    EXPECT_TRUE(outcome.reports.empty());
    ASSERT_EQ(server.Requests().size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // on the request line.
    EXPECT_EQ(server.Requests()[0].rfind("GET /json ", 0), 0u);
}

TEST(CountryLookupTest, NonSuccessChangesNothingAndReportsNothing) {
    LocalHttpServer server(
        {HttpReply(200, "OK", R"({"status":"fail\n","countryCode":"ES"})"), false});
    const Outcome outcome = RunLookup(server.BaseUrl());
    EXPECT_TRUE(outcome.storedCodes.empty());
    EXPECT_TRUE(outcome.reports.empty());
    // The status holds a real newline once the JSON is decoded. The log must show it as "?", so
    // that a reply cannot split a log line in two.
    EXPECT_NE(
        std::find(outcome.log.begin(), outcome.log.end(), "Country Response non-success: fail?"),
        outcome.log.end());
}

struct FailureCase {
    const char* name;
    testing::ScriptedReply reply;
    const char* errorCode;
    const char* logPart;  // in the warning line, for request errors
};

// The redirect's JSON is 39 characters and three spaces bring it to the declared 42, so it fails
// for its status and not for a short body. The last row promises 9999999 bytes and sends one.
TEST(CountryLookupTest, FailuresOnlyReport) {
    const FailureCase cases[] = {
        {"invalid json",
         {HttpReply(200, "OK", "{status: success}"), false},
         "IP_WEB_JSON_PARSE_ERROR",
         ""},
        {"hostile code",
         {HttpReply(200, "OK", R"({"status":"success","countryCode":"';--"})"), false},
         "IP_WEB_JSON_PARSE_ERROR",
         ""},
        {"http error",
         {HttpReply(500, "Oops", R"({"status":"success","countryCode":"ES"})"), false},
         "IP_WEB_REQUEST_ERROR",
         "(HTTP error)"},
        // A redirect is never followed, and its body is no answer however well it reads.
        {"redirect with an answer",
         {"HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.1:1/json\r\n"
          "Content-Type: application/json\r\nContent-Length: 42\r\nConnection: close\r\n\r\n"
          R"({"status":"success","countryCode":"IN"}   )",
          false},
         "IP_WEB_REQUEST_ERROR",
         "(HTTP error): HTTP status 301"},
        {"huge",
         {HttpReply(200, "OK", std::string(70000, ' ') + "{}"), false},
         "IP_WEB_REQUEST_ERROR",
         "(network error)"},
        {"never ends",
         {"HTTP/1.1 200 OK\r\nContent-Length: 9999999\r\n\r\n{", true},
         "IP_WEB_REQUEST_ERROR",
         "(network error)"},
    };
    for (const FailureCase& c : cases) {
        LocalHttpServer server(c.reply);
        const Outcome outcome = RunLookup(server.BaseUrl());
        EXPECT_TRUE(outcome.storedCodes.empty()) << c.name;
        ASSERT_EQ(outcome.reports.size(), 1u) << c.name;
        EXPECT_EQ(outcome.reports[0].first, c.errorCode) << c.name;
        EXPECT_FALSE(outcome.reports[0].second.empty()) << c.name;
        // An empty logPart skips the log check, as in the two parse-error rows.
        if (*c.logPart) {
            const bool logged = std::any_of(outcome.log.begin(), outcome.log.end(), [&](auto& l) {
                return l.find(c.logPart) != std::string::npos;
            });
            EXPECT_TRUE(logged) << c.name;
        }
    }
}

// The error code is the same as for an HTTP 500, so callers cannot tell the two apart by the code.
TEST(CountryLookupTest, RefusedConnectionReportsNetworkError) {
    testing::RefusingPort port;
    const Outcome outcome = RunLookup(port.BaseUrl());
    EXPECT_TRUE(outcome.storedCodes.empty());
    ASSERT_EQ(outcome.reports.size(), 1u);
    EXPECT_EQ(outcome.reports[0].first, "IP_WEB_REQUEST_ERROR");
}

}  // namespace
}  // namespace bivo
