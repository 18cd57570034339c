#pragma once
// A certificate authority and server certificates made by openssl in a fresh
// temporary directory: one valid for 127.0.0.1 and localhost, an expired
// one, one for another host name, a self-signed one, and those that name
// their server as RFC 6125 does not take (see test_certificates.py).
#include <string>

#include "tests/support/temp_dir.h"

namespace prv::test {

struct CertificateFiles {
    std::string certificate;  // PEM
    std::string key;
};

class TestCertificates {
public:
    // Throws with openssl's messages when it fails.
    TestCertificates();

    const std::string& authority() const { return authority_; }  // the file to trust
    CertificateFiles valid, expired, wrongHost, selfSigned;
    CertificateFiles commonNameOnly, addressAsName, wildcard, partialWildcard, sha1Signed;

private:
    TempDir dir_{"prv-certs"};
    std::string authority_;
};

}  // namespace prv::test
