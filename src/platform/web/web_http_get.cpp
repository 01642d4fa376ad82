#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/http_get.h"

// HTTP GET in a web page: the browser's fetch, with the desktop's limits (http and https only,
// the whole request within the timeout, the reply size capped). The browser itself follows
// redirects; everything else reads as on the desktop. Answers arrive between frames.
namespace bivo {

namespace {

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

std::unique_ptr<HttpGetRequest> HttpGetRequest::Start(HttpGetSettings settings) {
    std::unique_ptr<HttpGetRequest> request(new HttpGetRequest(std::move(settings)));
    request->Run();
    return request;
}

HttpGetRequest::HttpGetRequest(HttpGetSettings settings) : settings_(std::move(settings)) {}

HttpGetRequest::~HttpGetRequest() {
    if (browserFetch_ != nullptr) {
        // Closing a fetch in flight aborts it; its callbacks do not run afterwards.
        emscripten_fetch_close(static_cast<emscripten_fetch_t*>(browserFetch_));
        browserFetch_ = nullptr;
    }
}

void HttpGetRequest::Run() {
    static const auto finish = [](HttpGetRequest& self, HttpErrorKind kind, std::string text) {
        self.result_.errorKind = kind;
        self.result_.errorText = std::move(text);
        self.done_.store(true, std::memory_order_release);
    };
    if (!IsHttpUrl(settings_.url)) {
        finish(*this, HttpErrorKind::NETWORK_ERROR, "Only http and https addresses are fetched");
        return;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(settings_.timeoutSeconds * 1000.0));
    attr.userData = this;
    // Header names and values, then a null: the fetch copies them when it starts.
    std::vector<const char*> headers;
    for (const auto& [name, value] : settings_.headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();

    // The callbacks are members' lambdas: they may write the request's own fields.
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<HttpGetRequest*>(fetch->userData);
        self->browserFetch_ = nullptr;
        self->result_.statusCode = fetch->status;
        if (fetch->numBytes > self->settings_.maxBodyBytes) {
            finish(*self, HttpErrorKind::NETWORK_ERROR,
                   "Reply larger than " + std::to_string(self->settings_.maxBodyBytes) + " bytes");
        } else if (fetch->status >= 400) {
            finish(*self, HttpErrorKind::HTTP_ERROR,
                   "HTTP status " + std::to_string(fetch->status));
        } else {
            self->result_.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            finish(*self, HttpErrorKind::NONE, "");
        }
        emscripten_fetch_close(fetch);
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<HttpGetRequest*>(fetch->userData);
        self->browserFetch_ = nullptr;
        self->result_.statusCode = fetch->status;
        if (fetch->status >= 400) {
            finish(*self, HttpErrorKind::HTTP_ERROR,
                   "HTTP status " + std::to_string(fetch->status));
        } else {
            // Status 0: no connection, a timeout, or an address the page may not read.
            finish(*self, HttpErrorKind::NETWORK_ERROR,
                   fetch->statusText[0] != '\0' ? fetch->statusText : "Request failed");
        }
        emscripten_fetch_close(fetch);
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<HttpGetRequest*>(fetch->userData);
        const std::size_t seen = static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes);
        if (seen > self->settings_.maxBodyBytes ||
            fetch->totalBytes > self->settings_.maxBodyBytes) {
            self->browserFetch_ = nullptr;
            finish(*self, HttpErrorKind::NETWORK_ERROR,
                   "Reply larger than " + std::to_string(self->settings_.maxBodyBytes) + " bytes");
            emscripten_fetch_close(fetch);
        }
    };
    browserFetch_ = emscripten_fetch(&attr, settings_.url.c_str());
    if (browserFetch_ == nullptr && !IsDone()) {
        finish(*this, HttpErrorKind::NETWORK_ERROR, "Request failed");
    }
}

}  // namespace bivo
