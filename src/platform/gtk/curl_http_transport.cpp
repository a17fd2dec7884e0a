/*
 * Carries out HTTP and HTTPS requests over libcurl behind the platform's HttpAttempt interface,
 * turning curl's callback-driven transfer into blocking calls. An attempt runs in order: Connect
 * sets the options, OpenRequest builds the address, AddHeader collects lines, Send starts the
 * transfer, and ReadBody takes the body. Send and ReadBody move the transfer themselves through
 * Drive, so curl's callbacks run on the calling thread and share the flags and the pending buffer
 * with it without a lock. The abort flag alone is atomic, and once set it ends the attempt for
 * good.
 */
#include "platform/gtk/curl_http_transport.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/gtk/curl_library.h"
#include "platform/gtk/gio_proxy.h"
#include "platform/gtk/gtk_text.h"
#include "platform/url_split.h"

namespace gtkbackend {
namespace {

// WinINet's default time-outs: a connection that is not made, or a transfer that moves no
// byte, for this long fails instead of holding its worker.
constexpr long kStallSeconds = 60;
// A longer chain of redirects ends the transfer with an error, so servers that point at each other
// cannot loop forever.
constexpr long kMaxRedirects = 30;
constexpr long kReceiveBufferBytes = 256 * 1024;
// Body bytes taken from curl ahead of the reads; beyond this the transfer pauses.
constexpr std::size_t kPendingLimit = 1024 * 1024;
// How often a waiting call wakes to ask the attempt's give-up check.
constexpr int kPollMs = 250;

// Only text is folded to lower case, so prefix must be given in lower case: "Location: /a" matches
// "location:". The folding is ASCII only and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Blanks, control characters and non-ASCII bytes are percent-encoded, as WinINet does when
// it opens a request; everything else (a query's "&", "=", "%") goes as given.
std::string EncodeRequestPath(const std::string& utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        // A space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9". The percent
        // sign is left alone, so a path that is already escaped is not escaped twice.
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    // The path is appended directly to the host or port, so it needs its slash: an empty path
    // becomes "/", and "?a=1" becomes "/?a=1".
    if (out.empty() || out.front() != '/')
        out.insert(out.begin(), '/');
    return out;
}

// The header's name in lower case, for ADD | REPLACE.
std::string HeaderName(const std::string& line) {
    // Without a colon, find gives npos and the whole line counts as the name.
    std::string name = line.substr(0, line.find(':'));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

class CurlHttpAttempt final : public platform::HttpAttempt {
  public:
    explicit CurlHttpAttempt(const std::string& caFile)
        : m_curl(Curl()),
          m_easy(m_curl != nullptr ? m_curl->easy_init() : nullptr),
          m_multi(m_curl != nullptr ? m_curl->multi_init() : nullptr),
          m_caFile(caFile) {}

    // The easy handle leaves the multi handle before either is cleaned up, as curl requires. The
    // header list goes last because curl keeps a pointer to it instead of a copy; freeing a null
    // list does nothing.
    ~CurlHttpAttempt() override {
        if (m_curl == nullptr)
            return;
        if (m_added)
            m_curl->multi_remove_handle(m_multi, m_easy);
        if (m_easy != nullptr)
            m_curl->easy_cleanup(m_easy);
        if (m_multi != nullptr)
            m_curl->multi_cleanup(m_multi);
        m_curl->slist_free_all(m_headerList);
    }

    // The attempt owns its curl handles, and curl holds its address as callback data, so it may
    // not be copied.
    CurlHttpAttempt(const CurlHttpAttempt&) = delete;
    CurlHttpAttempt& operator=(const CurlHttpAttempt&) = delete;

    bool Connect(const platform::UrlParts& url, const std::wstring& agent) override {
        if (!Usable())
            return false;
        m_url = url;
        // No connection is made here; the chain stops at the first option curl refuses. curl
        // copies string options, so the temporary UTF-8 strings may die at once. NOSIGNAL keeps
        // curl from using signals in a threaded process. SUPPRESS_CONNECT_HEADERS keeps a proxy's
        // CONNECT reply away from OnHeader, which would take its blank line for the end of the
        // response headers. NOPROGRESS must be 0, or OnProgress is not called.
        bool ok =
            Set(CURLOPT_USERAGENT, ToUtf8(agent).c_str()) && Set(CURLOPT_NOSIGNAL, 1L) &&
            Set(CURLOPT_PROTOCOLS_STR, "http,https") &&
            Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && Set(CURLOPT_FOLLOWLOCATION, 1L) &&
            Set(CURLOPT_MAXREDIRS, kMaxRedirects) && Set(CURLOPT_CONNECTTIMEOUT, kStallSeconds) &&
            Set(CURLOPT_LOW_SPEED_LIMIT, 1L) && Set(CURLOPT_LOW_SPEED_TIME, kStallSeconds) &&
            Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
            Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes) &&
            Set(CURLOPT_HEADERFUNCTION, &CurlHttpAttempt::OnHeader) &&
            Set(CURLOPT_HEADERDATA, this) && Set(CURLOPT_WRITEFUNCTION, &CurlHttpAttempt::OnBody) &&
            Set(CURLOPT_WRITEDATA, this) &&
            Set(CURLOPT_XFERINFOFUNCTION, &CurlHttpAttempt::OnProgress) &&
            Set(CURLOPT_XFERINFODATA, this) && Set(CURLOPT_NOPROGRESS, 0L);
        if (ok && !url.user.empty())
            ok = Set(CURLOPT_USERNAME, ToUtf8(url.user).c_str()) &&
                 Set(CURLOPT_PASSWORD, ToUtf8(url.password).c_str());
        if (ok && !m_caFile.empty())
            ok = Set(CURLOPT_CAINFO, m_caFile.c_str());
        m_connected = ok;
        return ok;
    }

    bool OpenRequest(const std::wstring& verb, const std::wstring& path) override {
        if (!Usable() || !m_connected)
            return false;
        const std::string host = ToUtf8(m_url.host);
        const bool literalIpv6 = host.find(':') != std::string::npos;
        const bool defaultPort = (m_url.scheme == L"http" && m_url.port == 80) ||
                                 (m_url.scheme == L"https" && m_url.port == 443);
        std::string url = ToUtf8(m_url.scheme);
        url.append("://");
        if (literalIpv6)
            url.append(1, '[').append(host).append(1, ']');
        else
            url.append(host);
        if (!defaultPort)
            url.append(1, ':').append(std::to_string(m_url.port));
        url.append(EncodeRequestPath(ToUtf8(path)));
        m_post = verb == L"POST";
        // The desktop's proxy for this address, as the pages get it.
        bool ok = Set(CURLOPT_URL, url.c_str()) && Set(CURLOPT_PROXY, CurlProxyFor(url).c_str());
        if (ok && m_post)
            ok = Set(CURLOPT_POST, 1L);
        else if (ok && verb == L"GET")
            ok = Set(CURLOPT_HTTPGET, 1L);
        else if (ok)
            ok = Set(CURLOPT_CUSTOMREQUEST, ToUtf8(verb).c_str());
        // curl would announce "Expect: 100-continue" for a large POST; WinINet does not.
        m_headers = {"Expect:"};
        m_opened = ok;
        return ok;
    }

    bool AddHeader(const std::wstring& line) override {
        if (!Usable() || !m_opened)
            return false;
        // Trailing line ends are dropped because curl adds its own. A break left inside the line
        // is refused, since it would begin a second header.
        std::string header = ToUtf8(line);
        while (!header.empty() && (header.back() == '\n' || header.back() == '\r'))
            header.pop_back();
        if (header.find(':') == std::string::npos ||
            header.find_first_of("\r\n") != std::string::npos)
            return false;
        // A later line replaces an earlier one with the same name in either case, including the
        // "Expect:" entry that OpenRequest puts in.
        const std::string name = HeaderName(header);
        m_headers.erase(std::remove_if(m_headers.begin(), m_headers.end(),
                                       [&](const std::string& h) { return HeaderName(h) == name; }),
                        m_headers.end());
        m_headers.push_back(header);
        return true;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        // An attempt sends once: m_added stays set after the first start, so a second Send is
        // refused.
        if (!Usable() || !m_opened || m_added)
            return false;
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise curl
        // would measure the body as a C string and stop at its first zero byte. A null body is
        // sent as 0 bytes whatever length says.
        if (m_post) {
            static const char kEmpty[] = "";
            const char* data = body != nullptr ? reinterpret_cast<const char*>(body) : kEmpty;
            if (!Set(CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(body != nullptr ? length : 0)) ||
                !Set(CURLOPT_COPYPOSTFIELDS, data))
                return false;
        }
        for (const std::string& header : m_headers) {
            // On failure the append returns null and leaves the old list intact, so m_headerList
            // keeps it for the destructor to free.
            curl_slist* next = m_curl->slist_append(m_headerList, header.c_str());
            if (next == nullptr)
                return false;
            m_headerList = next;
        }
        if (!Set(CURLOPT_HTTPHEADER, m_headerList))
            return false;
        if (m_curl->multi_add_handle(m_multi, m_easy) != CURLM_OK)
            return false;
        m_added = true;
        if (!Drive([this] { return m_headersDone; }))
            return false;
        // Drive also returns true when the transfer has ended, so a failure before the headers is
        // caught here. A failure after them still counts as sent, and ReadBody reports it.
        return m_headersDone || m_result == CURLE_OK;
    }

    // curl gives code 0 while no response has arrived, which is answered as a failure.
    bool QueryStatus(std::uint32_t& status) override {
        long code = 0;
        if (!m_added || m_aborted ||
            m_curl->easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code <= 0)
            return false;
        status = static_cast<std::uint32_t>(code);
        return true;
    }

    bool QueryContentLength(std::uint32_t& length) override {
        curl_off_t announced = -1;
        // curl reports -1 for an unannounced length. A length that does not fit 32 bits, such as 5
        // GiB, is also answered as unknown instead of being cut short.
        if (!m_added || m_aborted ||
            m_curl->easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) !=
                CURLE_OK ||
            announced < 0 || announced > static_cast<curl_off_t>(UINT32_MAX))
            return false;
        length = static_cast<std::uint32_t>(announced);
        return true;
    }

