/*
 * Verifies a server certificate chain with the system's chain engine, whose functions are bound
 * one by one from crypt32 at run time. VerifyServerChain turns the first DER blob into a
 * certificate context and puts the rest in a temporary memory store. CheckChain builds the chain
 * from them for server authentication, runs the SSL policy for the host, then checks the chain's
 * own error bits. Each context, store and chain made on the way is freed before the result
 * returns, and DescribeCertError turns the code into a line of text.
 */
#include "mapi/CertCheck.h"

#include <wincrypt.h>

#include <cstdio>

#include "Include/win/SystemImport.h"

namespace {

// Both encoding types combined, passed to every decode and add call.
const DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// The certificate calls, bound at run time: the chain engine arrived with
// Windows 2000 (Windows 98 has no such calls, and no chain is then trusted).
struct Crypt32 {
    template <typename Fn>
    static Fn Get(const char* name) {
        return win::SystemFunction<Fn>("crypt32.dll", name);
    }
    decltype(&::CertGetCertificateChain) getChain =
        Get<decltype(&::CertGetCertificateChain)>("CertGetCertificateChain");
    decltype(&::CertVerifyCertificateChainPolicy) verifyPolicy =
        Get<decltype(&::CertVerifyCertificateChainPolicy)>("CertVerifyCertificateChainPolicy");
    decltype(&::CertFreeCertificateChain) freeChain =
        Get<decltype(&::CertFreeCertificateChain)>("CertFreeCertificateChain");
    decltype(&::CertCreateCertificateContext) createContext =
        Get<decltype(&::CertCreateCertificateContext)>("CertCreateCertificateContext");
    decltype(&::CertOpenStore) openStore = Get<decltype(&::CertOpenStore)>("CertOpenStore");
    decltype(&::CertAddEncodedCertificateToStore) addEncoded =
        Get<decltype(&::CertAddEncodedCertificateToStore)>("CertAddEncodedCertificateToStore");
    decltype(&::CertCloseStore) closeStore = Get<decltype(&::CertCloseStore)>("CertCloseStore");
    decltype(&::CertFreeCertificateContext) freeContext =
        Get<decltype(&::CertFreeCertificateContext)>("CertFreeCertificateContext");

    // All eight calls must be bound; a partial set makes VerifyServerChain return TRUST_E_FAIL
    // before any certificate is touched.
    bool Complete() const {
        return getChain && verifyPolicy && freeChain && createContext && openStore && addEncoded && closeStore &&
               freeContext;
    }
};

DWORD CheckChain(const Crypt32& crypt, PCCERT_CONTEXT leaf, HCERTSTORE extra, const std::string& host) {
    LPSTR usages[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH)};
    CERT_CHAIN_PARA para = {};
    para.cbSize = sizeof(para);
    // With AND and a single identifier, the chain must be valid for server authentication.
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // A null engine and a null time mean the default engine and its roots, checked at the current
    // time; the extra store supplies the other certificates the server sent.
    if (!crypt.getChain(nullptr, leaf, nullptr, extra, &para, 0, nullptr, &chain) || !chain) {
        DWORD e = ::GetLastError();
        // A failure with no error code set still returns a nonzero code, so 0 is returned only for
        // a trusted chain.
        return e ? e : static_cast<DWORD>(TRUST_E_FAIL);
    }
    // Each byte of host becomes one wide character; VerifyServerChain refuses an empty host, so
    // &wideHost[0] points at a real character.
    std::wstring wideHost(host.begin(), host.end());
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl = {};
    ssl.cbSize = sizeof(ssl);
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = &wideHost[0];
    CERT_CHAIN_POLICY_PARA policy = {};
    policy.cbSize = sizeof(policy);
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status = {};
    status.cbSize = sizeof(status);
    DWORD result = static_cast<DWORD>(TRUST_E_FAIL);
    // If the policy call itself fails, TRUST_E_FAIL stays; otherwise status.dwError, which is 0
    // when the SSL policy passes, becomes the result.
    if (crypt.verifyPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status)) result = status.dwError;
    // A chain the policy let pass must still be free of errors itself.
    if (result == 0 && (chain->TrustStatus.dwErrorStatus & ~CERT_TRUST_REVOCATION_STATUS_UNKNOWN &
                        ~CERT_TRUST_IS_OFFLINE_REVOCATION) != 0)
        result = static_cast<DWORD>(CERT_E_CHAINING);
    crypt.freeChain(chain);
    return result;
}

}  // namespace

DWORD VerifyServerChain(const std::vector<std::string>& der, const std::string& host) {
    // Empty input is refused before crypt32 is bound.
    if (der.empty() || host.empty()) return static_cast<DWORD>(TRUST_E_NOSIGNATURE);
    const Crypt32 crypt;
    if (!crypt.Complete()) return static_cast<DWORD>(TRUST_E_FAIL);
    PCCERT_CONTEXT leaf =
        crypt.createContext(kEncoding, reinterpret_cast<const BYTE*>(der[0].data()), static_cast<DWORD>(der[0].size()));
    if (!leaf) return static_cast<DWORD>(CERT_E_MALFORMED);
    // When the memory store cannot be opened, the loop is skipped and the chain is built from the
    // first certificate and the system stores alone.
    HCERTSTORE extra = crypt.openStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG, nullptr);
    // Counting starts at 1 because der[0] is the leaf; a blob that fails to decode is left out,
    // since addEncoded's result is not checked.
    for (size_t i = 1; extra && i < der.size(); ++i)
        crypt.addEncoded(extra, kEncoding, reinterpret_cast<const BYTE*>(der[i].data()),
                         static_cast<DWORD>(der[i].size()), CERT_STORE_ADD_ALWAYS, nullptr);
    DWORD result = CheckChain(crypt, leaf, extra, host);
    if (extra) crypt.closeStore(extra, 0);
    crypt.freeContext(leaf);
    return result;
}

std::string DescribeCertError(DWORD code) {
    switch (code) {
    case 0: return "certificate trusted";
    case static_cast<DWORD>(CERT_E_UNTRUSTEDROOT): return "certificate not trusted (unknown root)";
    case static_cast<DWORD>(CERT_E_CHAINING): return "certificate not trusted (no chain to a trusted root)";
    case static_cast<DWORD>(CERT_E_CN_NO_MATCH): return "certificate does not name the server";
    case static_cast<DWORD>(CERT_E_EXPIRED): return "certificate expired or not yet valid";
    case static_cast<DWORD>(CERT_E_WRONG_USAGE): return "certificate not for server use";
    case static_cast<DWORD>(CERT_E_REVOKED): return "certificate revoked";
    default: break;
    }
    char text[64];
    // Any other code, such as 5, gives "certificate refused (0x00000005)"; 64 bytes hold the
    // longest such text.
    std::snprintf(text, sizeof(text), "certificate refused (0x%08lX)", static_cast<unsigned long>(code));
    return text;
}
