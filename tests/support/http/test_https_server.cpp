/*
 * Runs a TLS server on the loopback address with a key and certificate generated in memory for
 * each instance. The constructor binds a port, starts the listening thread and returns once the
 * server is running, so Url can be used at once. Every GET path answers with the same body and
 * raises the hit count, which stays at 0 when a client breaks off the handshake over the
 * certificate.
 */
#include "tests/support/http/test_https_server.h"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <httplib.h>

namespace testing_support {

// Named, not file-local: the server's Impl holds one, and a unity build sees that from another
// file.
struct Credentials {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  Credentials() {
    key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    cert = X509_new();
    if (!key || !cert) std::abort();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extension added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so a client cannot refuse it for its dates.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // The right address in the certificate: only the signature is wrong.
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers every field set above; it returns 0 on
    // failure.
    if (!X509_sign(cert, key, EVP_sha256())) std::abort();
  }
  ~Credentials() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

struct SelfSignedHttpsServer::Impl {
  Credentials credentials;
  // Built from credentials, so that member must stay declared before this one.
  httplib::SSLServer server{credentials.cert, credentials.key};
  std::thread thread;
  int port = 0;
  std::atomic<int> hits{0};
};

SelfSignedHttpsServer::SelfSignedHttpsServer(std::string body) : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  if (!impl->server.is_valid()) std::abort();
  // The handler keeps its own copy of body and runs on the server's threads, hence the atomic
  // counter.
  impl->server.Get(".*", [impl, body](const httplib::Request&, httplib::Response& response) {
    ++impl->hits;
    response.set_content(body, "text/plain");
  });
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) std::abort();
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SelfSignedHttpsServer::~SelfSignedHttpsServer() {
  // Stopping makes listen_after_bind return; without that the join would wait forever, and
  // destroying an unjoined thread ends the process.
  impl_->server.stop();
  impl_->thread.join();
}

std::string SelfSignedHttpsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(impl_->port) + path;
}

int SelfSignedHttpsServer::hits() const {
  return impl_->hits;
}

}  // namespace testing_support
