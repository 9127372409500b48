#include "data/web_requests.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/launcher.h"
#include "base/log.h"
#include "data/strdef_table.h"
#include "platform/http/http_client.h"
#include "platform/text/code_page.h"
#include "platform/window/message_box.h"

WebAccountAnswer g_WebAccountAnswer;
WebLoginData* g_pWebLoginData = nullptr;

namespace {

constexpr size_t kMaxFormLength = 2047;
constexpr size_t kMaxNoticeBytes = 255;
constexpr int kMaintenanceReplySize = 1024;
constexpr int kAccountReplySize = 2048;
constexpr int kEdition7AccountPort = 8091;

const char kFormContentType[] = "application/x-www-form-urlencoded";

enum class PostKind { TlsFixedHeaders, PlainFixedHeaders, PlainForm };

int Post(PostKind kind, const char* host, const char* path, const char* form, char* reply, int reply_size,
         int port) {
    if (reply == nullptr || reply_size < 1) return 0;
    reply[0] = '\0';
    if (host == nullptr || path == nullptr) return 0;
    std::string_view body = form != nullptr ? std::string_view(form) : std::string_view();
    // A cut form would send a wrong value; a long one is not sent at all.
    if (body.size() > kMaxFormLength) return 0;

    platform::http::Request request;
    request.tls = kind == PostKind::TlsFixedHeaders;
    request.host = host;
    request.port = port;
    request.path = path;
    request.body = std::string(body);
    request.max_reply = static_cast<size_t>(reply_size - 1);
    if (kind == PostKind::PlainForm) {
        request.version = platform::http::Version::Http11;
        request.headers = {std::string("Content-Type: ") + kFormContentType};
    } else {
        request.version = platform::http::Version::Http10;
        request.headers = {"Accept: text/*", "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0;* Windows NT)",
                           std::string("Content-type: ") + kFormContentType,
                           "Content-length: " + std::to_string(body.size())};
    }
    platform::http::Reply answer = platform::http::Perform(request);
    std::memcpy(reply, answer.body.data(), answer.body.size());
    reply[answer.body.size()] = '\0';
    return answer.sent ? 1 : 0;
}

// Cuts a text in the active code page to at most `limit` bytes without splitting a character.
std::string CutText(const std::string& text, size_t limit) {
    int code_page = platform::text::ActiveCodePage();
    size_t n = 0;
    while (n < text.size()) {
        size_t width = platform::text::IsLeadByte(code_page, static_cast<uint8_t>(text[n])) ? 2 : 1;
        if (n + width > limit) break;
        n += width;
    }
    return text.substr(0, n < text.size() ? n : text.size());
}

// The hand-off account may fill its field without a terminator.
std::string AccountForm(const char (&account_id)[kLauncherAccountIdSize]) {
    return "id=" +
           platform::http::FormEncode(std::string_view(account_id, strnlen(account_id, sizeof(account_id)))) +
           "&pw=" + platform::http::FormEncode(LauncherPassword);
}

// sscanf-shaped reading: "%s" and "%d" conversions that stop at the first mismatch, without
// overflowing a field or a number.
class ReplyScanner {
public:
    explicit ReplyScanner(std::string_view text) : text_(text) {}

    bool Word(std::string_view& word) {
        SkipBlanks();
        size_t start = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
        word = text_.substr(start, at_ - start);
        return !word.empty();
    }

