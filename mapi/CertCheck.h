// Checks a server's certificate chain the way the system checks its own TLS
// peers: the chain is built with the system's certificate-chain functions up
// to one of its trusted roots (the other certificates the server sent help to
// build it), must allow server authentication, and the first certificate must
// name `host`.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// 0 when the chain is trusted for `host`, otherwise the system's error code
// (CERT_E_UNTRUSTEDROOT, CERT_E_CN_NO_MATCH, CERT_E_EXPIRED...).
DWORD VerifyServerChain(const std::vector<std::string>& derCertificates, const std::string& host);
// A short English text for such a code.
std::string DescribeCertError(DWORD code);
