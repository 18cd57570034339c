/*
 * Hands the object's temporary directory to a script and parses the JSON the script returns; each
 * named entry in it fills one CertificateFiles member. A script that fails makes the constructor
 * throw, so a finished object has its members filled.
 */
#include "tests/support/servers/test_certificates.h"

#include "tests/support/servers/json_value.h"
#include "tests/support/servers/script_process.h"

namespace prv::test {
namespace {

CertificateFiles files(const JsonValue& entry) {
    return {entry["cert"].string(), entry["key"].string()};
}

}  // namespace

TestCertificates::TestCertificates() {
    const JsonValue made = JsonValue::parse(
        runScriptOrThrow(serverScript("test_certificates.py"), {dir_.path().string()}));
    // Copied into the object, since the parsed JSON ends with the constructor.
    authority_ = made["ca"]["cert"].string();
    valid = files(made["valid"]);
    expired = files(made["expired"]);
    wrongHost = files(made["wrong_host"]);
    selfSigned = files(made["self_signed"]);
    commonNameOnly = files(made["cn_only"]);
    addressAsName = files(made["address_as_name"]);
    wildcard = files(made["wildcard"]);
    partialWildcard = files(made["partial_wildcard"]);
    sha1Signed = files(made["sha1_signed"]);
}

}  // namespace prv::test
