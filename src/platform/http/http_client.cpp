/*
 * Performs single blocking HTTP requests through libcurl and form-encodes text. Perform builds a
 * URL from checked parts, while Get takes a whole URL; both then apply SetCommonOptions and finish
 * in Run. During the transfer the callbacks fill a Transfer on the caller's stack, which Run moves
 * out as the Reply. Input that fails a check gives a default Reply before any connection is made.
 * The certificate file path is the one setting shared between threads, guarded by its mutex.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform::http {
namespace {

std::mutex g_ca_mutex;
std::string g_ca_file;

// call_once lets several threads make their first request together without running the global
// initialisation twice.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsPrintableNoBlank(std::string_view text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    return true;
}

bool IsValidPath(std::string_view path) {
    // A '#' would start a fragment, which is not sent to the server, so the path would arrive cut
    // short. An empty path passes; Perform turns it into "/".
    return IsPrintableNoBlank(path) && path.find('#') == std::string_view::npos;
}

bool IsValidHeader(std::string_view header) {
    for (char c : header) {
        auto u = static_cast<unsigned char>(c);
        // Refusing carriage return and line feed keeps each string to one header line. Because of
        // the unsigned cast, bytes from 0x80 up pass instead of comparing as negative.
        if (u < 0x20 && c != '\t') return false;
        if (u == 0x7F) return false;
    }
    return header.find(':') != std::string_view::npos;
}

bool HasHeader(const std::vector<std::string>& headers, std::string_view name) {
    for (const auto& h : headers) {
        // The colon must follow the name directly, so "Accept-Language: x" does not count as
        // "accept".
        if (h.size() <= name.size() || h[name.size()] != ':') continue;
        bool same = true;
        for (size_t n = 0; n < name.size() && same; ++n) {
            char a = h[n], b = name[n];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
            same = a == b;
        }
        if (same) return true;
    }
    return false;
}

struct Transfer {
    Reply reply;
    size_t max_reply = 0;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // A status line shows that a server answered. Run uses this flag to decide whether the body is
    // kept.
    if (bytes >= 5 && std::string_view(data, 5) == "HTTP/") transfer->reply.sent = true;
    return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::string& body = transfer->reply.body;
    // The body never grows past max_reply, so this cannot wrap. With a limit of 10 and 8 bytes
    // stored, a chunk of 5 adds 2 bytes and stops the transfer; a chunk of 2 fits exactly and goes
    // on.
    size_t room = transfer->max_reply - body.size();
    if (bytes > room) {
        body.append(data, room);
        return CURL_WRITEFUNC_ERROR;  // the rest is not wanted: stop reading
    }
    body.append(data, bytes);
    return bytes;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

void SetCommonOptions(CURL* curl, Transfer& transfer) {
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        std::lock_guard lock(g_ca_mutex);
        if (!g_ca_file.empty()) {
            // libcurl copies the path, so the lock is needed only for this call and not for the
            // transfer.
            curl_easy_setopt(curl, CURLOPT_CAINFO, g_ca_file.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        }
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    // The handle keeps a bare pointer, so the Transfer must live until Run returns.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
}

Reply Run(CURL* curl, Transfer& transfer) {
    long status = 0;
    // The result code is not consulted: a transfer stopped by OnBody or by a timeout after the
    // status line still returns its status and the bytes received. Without a response the status
    // is 0.
    curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    transfer.reply.status = status;
    if (!transfer.reply.sent) transfer.reply.body.clear();
    return std::move(transfer.reply);
}

}  // namespace

// The host is pasted into a URL, so characters with a meaning there are refused: '@' would turn
// the text before it into a user name, and ':' would start a port. Colons are allowed only within
// brackets, for an IPv6 address.
bool IsValidHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != ':' && c != '.') return false;
        }
        return true;
    }
    for (char c : host) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

Reply Perform(const Request& request) {
    if (!IsValidHost(request.host) || request.port < 1 || request.port > 65535) return {};
    if (!IsValidPath(request.path) || !IsPrintableNoBlank(request.method) || request.method.empty())
        return {};
    for (const auto& h : request.headers) {
        if (!IsValidHeader(h)) return {};
    }
    InitCurlOnce();
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};

    std::string url =
        std::string(request.tls ? "https://" : "http://") + request.host + ":" + std::to_string(request.port);
    if (request.path.empty() || request.path.front() != '/') url += '/';
    url += request.path;

    Transfer transfer;
    transfer.max_reply = request.max_reply;
    SetCommonOptions(curl.get(), transfer);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Keeps "/./" and "/../" in the path as given instead of letting libcurl resolve them.
    curl_easy_setopt(curl.get(), CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_HTTP_VERSION,
                     request.version == Version::Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);

    bool post = request.method == "POST";
    if (post) {
        curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
        // With an explicit size the body may contain zero bytes. libcurl does not copy it, so
        // request.body must stay unchanged until Run returns.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method != "GET") {
        curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    // Only the caller's headers go out: the library's own defaults are switched off unless the
    // caller names them.
    HeaderList list(nullptr, curl_slist_free_all);
    auto add = [&list](const std::string& line) {
        // On failure the old list is untouched and still owned by list. On success grown heads
        // that same list, so ownership is released before the reset, which would otherwise free
        // the nodes in use.
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (grown == nullptr) return false;
        list.release();
        list.reset(grown);
        return true;
    };
    for (const auto& h : request.headers) {
        if (!add(h)) return {};
    }
    // A name with nothing after the colon tells libcurl to leave out its own header of that name.
    if (!HasHeader(request.headers, "accept") && !add("Accept:")) return {};
    if (!HasHeader(request.headers, "expect") && !add("Expect:")) return {};
    if (post && !HasHeader(request.headers, "content-type") && !add("Content-Type:")) return {};
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
    return Run(curl.get(), transfer);
}

Reply Get(std::string_view url, std::string_view agent, size_t max_reply) {
    if (!(url.starts_with("http://") || url.starts_with("https://")) || !IsValidPath(url)) return {};
    InitCurlOnce();
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    Transfer transfer;
    transfer.max_reply = max_reply;
    SetCommonOptions(curl.get(), transfer);
    // A string_view need not end in a zero byte, which libcurl expects, hence the copies.
    std::string address(url);
    std::string agent_text(agent);
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, agent_text.c_str());
    HeaderList list(curl_slist_append(nullptr, "Accept:"), curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
    return Run(curl.get(), transfer);
}

// Returns the full encoded length even when it exceeds size, writes no more than size bytes and
// adds no terminator. "a b&" becomes "a+b%26": with size 4 it writes "a+b%" and returns 6.
size_t FormEncodeInto(std::string_view text, char* out, size_t size) {
    static const char kHex[] = "0123456789ABCDEF";
    size_t at = 0;
    auto put = [&](char c) {
        if (at < size) out[at] = c;
        ++at;
    };
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                    c == '.' || c == '_' || c == '*';
        if (keep) {
            put(c);
        } else if (c == ' ') {
            put('+');
        } else {
            put('%');
            put(kHex[u >> 4]);
            put(kHex[u & 15]);
        }
    }
    return at;
}

std::string FormEncode(std::string_view text) {
    // The first pass only measures; with size 0 the null pointer is not written to.
    std::string out(FormEncodeInto(text, nullptr, 0), '\0');
    FormEncodeInto(text, out.data(), out.size());
    return out;
}

// Applies to transfers set up after this call. An empty path leaves libcurl's default certificates
// in use.
void SetCaFile(std::string path) {
    std::lock_guard lock(g_ca_mutex);
    g_ca_file = std::move(path);
}

}  // namespace platform::http
