// Verifies a server's certificate chain against the authorities of one PEM
// file and those of the system's certificate directory, as OpenSSL itself
// reads SSL_CERT_FILE and SSL_CERT_DIR. The file is read once per process.
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "platform/qt/extra_authorities_export.h"

namespace {

struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};

std::mutex storeMutex;
std::string storeFile;                              // guarded by storeMutex
std::unique_ptr<X509_STORE, StoreFree> store;       // guarded by storeMutex

X509_STORE* storeFor(const char* file) {
    if (store && storeFile == file) return store.get();
    std::unique_ptr<X509_STORE, StoreFree> made(X509_STORE_new());
    if (!made || X509_STORE_load_file(made.get(), file) != 1) return nullptr;
    // The system's directory is looked up as a chain needs it, never read whole.
    const char* dir = std::getenv(X509_get_default_cert_dir_env());
    X509_LOOKUP* lookup = X509_STORE_add_lookup(made.get(), X509_LOOKUP_hash_dir());
    if (lookup) X509_LOOKUP_add_dir(lookup, dir ? dir : X509_get_default_cert_dir(), X509_FILETYPE_PEM);
    store = std::move(made);
    storeFile = file;
    return store.get();
}

struct Chain {
    X509* leaf = nullptr;
    STACK_OF(X509)* rest = sk_X509_new_null();
    ~Chain() {
        X509_free(leaf);
        sk_X509_pop_free(rest, X509_free);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int prv_verify_chain_v1(
    const char* trustFile, const unsigned char* const* certificates, const long* sizes, int count,
    int* errorDepth) {
    *errorDepth = -1;
    if (count <= 0 || trustFile == nullptr) return prv::kTrustFileUnusable;
    Chain chain;
    for (int i = 0; i < count; ++i) {
        const unsigned char* der = certificates[i];
        X509* cert = d2i_X509(nullptr, &der, sizes[i]);
        if (!cert) return prv::kTrustFileUnusable;
        if (i == 0) {
            chain.leaf = cert;
        } else {
            sk_X509_push(chain.rest, cert);
        }
    }
    std::lock_guard lock(storeMutex);
    X509_STORE* trusted = storeFor(trustFile);
    if (!trusted) return prv::kTrustFileUnusable;
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    if (!ctx || X509_STORE_CTX_init(ctx, trusted, chain.leaf, chain.rest) != 1) {
        X509_STORE_CTX_free(ctx);
        return prv::kTrustFileUnusable;
    }
    X509_STORE_CTX_set_default(ctx, "ssl_server");
    // As the TLS library's default security level refuses weak keys and
    // digests (SHA-1) in a chain.
    X509_VERIFY_PARAM_set_auth_level(X509_STORE_CTX_get0_param(ctx), prv::kTrustAuthLevel);
    const int verified = X509_verify_cert(ctx);
    const int result = verified == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx);
    *errorDepth = X509_STORE_CTX_get_error_depth(ctx);
    X509_STORE_CTX_free(ctx);
    return result;
}
