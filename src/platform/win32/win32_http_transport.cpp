#include "platform/win32/win32_http_transport.h"

#include <windows.h>

#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace win32backend {
namespace {

constexpr DWORD kHostUnits = 2048;
constexpr DWORD kPathUnits = 2048;
constexpr DWORD kUserUnits = 512;
constexpr DWORD kSchemeUnits = 32;

// What an attempt shares with WinINet's status callback, which may still run after the
// attempt has gone (a call that an abort left behind completes later): the events, the last
// completion, and the buffers WinINet reads and writes until its call completes. Freed by
// whoever lets go last: the attempt, or the HANDLE_CLOSING callback of each handle that
// carries it.
class AsyncContext {
  public:
    AsyncContext()
        : completed(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          aborted(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~AsyncContext() {
        if (completed != nullptr)
            CloseHandle(completed);
        if (aborted != nullptr)
            CloseHandle(aborted);
    }
    AsyncContext(const AsyncContext&) = delete;
    AsyncContext& operator=(const AsyncContext&) = delete;

    void AddRef() { ++m_refs; }
    void Release() {
        if (--m_refs == 0)
            delete this;
    }

    HANDLE completed;  // auto-reset: the pending call has completed
    HANDLE aborted;    // manual-reset: Abort was called
    DWORD_PTR result = 0;
    DWORD error = 0;
    std::vector<std::uint8_t> body;
    std::vector<std::uint8_t> block;
    DWORD blockRead = 0;

  private:
    std::atomic<int> m_refs{1};
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD) {
    auto* async = reinterpret_cast<AsyncContext*>(context);
    if (async == nullptr)
        return;
    if (status == INTERNET_STATUS_REQUEST_COMPLETE && info != nullptr) {
        const auto* completion = static_cast<const INTERNET_ASYNC_RESULT*>(info);
        async->result = completion->dwResult;
        async->error = completion->dwError;
        SetEvent(async->completed);
    } else if (status == INTERNET_STATUS_HANDLE_CLOSING) {
        async->Release();  // the last callback of that handle
    }
}

// WinINet in asynchronous mode, waited on by the worker: a call that has to wait for the
// network returns at once when the attempt is aborted, also where closing its handle does
// not interrupt the call (wine's WinINet finishes a blocked call first).
class WinInetAttempt final : public platform::HttpAttempt {
  public:
    WinInetAttempt() : m_async(new AsyncContext) {}
    ~WinInetAttempt() override {
        CloseAll();
        m_async->Release();
    }
    WinInetAttempt(const WinInetAttempt&) = delete;
    WinInetAttempt& operator=(const WinInetAttempt&) = delete;

    bool Connect(const platform::UrlParts& url, const std::wstring& agent) override {
        if (m_async->completed == nullptr || m_async->aborted == nullptr)
            return false;
        HINTERNET session = InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                          nullptr, INTERNET_FLAG_ASYNC);
        if (!Keep(m_session, session, false))
            return false;
        if (InternetSetStatusCallbackW(session, &OnStatus) == INTERNET_INVALID_STATUS_CALLBACK)
            return false;
        m_secure = url.scheme == L"https";
        m_async->AddRef();  // for the connection handle, until its HANDLE_CLOSING
        HINTERNET connection = InternetConnectW(
            session, url.host.c_str(), url.port, url.user.empty() ? nullptr : url.user.c_str(),
            url.user.empty() ? nullptr : url.password.c_str(), INTERNET_SERVICE_HTTP, 0,
            reinterpret_cast<DWORD_PTR>(m_async));
        return Keep(m_connection, connection, true);
    }

    bool OpenRequest(const std::wstring& verb, const std::wstring& path) override {
        HINTERNET connection = Handle(m_connection);
        if (connection == nullptr)
            return false;
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
        if (m_secure)
            flags |= INTERNET_FLAG_SECURE;
        m_async->AddRef();  // for the request handle
        HINTERNET request =
            HttpOpenRequestW(connection, verb.c_str(), path.c_str(), nullptr, nullptr, nullptr,
                             flags, reinterpret_cast<DWORD_PTR>(m_async));
        return Keep(m_request, request, true);
    }

    bool AddHeader(const std::wstring& line) override {
        HINTERNET request = Handle(m_request);
        return request != nullptr &&
               HttpAddRequestHeadersW(request, line.c_str(), static_cast<DWORD>(line.size()),
                                      HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) != FALSE;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        HINTERNET request = Handle(m_request);
        if (request == nullptr)
            return false;
        // WinINet reads the body until the send completes, so the context holds it.
        m_async->body.assign(body, body != nullptr ? body + length : body);
        ResetEvent(m_async->completed);
        const BOOL sent = HttpSendRequestW(request, nullptr, 0,
                                           m_async->body.empty() ? nullptr : m_async->body.data(),
                                           static_cast<DWORD>(m_async->body.size()));
        return Finish(sent);
    }

    bool QueryStatus(std::uint32_t& status) override {
        return QueryNumber(HTTP_QUERY_STATUS_CODE, status);
    }

    bool QueryContentLength(std::uint32_t& length) override {
        return QueryNumber(HTTP_QUERY_CONTENT_LENGTH, length);
    }

    bool ReadBody(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& read) override {
        read = 0;
        HINTERNET request = Handle(m_request);
        if (request == nullptr)
            return false;
        // WinINet writes the block and its count until the read completes.
        m_async->block.resize(size);
        m_async->blockRead = 0;
        ResetEvent(m_async->completed);
        const BOOL ok = InternetReadFile(request, m_async->block.data(), size, &m_async->blockRead);
        if (!Finish(ok))
            return false;
        read = std::min<DWORD>(m_async->blockRead, size);
        std::memcpy(buffer, m_async->block.data(), read);
        return true;
    }

    void Abort() override {
        m_aborted.store(true);
        SetEvent(m_async->aborted);
        CloseAll();
    }

    void SetGiveUpCheck(std::function<bool()> giveUp) override { m_giveUp = std::move(giveUp); }

  private:
    // The handle, or null once the attempt was aborted: no call starts on a closed handle.
    HINTERNET Handle(HINTERNET& slot) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_aborted ? nullptr : slot;
    }

