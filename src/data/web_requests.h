// The client's single web requests (maintenance query, account query and notice, the POST helpers
// the login scene and the channel check use). Requests block the calling (main) thread; each has a
// time limit and HTTPS certificates are verified.
#pragma once

#include <cstdint>

// Reply buffers: `reply_size` is the size of `reply` in bytes; at most reply_size - 1 bytes of the
// reply are kept and the text is always terminated (empty after a failure). Form data longer than
// 2047 characters is not sent. Results: 1 when the request went out and an answer came back, else 0.
int HttpsPostRead(const char* host, const char* path, const char* form, char* reply, int reply_size,
                  int port);
int HttpsPost(const char* host, const char* path, const char* form, char* reply, int reply_size, int port);
int HttpPostForm(const char* host, const char* path, const char* form, char* reply, int reply_size, int port);
int HttpPostRead(const char* host, const char* path, const char* form, char* reply, int reply_size, int port);

// 1 when the service is open, 0 when it is under maintenance or could not be asked (after a message
// box). A null host means text 28 of the text table without a leading "http://".
int CheckMaintenance(const char* path, const char* host, int port);

// The maintenance host of an edition: the deployment setting "web.maintenance_host.N"; null when
// the deployment has none (CheckMaintenance then takes text 28).
const char* MaintenanceHost(int edition);

// The answer of the account query, read by the login scene's channel list.
struct WebAccountAnswer {
    char szWord[128];
    int32_t nValue[14];
};
extern WebAccountAnswer g_WebAccountAnswer;
// Cleared when the scene manager is created.
void ClearWebAccountAnswer();

// What the account query and notice read of the login scene's data. The login scene provides it
// through g_pWebLoginData; with none set both requests do nothing.
class WebLoginData {
public:
    virtual ~WebLoginData() = default;
    // The web host of server `index` of the server list; null outside the list.
    virtual const char* ServerWebHost(int index) const = 0;
    virtual int CurrentServerIndex() const = 0;
    virtual int WebPort() const = 0;
    // The prefix of the chosen domain and the account id typed into the login form (edition 10).
    virtual const char* DomainPrefix() const = 0;
    virtual const char* TypedAccountId() const = 0;
};
extern WebLoginData* g_pWebLoginData;

// 1 when the reply starts with "CNT" (the answer is then filled), else 0.
int WebQueryAccount(int server_index);
void WebNotifyAccount();
// The reply reading of WebQueryAccount: fills `answer` from a "CNT" reply; 0 leaves it unchanged.
int ParseWebAccountReply(const char* reply, WebAccountAnswer& answer);