    bool Number(int32_t& value) {
        SkipBlanks();
        size_t n = at_;
        bool negative = false;
        if (n < text_.size() && (text_[n] == '+' || text_[n] == '-')) negative = text_[n++] == '-';
        if (n >= text_.size() || text_[n] < '0' || text_[n] > '9') return false;
        long long v = 0;
        for (; n < text_.size() && text_[n] >= '0' && text_[n] <= '9'; ++n) {
            if (v <= 2147483648LL) v = v * 10 + (text_[n] - '0');
        }
        if (negative) v = -v;
        if (v > 2147483647LL) v = 2147483647LL;
        if (v < -2147483648LL) v = -2147483648LL;
        value = static_cast<int32_t>(v);
        at_ = n;
        return true;
    }

private:
    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

int HttpsPostRead(const char* host, const char* path, const char* form, char* reply, int reply_size,
                  int port) {
    return Post(PostKind::TlsFixedHeaders, host, path, form, reply, reply_size, port);
}

int HttpsPost(const char* host, const char* path, const char* form, char* reply, int reply_size, int port) {
    return HttpsPostRead(host, path, form, reply, reply_size, port);
}

int HttpPostForm(const char* host, const char* path, const char* form, char* reply, int reply_size,
                 int port) {
    return Post(PostKind::PlainForm, host, path, form, reply, reply_size, port);
}

int HttpPostRead(const char* host, const char* path, const char* form, char* reply, int reply_size,
                 int port) {
    return Post(PostKind::PlainFixedHeaders, host, path, form, reply, reply_size, port);
}

const char* MaintenanceHost(int edition) {
    const std::string* host = DeploySettings().Get("web.maintenance_host." + std::to_string(edition));
    return host != nullptr && !host->empty() ? host->c_str() : nullptr;
}

int CheckMaintenance(const char* path, const char* host, int port) {
    std::string host_text;
    if (host != nullptr) {
        host_text = host;
    } else {
        host_text = StrDef(28);
        if (host_text.starts_with("http://")) host_text.erase(0, 7);
    }
    if (!host_text.empty() && host_text.back() == '/') host_text.pop_back();
    std::string path_text = path != nullptr ? path : "";

    char reply[kMaintenanceReplySize] = {};
    if (g_nEdition == 6 || g_nEdition == 7 || g_nEdition == 8) {
        HttpPostForm(host_text.c_str(), path_text.c_str(), "", reply, sizeof(reply), port);
    } else {
        HttpsPost(host_text.c_str(), path_text.c_str(), "", reply, sizeof(reply), port);
    }
    std::string_view answer(reply);
    if (answer.starts_with("False") || g_nEdition == 6) return 1;
    if (answer.starts_with("True")) {
        // The notice follows "True" and one separator; the box shows text in the active code page.
        std::string notice(answer.size() > 5 ? answer.substr(5) : std::string_view());
        notice = CutText(platform::text::FromUtf8(notice), kMaxNoticeBytes);
        platform::MessageBoxA(nullptr, notice, "Alert", MB_OK);
        return 0;
    }
    platform::MessageBoxA(nullptr, StrDef(1439), "Alert", MB_OK);
    return 0;
}

void ClearWebAccountAnswer() {
    std::memset(&g_WebAccountAnswer, 0, sizeof(g_WebAccountAnswer));
}

int ParseWebAccountReply(const char* reply, WebAccountAnswer& answer) {
    if (reply == nullptr || std::strncmp(reply, "CNT", 3) != 0) return 0;
    std::string_view text(reply);
    size_t br = text.find("<br>");
    ReplyScanner head(br == std::string_view::npos ? text : text.substr(0, br));
    std::string_view word;
    if (!head.Word(word)) return 1;
    size_t length = word.size() < sizeof(answer.szWord) - 1 ? word.size() : sizeof(answer.szWord) - 1;
    std::memcpy(answer.szWord, word.data(), length);
    answer.szWord[length] = '\0';
    for (int k = 0; k < 7; ++k) {
        if (!head.Number(answer.nValue[k])) break;
    }
    if (br != std::string_view::npos) {
        ReplyScanner tail(text.substr(br + 4));
        for (int k = 7; k < 14; ++k) {
            if (!tail.Number(answer.nValue[k])) break;
        }
    }
    return 1;
}

int WebQueryAccount(int server_index) {
    if (LauncherPassword[0] == '\0' || g_pWebLoginData == nullptr) return 0;
    const char* host = g_pWebLoginData->ServerWebHost(server_index);
    if (host == nullptr) return 0;
    std::string form;
    if (g_nEdition == 10) {
        const char* prefix = g_pWebLoginData->DomainPrefix();
        const char* typed = g_pWebLoginData->TypedAccountId();
        form = "id=" + platform::http::FormEncode(prefix ? prefix : "") + "." +
               platform::http::FormEncode(typed ? typed : "") +
               "&pw=" + platform::http::FormEncode(LauncherPassword);
    } else {
        form = AccountForm(LauncherAccountId);
    }
    char reply[kAccountReplySize] = {};
    if (g_nEdition == 7) {
        HttpPostForm(host, StrDef(909), form.c_str(), reply, sizeof(reply), kEdition7AccountPort);
    } else {
        HttpsPostRead(host, StrDef(909), form.c_str(), reply, sizeof(reply), g_pWebLoginData->WebPort());
    }
    return ParseWebAccountReply(reply, g_WebAccountAnswer);
}

void WebNotifyAccount() {
    if (LauncherPassword[0] == '\0' || g_pWebLoginData == nullptr) return;
    const char* host = g_pWebLoginData->ServerWebHost(g_pWebLoginData->CurrentServerIndex());
    if (host == nullptr) return;
    std::string form = AccountForm(LauncherAccountId);
    char reply[kAccountReplySize] = {};
    HttpsPostRead(host, StrDef(30), form.c_str(), reply, sizeof(reply), g_pWebLoginData->WebPort());
}