    // Stores a new handle unless an abort came first (then it is closed at once). A handle
    // that carries the context gives its reference back when it could not be made.
    bool Keep(HINTERNET& slot, HINTERNET handle, bool carriesContext) {
        if (handle == nullptr) {
            if (carriesContext)
                m_async->Release();
            return false;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_aborted) {
            InternetCloseHandle(handle);
            return false;
        }
        slot = handle;
        return true;
    }

    // The end of a call: done at once, or pending until WinINet completes it or the attempt
    // is aborted. A failure leaves its error code as the last error.
    bool Finish(BOOL ok) {
        if (ok != FALSE)
            return !m_aborted;
        if (GetLastError() != ERROR_IO_PENDING)
            return false;
        HANDLE events[2] = {m_async->completed, m_async->aborted};
        // The give-up check is asked at least once a second while the call waits.
        DWORD waited = WAIT_TIMEOUT;
        while ((waited = WaitForMultipleObjects(2, events, FALSE, 1000)) == WAIT_TIMEOUT) {
            if (m_giveUp && m_giveUp()) {
                Abort();
                break;
            }
        }
        if (waited != WAIT_OBJECT_0 || m_aborted) {
            SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
            return false;
        }
        if (m_async->result == 0) {
            SetLastError(m_async->error);
            return false;
        }
        return true;
    }

    bool QueryNumber(DWORD what, std::uint32_t& value) {
        HINTERNET request = Handle(m_request);
        DWORD number = 0;
        DWORD size = sizeof(number);
        if (request == nullptr || HttpQueryInfoW(request, what | HTTP_QUERY_FLAG_NUMBER, &number,
                                                 &size, nullptr) == FALSE)
            return false;
        value = number;
        return true;
    }

    // Request, connection, session, each once.
    void CloseAll() {
        std::lock_guard<std::mutex> lock(m_lock);
        for (HINTERNET* slot : {&m_request, &m_connection, &m_session}) {
            if (*slot != nullptr) {
                InternetCloseHandle(*slot);
                *slot = nullptr;
            }
        }
    }

    AsyncContext* m_async;
    std::mutex m_lock;  // guards the three handles
    std::atomic<bool> m_aborted{false};
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
    bool m_secure = false;
    std::function<bool()> m_giveUp;  // asked on the attempt's own thread only
};

}  // namespace

bool WinInetHttpTransport::SplitUrl(const std::wstring& url, platform::UrlParts& parts) {
    wchar_t scheme[kSchemeUnits] = {};
    wchar_t host[kHostUnits] = {};
    wchar_t user[kUserUnits] = {};
    wchar_t password[kUserUnits] = {};
    wchar_t path[kPathUnits] = {};
    URL_COMPONENTSW components{};
    components.dwStructSize = sizeof(components);
    components.lpszScheme = scheme;
    components.dwSchemeLength = kSchemeUnits;
    components.lpszHostName = host;
    components.dwHostNameLength = kHostUnits;
    components.lpszUserName = user;
    components.dwUserNameLength = kUserUnits;
    components.lpszPassword = password;
    components.dwPasswordLength = kUserUnits;
    components.lpszUrlPath = path;
    components.dwUrlPathLength = kPathUnits;
    // No extra-information buffer: the query stays in the path.
    if (InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &components) == FALSE)
        return false;
    if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    if (host[0] == L'\0')
        return false;
    parts.scheme = components.nScheme == INTERNET_SCHEME_HTTPS ? L"https" : L"http";
    parts.host = host;
    parts.port = components.nPort;
    parts.user = user;
    parts.password = password;
    parts.path = path;
    return true;
}

std::unique_ptr<platform::HttpAttempt> WinInetHttpTransport::NewAttempt() {
    return std::make_unique<WinInetAttempt>();
}

}  // namespace win32backend
