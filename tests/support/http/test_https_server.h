#pragma once
// An https server on 127.0.0.1 with a certificate made on the spot and signed by itself, so no
// CA store on earth trusts it: what a man in the middle would present.
#include <memory>
#include <string>

namespace testing_support {

class SelfSignedHttpsServer {
 public:
  explicit SelfSignedHttpsServer(std::string body);
  ~SelfSignedHttpsServer();
  SelfSignedHttpsServer(const SelfSignedHttpsServer&) = delete;
  SelfSignedHttpsServer& operator=(const SelfSignedHttpsServer&) = delete;
  std::string Url(const std::string& path) const;
  int hits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
