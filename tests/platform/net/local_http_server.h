/*
 * One background thread serves the clients in turn: it waits for a connection, reads up to the
 * blank line that ends the headers, stores the request, sends the reply and closes. Its waits are
 * short slices that look at a stop flag, which the destructor sets before it joins the thread. The
 * test's thread reads the stored requests under a mutex. A second class offers an address for
 * connections that must fail.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for tests: it listens on a free port, answers every connection
// with one scripted reply and records the requests it received. Nothing leaves the machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bivo::testing {

struct ScriptedReply {
    // Sent whole after the request headers arrived.
    std::string rawResponse;
    // After rawResponse, keep sending one byte every 50 ms until the client goes away.
    bool neverEnd = false;
};

// The length is counted from the body, so the two always agree; an empty body gives
// Content-Length: 0. "Connection: close" fits the server, which closes each client after one
// reply.
inline std::string HttpReply(int status, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class LocalHttpServer {
public:
    explicit LocalHttpServer(ScriptedReply reply) : reply_(std::move(reply)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0) {
            throw std::runtime_error("socket failed");
        }
        const int yes = 1;
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system to choose a port; getsockname below finds out which one it took.
        address.sin_port = 0;
        if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listenFd_, 8) != 0) {
            // The destructor does not run when a constructor throws, so the socket has to be
            // closed here.
            close(listenFd_);
            throw std::runtime_error("bind/listen failed");
        }
        socklen_t length = sizeof(address);
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket listens and every member is constructed, because Serve
        // uses them at once. A client may connect even before the thread accepts, as the system
        // queues the connection.
        thread_ = std::thread([this] { Serve(); });
    }

    // The order matters: the flag lets the thread leave its loops, join waits until it has, and
    // only then is the socket it polls closed.
    ~LocalHttpServer() {
        stop_.store(true);
        thread_.join();
        close(listenFd_);
    }
    // The thread holds a pointer to this object, so the server must neither be copied nor moved.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Returns a copy made under the lock, so the caller can read it while the thread adds more
    // requests.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // Waits in slices of 20 ms so that a stop is noticed soon. False means stopped. True can also
    // mean a hang-up or an error on the socket, which the caller's accept or recv then finds.
    bool WaitReadable(int fd) const {
        pollfd entry{fd, POLLIN, 0};
        while (!stop_.load()) {
            if (poll(&entry, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(listenFd_)) {
            const int client = accept(listenFd_, nullptr, nullptr);
            if (client < 0) {
                // A client may be gone between poll and accept; that costs only this round.
                continue;
            }
            Answer(client);
            close(client);
        }
    }

    // Handles one client to its end, so a reply with neverEnd keeps later clients waiting until
    // this one leaves or the server stops.
    void Answer(int client) {
        std::string request;
        char buffer[4096];
        // The headers may come in several pieces and the blank line may be split between two, so
        // the whole text so far is searched each time.
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                // The client left before its headers were complete: nothing is recorded and no
                // reply is sent.
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        {
            // Recorded before the reply goes out, so a client that has its reply will find its
            // request in Requests(). The block releases the lock before the sending, which can
            // take long.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        SendAll(client, reply_.rawResponse);
        while (reply_.neverEnd && !stop_.load()) {
            // A failed send is how the departure of the client is noticed.
            if (!SendAll(client, "x")) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a write to a closed connection into an error result; without it the SIGPIPE signal
    // would end the test process.
    static bool SendAll(int client, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    ScriptedReply reply_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Mutable because Requests() is const and still has to lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A loopback address on which nothing listens: the port stays bound (so no one else takes it)
// but never accepts, so a connection is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace bivo::testing
