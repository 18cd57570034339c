#!/usr/bin/python3
"""A test certificate authority and server certificates, made with openssl.

Usage:
  test_certificates.py DIR

Writes into DIR (made if missing) and prints one JSON line naming the files:
  ca          ca.pem             the authority's certificate (trust this)
  valid       valid.pem/.key     signed by the authority for localhost and 127.0.0.1
  expired     expired.pem/.key   the same names, valid only in 2020
  wrong_host  wrong_host.pem/.key signed by the authority for other.example
  self_signed self_signed.pem/.key for localhost and 127.0.0.1, signed by itself
  cn_only     cn_only.pem/.key   signed by the authority, CN=localhost and no subjectAltName
  address_as_name  address_as_name.pem/.key  signed by the authority for DNS:127.0.0.1
  wildcard    wildcard.pem/.key  signed by the authority for *.provider.example
  partial_wildcard  partial_wildcard.pem/.key  signed by the authority for p*.provider.example
  sha1_signed sha1_signed.pem/.key  as valid, but signed with SHA-1
Each entry is {"cert": PATH, "key": PATH} (the authority: {"cert": PATH}).
"""

import json
import os
import subprocess
import sys

CA_CONFIG = """[ca]
default_ca = test_ca

[test_ca]
dir = {dir}
database = {dir}/index.txt
new_certs_dir = {dir}/issued
serial = {dir}/serial
certificate = {dir}/ca.pem
private_key = {dir}/ca.key
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no

[anything]
commonName = supplied

[local]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1

[other]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:other.example

[common_name_only]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth

[address_as_name]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:127.0.0.1

[wildcard]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:*.provider.example

[partial_wildcard]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:p*.provider.example

[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
"""


def openssl(*args):
    result = subprocess.run(["openssl", *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("openssl " + " ".join(args) + ":\n" + result.stderr.decode(errors="replace"))


def new_key(path):
    openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", path)
    os.chmod(path, 0o600)


def signed(d, name, common_name, section, start=None, end=None, digest="sha256"):
    key, csr, cert = (os.path.join(d, name + ext) for ext in (".key", ".csr", ".pem"))
    new_key(key)
    openssl("req", "-new", "-key", key, "-subj", "/CN=" + common_name, "-out", csr)
    dates = ["-startdate", start, "-enddate", end] if start else ["-days", "3650"]
    openssl("ca", "-batch", "-notext", "-config", os.path.join(d, "ca.cnf"), "-extensions", section,
            "-md", digest, *dates, "-in", csr, "-out", cert)
    return {"cert": cert, "key": key}


def make(d):
    os.makedirs(os.path.join(d, "issued"), exist_ok=True)
    with open(os.path.join(d, "ca.cnf"), "w") as f:
        f.write(CA_CONFIG.format(dir=d))
    open(os.path.join(d, "index.txt"), "w").close()
    with open(os.path.join(d, "serial"), "w") as f:
        f.write("1000\n")
    ca_key, ca_cert = os.path.join(d, "ca.key"), os.path.join(d, "ca.pem")
    new_key(ca_key)
    openssl("req", "-x509", "-new", "-key", ca_key, "-subj", "/CN=Test Authority", "-days", "3650",
            "-config", os.path.join(d, "ca.cnf"), "-extensions", "authority", "-out", ca_cert)
    files = {"ca": {"cert": ca_cert}}
    files["valid"] = signed(d, "valid", "localhost", "local")
    files["expired"] = signed(d, "expired", "localhost", "local", "20200101000000Z", "20201231000000Z")
    files["wrong_host"] = signed(d, "wrong_host", "other.example", "other")
    files["cn_only"] = signed(d, "cn_only", "localhost", "common_name_only")
    files["address_as_name"] = signed(d, "address_as_name", "127.0.0.1", "address_as_name")
    files["wildcard"] = signed(d, "wildcard", "provider.example", "wildcard")
    files["partial_wildcard"] = signed(d, "partial_wildcard", "provider.example", "partial_wildcard")
    files["sha1_signed"] = signed(d, "sha1_signed", "localhost", "local", digest="sha1")
    key, cert = os.path.join(d, "self_signed.key"), os.path.join(d, "self_signed.pem")
    new_key(key)
    openssl("req", "-x509", "-new", "-key", key, "-subj", "/CN=localhost", "-days", "3650",
            "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-out", cert)
    files["self_signed"] = {"cert": cert, "key": key}
    return files


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    print(json.dumps(make(os.path.abspath(argv[1]))), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
