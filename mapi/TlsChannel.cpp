/*
 * Wraps a BearSSL client engine. Handshake sets up TLS 1.2 with a custom X.509 engine. Write and
 * Read then pass application data through BearSSL's simple I/O layer over the caller's read and
 * write callbacks, and Close sends the closing alert. The custom engine collects the whole chain,
 * takes the key from the first certificate, and has the system check the chain against the host
 * before BearSSL may use that key. Error and CertificateRefused report what the engine recorded.
 */
#include "mapi/TlsChannel.h"

#include <bearssl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "mapi/CertCheck.h"

namespace {

// The X.509 engine BearSSL calls while the server's certificates arrive.
struct SystemX509 {
    // BearSSL passes a pointer to this field as the context; because it comes first, that pointer
    // is also the struct's address, which Self relies on.
    const br_x509_class* vtable;  // first, as BearSSL expects
    std::string host;
    // The DER bytes of each certificate, with the server's own first.
    std::vector<std::string> chain;
    br_x509_decoder_context decoder;
    const br_x509_pkey* key = nullptr;
    // Result of VerifyServerChain; 0 means accepted.
    DWORD systemError = 0;
    bool checked = false;
};

SystemX509* Self(const br_x509_class** ctx) { return reinterpret_cast<SystemX509*>(ctx); }

// Called at the start of each chain. It clears the previous chain so a new handshake never sees
// old certificates or results; the name argument is ignored in favour of `host`.
void StartChain(const br_x509_class** ctx, const char*) {
    SystemX509* x = Self(ctx);
    x->chain.clear();
    x->key = nullptr;
    x->systemError = 0;
    x->checked = false;
}

// The decoder is set up only for the first certificate. The announced length is only a hint, and
// above 1 MiB nothing is reserved in advance.
void StartCert(const br_x509_class** ctx, uint32_t length) {
    SystemX509* x = Self(ctx);
    if (x->chain.empty()) br_x509_decoder_init(&x->decoder, nullptr, nullptr);
    x->chain.emplace_back();
    if (length < (1u << 20)) x->chain.back().reserve(length);
}

void Append(const br_x509_class** ctx, const unsigned char* data, size_t length) {
    SystemX509* x = Self(ctx);
    if (x->chain.empty()) return;
    // Only the first certificate goes through the decoder, since only its key is needed; every
    // certificate is kept whole for the system check.
    if (x->chain.size() == 1) br_x509_decoder_push(&x->decoder, data, length);
    x->chain.back().append(reinterpret_cast<const char*>(data), length);
}

void EndCert(const br_x509_class**) {}

// Without a decodable key, the chain fails with the decoder's error (or BR_ERR_X509_UNSUPPORTED
// when there is none) before the system is asked. `checked` is set only once the system check
// runs, so CertificateRefused reports a refusal by the system alone.
unsigned EndChain(const br_x509_class** ctx) {
    SystemX509* x = Self(ctx);
    if (x->chain.empty()) return BR_ERR_X509_EMPTY_CHAIN;
    x->key = br_x509_decoder_get_pkey(&x->decoder);
    if (!x->key) {
        int err = br_x509_decoder_last_error(&x->decoder);
        return err ? static_cast<unsigned>(err) : BR_ERR_X509_UNSUPPORTED;
    }
    x->checked = true;
    x->systemError = VerifyServerChain(x->chain, x->host);
    if (x->systemError != 0) return BR_ERR_X509_NOT_TRUSTED;
    return 0;
}

// BearSSL asks for the key after EndChain and gets null unless the system accepted the chain; the
// key is allowed for both key exchange and signing.
const br_x509_pkey* GetPkey(const br_x509_class* const* ctx, unsigned* usages) {
    const SystemX509* x = reinterpret_cast<const SystemX509*>(ctx);
    if (usages) *usages = BR_KEYTYPE_KEYX | BR_KEYTYPE_SIGN;
    return x->checked && x->systemError == 0 ? x->key : nullptr;
}

// Fields in BearSSL's order: the context size, then the six callbacks.
const br_x509_class kSystemX509Class = {sizeof(SystemX509), StartChain, StartCert, Append, EndCert, EndChain, GetPkey};

bool IsDottedAddress(const std::string& host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

struct TlsChannel::State {
    br_ssl_client_context client;
    br_x509_minimal_context minimal;
    SystemX509 x509;
    br_sslio_context io;
    // Room for full-size records in both directions at once, as the bidirectional flag in
    // Handshake requires.
    unsigned char buffer[BR_SSL_BUFSIZE_BIDI];
    bool open = false;
};

TlsChannel::TlsChannel() : m_state(new State()) {}

TlsChannel::~TlsChannel() { delete m_state; }

bool TlsChannel::Handshake(const std::string& host, ReadFn read, WriteFn write, void* context) {
    State& s = *m_state;
    // Installs the standard suites with no trust anchors. The minimal X.509 engine is replaced by
    // SystemX509 right after, so trust rests on the system check alone.
    br_ssl_client_init_full(&s.client, &s.minimal, nullptr, 0);
    s.x509.vtable = &kSystemX509Class;
    s.x509.host = host;
    br_ssl_engine_set_x509(&s.client.eng, &s.x509.vtable);
    // Both the lowest and the highest version are TLS 1.2, so no other version is negotiated.
    br_ssl_engine_set_versions(&s.client.eng, BR_TLS12, BR_TLS12);
    br_ssl_engine_set_buffer(&s.client.eng, s.buffer, sizeof(s.buffer), 1);
    // A name for the server name extension; an address is not sent as one.
    if (!br_ssl_client_reset(&s.client, IsDottedAddress(host) ? nullptr : host.c_str(), 0)) return false;
    // The same context goes to both callbacks.
    br_sslio_init(&s.io, &s.client.eng, read, context, write, context);
    // Flushing drives the whole handshake, which succeeded only if the engine can now send
    // application data; a refused chain ends here.
    s.open = br_sslio_flush(&s.io) == 0 && (br_ssl_engine_current_state(&s.client.eng) & BR_SSL_SENDAPP) != 0;
    return s.open;
}

bool TlsChannel::Write(const std::string& data) {
    State& s = *m_state;
    if (!s.open) return false;
    // The flush sends the data now instead of leaving it in the buffer. Any failure marks the
    // channel closed, so later calls fail at once.
    if (br_sslio_write_all(&s.io, data.data(), data.size()) != 0 || br_sslio_flush(&s.io) != 0) {
        s.open = false;
        return false;
    }
    return true;
}

int TlsChannel::Read(char* data, size_t length) {
    State& s = *m_state;
    if (!s.open) return -1;
    int n = br_sslio_read(&s.io, data, length);
    // A failure or the end of data closes the channel for later Write and Read calls.
    if (n <= 0) s.open = false;
    return n;
}

void TlsChannel::Close() {
    State& s = *m_state;
    if (!s.open) return;
    s.open = false;
    // Queues the closing alert; the flush tries to send it, and its result is not checked.
    br_ssl_engine_close(&s.client.eng);
    br_sslio_flush(&s.io);
}

bool TlsChannel::CertificateRefused() const { return m_state->x509.checked && m_state->x509.systemError != 0; }

std::string TlsChannel::Error() const {
    const State& s = *m_state;
    // A refusal by the system is reported in its own words, ahead of the engine's code.
    if (CertificateRefused()) return DescribeCertError(s.x509.systemError);
    int err = br_ssl_engine_last_error(&s.client.eng);
    // BR_ERR_IO means a read or write callback returned -1.
    if (err == BR_ERR_IO) return "TLS connection lost or timed out";
    char text[48];
    std::snprintf(text, sizeof(text), "TLS failure (BearSSL error %d)", err);
    return text;
}
