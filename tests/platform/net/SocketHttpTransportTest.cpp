// The desktop's one-shot GET, against a server on the loopback interface.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/net/SocketHttpTransport.h"

namespace {

using platform::UrlRequestCachePolicy;

// Long enough never to fire on a loaded machine; only guards against a hang.
constexpr int kGuardMilliseconds = 30000;

// A one-connection HTTP server on 127.0.0.1: it reads one request head,
// answers `reply` (or nothing when empty) and closes once the client has.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen on the loopback interface";
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        thread_.join();
        ::close(listener_);
    }

    uint16_t port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The request head the server received.
    std::string request() { return request_.get_future().get(); }

private:
    void serve() {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kGuardMilliseconds) != 1) {
            request_.set_value("");
            return;
        }
        const int connection = ::accept(listener_, nullptr, nullptr);
        std::string head;
        char buffer[512];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        request_.set_value(head);
        if (!reply_.empty()) ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        // Hold the connection until the client lets go of it.
        pollfd open{connection, POLLIN, 0};
        while (::poll(&open, 1, kGuardMilliseconds) == 1 && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(connection);
    }

    std::string reply_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::promise<std::string> request_;
    std::thread thread_;
};

TEST(SocketHttpGet, SendsAPlainGetAndReadsTheStatus) {
    LoopbackServer server("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    const auto response =
        platform::performHttpGet(server.url("/probe?q=1"), UrlRequestCachePolicy::ReloadIgnoringLocalCacheData, 10.0);

    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.statusCode, 204);
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("GET /probe?q=1 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos);
}

TEST(SocketHttpGet, GivesUpWhenTheAnswerDoesNotComeInTime) {
    LoopbackServer server("");
    const auto response = platform::performHttpGet(server.url("/"), UrlRequestCachePolicy::UseProtocolCachePolicy, 0.2);

    EXPECT_EQ(response.error, "timed out");
    EXPECT_EQ(response.statusCode, 0);
}

TEST(SocketHttpGet, ReportsARefusedConnection) {
    // A port that was just free and is listened on by nobody.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);

    const auto response = platform::performHttpGet("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/",
                                                   UrlRequestCachePolicy::UseProtocolCachePolicy, 10.0);
    EXPECT_EQ(response.error.rfind("connect: ", 0), 0u) << response.error;
}

TEST(SocketHttpGet, RefusesAnythingButPlainHttp) {
    const auto response =
        platform::performHttpGet("https://127.0.0.1/", UrlRequestCachePolicy::UseProtocolCachePolicy, 10.0);
    EXPECT_EQ(response.error, "not a plain http:// address: https://127.0.0.1/");
}

TEST(SocketHttpTransport, RunsAResumedTaskInTheBackgroundAndCompletesIt) {
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    platform::setHttpTransport(std::make_shared<platform::SocketHttpTransport>());
    std::promise<platform::UrlResponse> ended;
    auto configuration = platform::UrlSessionConfiguration::ephemeralSessionConfiguration();
    configuration.setTimeoutIntervalForRequest(10.0);
    const auto task = platform::UrlSession::sessionWithConfiguration(configuration)->dataTaskWithURL(
        server.url("/"), [&ended](const platform::UrlResponse& response) { ended.set_value(response); });

    EXPECT_EQ(task->state(), platform::UrlSessionTaskState::Suspended);
    task->resume();
    auto answer = ended.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::milliseconds(kGuardMilliseconds)), std::future_status::ready);
    platform::setHttpTransport(nullptr);

    EXPECT_EQ(answer.get().statusCode, 200);
    EXPECT_EQ(task->state(), platform::UrlSessionTaskState::Completed);
    EXPECT_EQ(server.request().find("Cache-Control"), std::string::npos) << "the default policy uses caches";
}

TEST(HttpAddress, IsParsedFromPlainHttpAddressesOnly) {
    struct Case {
        const char* url;
        std::optional<platform::HttpAddress> expected;
    };
    for (const Case& c : {
             Case{"http://www.tarvelolabs.com/", platform::HttpAddress{"www.tarvelolabs.com", 80, "/"}},
             Case{"http://example.org", platform::HttpAddress{"example.org", 80, "/"}},
             Case{"http://127.0.0.1:8080/a/b?c=d#frag", platform::HttpAddress{"127.0.0.1", 8080, "/a/b?c=d"}},
             Case{"http://host?x", platform::HttpAddress{"host", 80, "/?x"}},
             Case{"http://[::1]:81/", platform::HttpAddress{"::1", 81, "/"}},
             Case{"https://example.org/", std::nullopt},
             Case{"ftp://example.org/", std::nullopt},
             Case{"http://", std::nullopt},
             Case{"http://host:0/", std::nullopt},
             Case{"http://host:70000/", std::nullopt},
             Case{"http://host:8x/", std::nullopt},
             Case{"http://user:secret@host/", std::nullopt},
             Case{"http://[::1/", std::nullopt},
         }) {
        EXPECT_EQ(platform::parseHttpAddress(c.url), c.expected) << c.url;
    }
}

}  // namespace
