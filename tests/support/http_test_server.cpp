/*
 * Accepts loopback connections one at a time on a background thread, reads a request from each,
 * stores its bytes and sends back a canned reply. The constructor prepares the optional TLS
 * context and certificate file, then the listening socket, and starts the thread last, so the
 * thread finds them complete. Test code and the thread share the reply, the no-reply flag and the
 * request list under one mutex. Destruction wakes and joins the thread before releasing what it
 * uses.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "support/test_certificates.h"

namespace test_support {
namespace {

// The TLS calls the server uses, in one place.
struct TlsLibrary {
    decltype(&TLS_server_method) server_method = &TLS_server_method;
    decltype(&SSL_CTX_new) ctx_new = &SSL_CTX_new;
    decltype(&SSL_CTX_free) ctx_free = &SSL_CTX_free;
    decltype(&SSL_CTX_use_certificate) use_certificate = &SSL_CTX_use_certificate;
    decltype(&SSL_CTX_use_PrivateKey) use_private_key = &SSL_CTX_use_PrivateKey;
    decltype(&SSL_new) ssl_new = &SSL_new;
    decltype(&SSL_free) ssl_free = &SSL_free;
    decltype(&SSL_set_fd) set_fd = &SSL_set_fd;
    decltype(&SSL_accept) accept = &SSL_accept;
    decltype(&SSL_read) read = &SSL_read;
    decltype(&SSL_write) write = &SSL_write;
    decltype(&SSL_shutdown) shutdown = &SSL_shutdown;
    bool ok = true;
};

const TlsLibrary& Tls() {
    static const TlsLibrary library;
    return library;
}

// One accepted connection, plain or TLS.
class Stream {
public:
    Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    long Read(char* buffer, size_t size) {
        if (ssl_ != nullptr) return Tls().read(ssl_, buffer, static_cast<int>(size));
        return recv(fd_, buffer, size, 0);
    }
    // One send may take just part of the buffer, so the loop goes on from the first unsent byte. A
    // result of zero or less, such as a timeout or a closed peer, gives up and returns false.
    bool WriteAll(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            long n = ssl_ != nullptr
                         ? Tls().write(ssl_, bytes.data() + done, static_cast<int>(bytes.size() - done))
                         : send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
};

// Takes the head up to and including the line break of its last header. Returns 0 when the header
// is absent, so such a request counts as having no body.
size_t ContentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The leading line break anchors the match to the start of a header line, so a longer name
    // that merely ends in "content-length" does not match. The pattern is 17 characters long,
    // which is the offset added below; strtoul skips the space after the colon.
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

HttpTestServer::HttpTestServer(Kind kind) : kind_(kind) {
    // Gives the server a valid empty 200 answer before any test sets its own.
    SetReplyBody("");
    if (kind_ == Kind::Tls) {
        const TlsLibrary& tls = Tls();
        certificates_ = std::make_unique<TestCertificates>();
        if (!tls.ok || !certificates_->Ok()) {
            ADD_FAILURE() << "the TLS test server cannot be set up";
            return;
        }
        SSL_CTX* ctx = tls.ctx_new(tls.server_method());
        if (ctx == nullptr || tls.use_certificate(ctx, certificates_->ServerCert()) != 1 ||
            tls.use_private_key(ctx, certificates_->ServerKey()) != 1) {
            ADD_FAILURE() << "the TLS test server rejects its certificate";
            if (ctx != nullptr) tls.ctx_free(ctx);
            return;
        }
        tls_context_ = ctx;
        std::string pattern = (std::filesystem::temp_directory_path() / "veyl-ca-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern holds the real folder
        // name afterwards. If it fails, both paths stay empty and the destructor has no folder to
        // remove.
        if (mkdtemp(pattern.data()) != nullptr) {
            ca_folder_ = pattern;
            ca_file_ = ca_folder_ / "test-ca.pem";
            std::ofstream(ca_file_, std::ios::binary) << certificates_->CaPem();
        }
    }
    // The port in the zeroed address is 0, which lets the kernel pick a free one; getsockname then
    // reads back the number that Port reports.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, 8) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe(wake_fds_) != 0) {
        ADD_FAILURE() << "the test server cannot listen";
        if (fd >= 0) close(fd);
        return;
    }
    // Set only once every step above has succeeded, since Ok judges the server by this descriptor.
    listen_fd_ = fd;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    // The poll in Serve has no timeout, so the flag alone would not end it; the byte in the pipe
    // does. The descriptors and the TLS context are released after the join because the thread may
    // still be using them.
    stop_ = true;
    if (wake_fds_[1] >= 0) {
        char byte = 0;
        [[maybe_unused]] auto written = write(wake_fds_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (int fd : {listen_fd_, wake_fds_[0], wake_fds_[1]}) {
        if (fd >= 0) close(fd);
    }
    if (tls_context_ != nullptr) Tls().ctx_free(static_cast<SSL_CTX*>(tls_context_));
    std::error_code ec;
    if (!ca_folder_.empty()) std::filesystem::remove_all(ca_folder_, ec);
}

void HttpTestServer::SetRawReply(std::string bytes) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(bytes);
    no_reply_ = false;
}

void HttpTestServer::SetReplyBody(const std::string& body) {
    // The length is counted in bytes: a body of "ok" is announced as 2. Closing after the reply
    // matches Serve, which handles one request per connection.
    SetRawReply("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body);
}

void HttpTestServer::SetNoReply() {
    std::lock_guard lock(mutex_);
    no_reply_ = true;
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::Serve() {
    while (!stop_) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
        // An interrupted or failed poll goes back to the loop condition, which looks at the stop
        // flag again.
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        HandleConnection(fd);
        close(fd);
    }
}

void HttpTestServer::HandleConnection(int fd) {
    // A client that stalls must not hang the test binary.
    timeval limit{10, 0};
    // The limit applies to each single read or write, not to the connection as a whole.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    SSL* ssl = nullptr;
    if (tls_context_ != nullptr) {
        ssl = Tls().ssl_new(static_cast<SSL_CTX*>(tls_context_));
        if (ssl == nullptr) return;
        Tls().set_fd(ssl, fd);
        // A failed handshake leaves no entry in the request list. The descriptor stays with Serve,
        // which closes it after this method returns.
        if (Tls().accept(ssl) != 1) {
            Tls().ssl_free(ssl);
            return;
        }
    }
    Stream stream(fd, ssl);
    std::string received;
    char buffer[4096];
    size_t head_end = std::string::npos;
    while (head_end == std::string::npos) {
        long n = stream.Read(buffer, sizeof(buffer));
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
        // Not HTTP (a TLS handshake to a plain server): drop it instead of waiting for more.
        if (received[0] < 'A' || received[0] > 'Z') break;
        head_end = received.find("\r\n\r\n");
    }
    if (head_end != std::string::npos) {
        // With "POST / HTTP/1.0", "Content-Length: 3" and the body "abc", the blank line is found
        // at 34, so 34 + 4 + 3 = 41 bytes are wanted. Body bytes that came along with the head are
        // already counted in the received size.
        size_t wanted = head_end + 4 + ContentLength(received.substr(0, head_end + 2));
        while (received.size() < wanted) {
            long n = stream.Read(buffer, sizeof(buffer));
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
    }
    std::string reply;
    bool answer;
    {
        // The reply is copied so that the lock is not held during a slow write. Incomplete or
        // non-HTTP input is recorded too, but gets no answer.
        std::lock_guard lock(mutex_);
        requests_.push_back(received);
        reply = reply_;
        answer = !no_reply_;
    }
    if (answer && head_end != std::string::npos) stream.WriteAll(reply);
    if (ssl != nullptr) {
        Tls().shutdown(ssl);
        Tls().ssl_free(ssl);
    }
}

}  // namespace test_support