    // Fills the whole block unless the body ends first, as InternetReadFile does on a
    // blocking handle; bytes that arrived before a failure come first, the failure with
    // the next read.
    bool ReadBody(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& read) override {
        read = 0;
        if (!m_added || m_aborted)
            return false;
        while (read < size) {
            // Buffered bytes are handed out before the result is looked at. With 300 bytes
            // pending, a failed transfer and a size of 1000, this call returns true with read at
            // 300, and the next returns false.
            if (m_pendingOffset < m_pending.size()) {
                const std::size_t count =
                    std::min<std::size_t>(size - read, m_pending.size() - m_pendingOffset);
                std::memcpy(buffer + read, m_pending.data() + m_pendingOffset, count);
                m_pendingOffset += count;
                read += static_cast<std::uint32_t>(count);
                continue;
            }
            if (m_done)
                return read > 0 || m_result == CURLE_OK;  // 0 bytes: the end of the body
            if (m_paused) {
                // The flag is cleared before the call because easy_pause may deliver the held
                // chunk at once, and OnBody may then pause again; clearing it afterwards would
                // lose that second pause.
                m_paused = false;
                if (m_curl->easy_pause(m_easy, CURLPAUSE_CONT) != CURLE_OK)
                    return false;
                continue;
            }
            if (!Drive([this] { return m_pendingOffset < m_pending.size() || m_paused; }))
                return false;
        }
        return true;
    }

