// A small HTTP or HTTPS server on loopback for tests of the web requests: it records every request
// byte for byte and answers each with the reply the test set. The HTTPS server presents a
// certificate from a test authority made at run time; CaFile names a PEM file of that authority.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class TestCertificates;

class HttpTestServer {
public:
    enum class Kind { Plain, Tls };
    explicit HttpTestServer(Kind kind = Kind::Plain);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool Ok() const { return listen_fd_ >= 0; }
    int Port() const { return port_; }
    // The test authority's certificate as a PEM file (TLS servers only; empty otherwise).
    const std::filesystem::path& CaFile() const { return ca_file_; }

    // The raw bytes sent back to every following request.
    void SetRawReply(std::string bytes);
    // A 200 response carrying `body`.
    void SetReplyBody(const std::string& body);
    // Close the connection without answering.
    void SetNoReply();

    // Every request received so far (request line, headers and body, as they arrived).
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void HandleConnection(int fd);

    Kind kind_;
    int listen_fd_ = -1;
    int wake_fds_[2] = {-1, -1};
    int port_ = 0;
    std::unique_ptr<TestCertificates> certificates_;
    void* tls_context_ = nullptr;
    std::filesystem::path ca_folder_;
    std::filesystem::path ca_file_;
    mutable std::mutex mutex_;
    std::string reply_;
    bool no_reply_ = false;
    std::vector<std::string> requests_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace test_support
