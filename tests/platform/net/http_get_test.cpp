/*
 * Runs HttpGetRequest against servers on the loopback address and checks the error kind, status,
 * error text and body it reports. Most tests start a request, poll until it is done and then read
 * its result. A table of scripted replies covers success, error statuses, a redirect, an oversized
 * body and a body that never completes. Single tests cover the bytes sent, a refused connection,
 * other schemes and the destruction of a running request.
 */
#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/local_http_server.h"

namespace bivo {
namespace {

using testing::HttpReply;
using testing::LocalHttpServer;
using testing::ScriptedReply;

// Polls like a frame loop would; fails the test instead of hanging when the request never ends.
const HttpGetResult& WaitFor(const HttpGetRequest& request) {
    // The deadline is far above the 1 s timeout from SettingsFor, so a request that keeps to its
    // own limit is done long before it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(request.IsDone()) << "request did not finish";
    // This is a reference, so callers keep the request in a variable for as long as they read the
    // result.
    return request.Result();
}

HttpGetSettings SettingsFor(const std::string& url) {
    HttpGetSettings settings;
    settings.url = url;
    settings.headers = {{"Content-Type", "application/json"}};
    // Kept short because the NeverEnds reply ends only through this limit.
    settings.timeoutSeconds = 1.0;
    return settings;
}

// One scripted reply and what the request must report for it. Kind and status are separate because
// a transfer can fail after its status arrived: TooLarge and NeverEnds expect NETWORK_ERROR
// together with 200.
struct ReplyCase {
    const char* name;
    ScriptedReply reply;
    HttpErrorKind expectedKind;
    long expectedStatus;
    const char* errorPart;  // expected inside the error text; empty for a clean reply
};

class HttpGetReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(HttpGetReplyTest, ReportsOutcome) {
    const ReplyCase& c = GetParam();
    // Declared before the request, so the request is destroyed first and the server is still there
    // until then.
    LocalHttpServer server(c.reply);
    auto request = HttpGetRequest::Start(SettingsFor(server.BaseUrl() + "/json"));
    const HttpGetResult& result = WaitFor(*request);

    EXPECT_EQ(result.errorKind, c.expectedKind);
    EXPECT_EQ(result.statusCode, c.expectedStatus);
    // The empty case needs its own check, since a search for an empty string succeeds in any text.
    if (std::string(c.errorPart).empty()) {
        EXPECT_EQ(result.errorText, "");
    } else {
        EXPECT_NE(result.errorText.find(c.errorPart), std::string::npos) << result.errorText;
    }
    // Exactly one request reached the server, even for a redirect.
    EXPECT_EQ(server.Requests().size(), 1u);
}

// 64 * 1024 + 1 = 65537 bytes, one more than the limit quoted in the TooLarge error text.
const std::string kBigBody(64 * 1024 + 1, 'a');

// Each row's name becomes part of a test name, so it must be unique and hold no spaces or
// punctuation. NeverEnds promises 100000000 bytes but gets about 20 a second, so the 1 s timeout
// comes first. The part "imeout" matches the word with a large or a small first letter.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpGetReplyTest,
    ::testing::Values(ReplyCase{"Ok",
                                {HttpReply(200, "OK", R"({"status":"success"})"), false},
                                HttpErrorKind::NONE,
                                200,
                                ""},
                      ReplyCase{"NotFound",
                                {HttpReply(404, "Not Found", "nope"), false},
                                HttpErrorKind::HTTP_ERROR,
                                404,
                                "404"},
                      ReplyCase{"ServerError",
                                {HttpReply(503, "Unavailable", ""), false},
                                HttpErrorKind::HTTP_ERROR,
                                503,
                                "503"},
                      ReplyCase{"RedirectNotFollowed",
                                {"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/elsewhere\r\n"
                                 "Content-Length: 0\r\nConnection: close\r\n\r\n",
                                 false},
                                HttpErrorKind::NONE,
                                302,
                                ""},
                      ReplyCase{"TooLarge",
                                {HttpReply(200, "OK", kBigBody), false},
                                HttpErrorKind::NETWORK_ERROR,
                                200,
                                "larger than 65536"},
                      ReplyCase{"NeverEnds",
                                {"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n{", true},
                                HttpErrorKind::NETWORK_ERROR,
                                200,
                                "imeout"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpGetTest, SendsGetWithHeaderAndKeepsBodyWhole) {
    const std::string body(64 * 1024, 'b');  // exactly at the cap
    LocalHttpServer server({HttpReply(200, "OK", body), false});
    auto request = HttpGetRequest::Start(SettingsFor(server.BaseUrl() + "/json"));
    const HttpGetResult& result = WaitFor(*request);

    EXPECT_FALSE(result.HasError()) << result.errorText;
    EXPECT_EQ(result.body, body);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string sent = server.Requests()[0];
    // Searching backwards from position 0 can match only at the very start, so the request line
    // has to come first.
    EXPECT_EQ(sent.rfind("GET /json HTTP/1.1\r\n", 0), 0u) << sent;
    // The leading line break makes sure that the header starts a line of its own and is not the
    // tail of another.
    EXPECT_NE(sent.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("chunked"), std::string::npos) << sent;
}

TEST(HttpGetTest, RefusedConnectionIsNetworkError) {
    testing::RefusingPort port;
    auto request = HttpGetRequest::Start(SettingsFor(port.BaseUrl() + "/json"));
    const HttpGetResult& result = WaitFor(*request);
    EXPECT_EQ(result.errorKind, HttpErrorKind::NETWORK_ERROR);
    EXPECT_FALSE(result.errorText.empty());
    // No reply arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(result.statusCode, 0);
}

TEST(HttpGetTest, OnlyWebSchemesAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/json", "not a url"}) {
        auto request = HttpGetRequest::Start(SettingsFor(url));
        const HttpGetResult& result = WaitFor(*request);
        EXPECT_EQ(result.errorKind, HttpErrorKind::NETWORK_ERROR) << url;
        // The first URL names a file that many Linux systems have, so an empty body shows that its
        // content was not read.
        EXPECT_TRUE(result.body.empty()) << url;
    }
}

TEST(HttpGetTest, DestroyingARunningRequestCancelsIt) {
    LocalHttpServer server({"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n", true});
    HttpGetSettings settings = SettingsFor(server.BaseUrl() + "/json");
    // Long enough that the request cannot time out during the test, so only reset() can end it.
    settings.timeoutSeconds = 60.0;
    auto request = HttpGetRequest::Start(settings);
    // Waits until the server has recorded the request, so that reset() meets a transfer in
    // progress and not one still to begin.
    while (server.Requests().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(request->IsDone());
    request.reset();  // must return without waiting for the 60 s timeout
    SUCCEED();
}

}  // namespace
}  // namespace bivo