    void Abort() override {
        // May run on another thread while Drive sleeps. The flag is set before the wake-up, so the
        // woken loop finds it.
        m_aborted.store(true);
        if (m_multi != nullptr)
            m_curl->multi_wakeup(m_multi);
    }

    void SetGiveUpCheck(std::function<bool()> giveUp) override { m_giveUp = std::move(giveUp); }

  private:
    // Without the library both handles are null, so checking them covers m_curl too.
    bool Usable() const { return m_easy != nullptr && m_multi != nullptr && !m_aborted; }

    template <typename T>
    bool Set(CURLoption option, T value) {
        // easy_setopt takes variable arguments, so T must be exactly the type curl reads for the
        // option; that is why the numbers are passed as long or curl_off_t and not as int.
        return m_curl->easy_setopt(m_easy, option, value) == CURLE_OK;
    }

    // Runs the transfer until ready() holds or it has ended; false when it was aborted
    // or the multi interface failed.
    template <typename Ready>
    bool Drive(Ready ready) {
        while (true) {
            // A give-up is stored in m_aborted, so the callbacks and later calls see it as well.
            if (!m_aborted && m_giveUp && m_giveUp())
                m_aborted.store(true);
            if (m_aborted)
                return false;
            int running = 0;
            if (m_curl->multi_perform(m_multi, &running) != CURLM_OK)
                return false;
            int left = 0;
            // The multi handle carries this one transfer, so a DONE message needs no check of its
            // handle.
            while (CURLMsg* message = m_curl->multi_info_read(m_multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    m_done = true;
                    m_result = message->data.result;
                }
            }
            // Tested before sleeping, so that data delivered by this multi_perform is not left
            // waiting for the poll. True may also mean the transfer ended, and the caller then
            // looks at m_result.
            if (ready() || m_done)
                return !m_aborted;
            // Sleeps until the socket moves, curl's own timer runs out or Abort wakes it.
            if (m_curl->multi_poll(m_multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
                return false;
        }
    }

    // The end of a header block is the end of the final response's headers unless the
    // block is an interim (1xx) response or a redirection that curl follows.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto* attempt = static_cast<CurlHttpAttempt*>(self);
        const std::string_view line(data, size * count);
        if (attempt->m_aborted)
            return 0;
        if (line == "\r\n" || line == "\n") {
            long code = 0;
            attempt->m_curl->easy_getinfo(attempt->m_easy, CURLINFO_RESPONSE_CODE, &code);
            // A 100 block is skipped, as is a 301 with a Location line; a 304 without one is
            // final.
            const bool interim = code < 200;
            const bool followed = code >= 300 && code < 400 && attempt->m_blockHasLocation;
            if (!interim && !followed)
                attempt->m_headersDone = true;
            attempt->m_blockHasLocation = false;
        } else if (StartsWithNoCase(line, "location:")) {
            attempt->m_blockHasLocation = true;
        }
        return line.size();
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* attempt = static_cast<CurlHttpAttempt*>(self);
        const std::size_t bytes = size * count;
        if (attempt->m_aborted)
            return 0;
        // Returning PAUSE leaves the chunk with curl, which delivers it again after the transfer
        // resumes. The test comes before the append, so the unread bytes can exceed the limit by
        // one chunk.
        if (attempt->m_pending.size() - attempt->m_pendingOffset >= kPendingLimit) {
            attempt->m_paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // Plain byte moves: this runs for every chunk of every download.
        std::vector<std::uint8_t>& pending = attempt->m_pending;
        // Unread bytes move to the front so the buffer does not grow by what was already read.
        // With 10 bytes, an offset of 6 and a chunk of 5, the 4 unread bytes go to 0..3 and the
        // new ones to 4..8.
        const std::size_t kept = pending.size() - attempt->m_pendingOffset;
        if (attempt->m_pendingOffset > 0) {
            if (kept > 0)
                std::memmove(pending.data(), pending.data() + attempt->m_pendingOffset, kept);
            attempt->m_pendingOffset = 0;
        }
        pending.resize(kept + bytes);
        std::memcpy(pending.data() + kept, data, bytes);
        attempt->m_headersDone = true;
        return bytes;
    }

    // A nonzero answer makes curl end the transfer; it is asked even while no data moves.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlHttpAttempt*>(self)->m_aborted ? 1 : 0;
    }

    const CurlLibrary* m_curl;  // null: libcurl cannot be opened, and nothing is usable
    CURL* m_easy;
    CURLM* m_multi;
    const std::string m_caFile;
    curl_slist* m_headerList = nullptr;
    std::atomic<bool> m_aborted{false};
    std::function<bool()> m_giveUp;  // asked on the attempt's own thread only
    platform::UrlParts m_url;
    std::vector<std::string> m_headers;
    bool m_post = false;
    bool m_connected = false;
    bool m_opened = false;
    bool m_added = false;
    bool m_headersDone = false;
    bool m_blockHasLocation = false;
    bool m_done = false;
    bool m_paused = false;
    CURLcode m_result = CURLE_OK;
    std::vector<std::uint8_t> m_pending;
    // The unread bytes run from here to the end of m_pending; equal to its size means nothing is
    // waiting.
    std::size_t m_pendingOffset = 0;
};

}  // namespace

CurlHttpTransport::CurlHttpTransport(std::string caFile) : m_caFile(std::move(caFile)) {}

bool CurlHttpTransport::SplitUrl(const std::wstring& url, platform::UrlParts& parts) {
    return platform::SplitHttpUrl(url, parts);
}

// Each attempt gets its own handles and its own copy of the CA path, so it does not depend on the
// transport's lifetime.
std::unique_ptr<platform::HttpAttempt> CurlHttpTransport::NewAttempt() {
    return std::make_unique<CurlHttpAttempt>(m_caFile);
}

}  // namespace gtkbackend
