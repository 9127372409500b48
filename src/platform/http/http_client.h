// Single HTTP and HTTPS requests of the client's web services, blocking. Server certificates are
// always verified, every request has a time limit, and only http and https are spoken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

enum class Version { Http10, Http11 };

struct Request {
    bool tls = false;
    std::string host;  // a name or an address; no scheme, path or port
    int port = 0;      // 1..65535
    std::string method = "POST";
    std::string path;  // the request target; a missing leading '/' is added
    Version version = Version::Http11;
    // "Name: value" lines sent in this order right after the Host line. Nothing else is added for
    // a POST whose headers name Content-Length; otherwise Content-Length follows them.
    std::vector<std::string> headers;
    std::string body;
    size_t max_reply = 0;  // reply body bytes kept; the rest is not read
};

struct Reply {
    bool sent = false;  // a response came back (whatever its status)
    long status = 0;
    std::string body;  // at most max_reply bytes
};

// Refused without contacting anyone: an empty or malformed host, a port outside 1..65535, a path
// with blanks or control characters, a header with a line break.
Reply Perform(const Request& request);

// GET of an absolute http:// or https:// address with the given agent name.
Reply Get(std::string_view url, std::string_view agent, size_t max_reply);

// application/x-www-form-urlencoded form of one key or value.
std::string FormEncode(std::string_view text);
// The same into `out`, at most `size` bytes and no terminator. Returns the length the whole form
// needs (above `size` when it did not fit). Async-signal-safe.
size_t FormEncodeInto(std::string_view text, char* out, size_t size);

bool IsValidHost(std::string_view host);

// Time limits of every request.
inline constexpr long kConnectTimeoutSeconds = 10;
inline constexpr long kRequestTimeoutSeconds = 30;

// Trust only the certificates of this PEM file instead of the system's store (tests); an empty
// path restores the system's store.
void SetCaFile(std::string path);

}  // namespace platform::http
