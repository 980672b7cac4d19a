/*
 * Runs a small HTTPS server on a loopback port, with a certificate authority made afresh for each
 * instance. The constructor writes the authority's certificate to a file for clients to trust,
 * opens the listener and starts a thread that handles one connection at a time, one request per
 * connection. Answers are looked up by request path in a map that the thread and the test share
 * under a lock; an unknown path gets a 404. The destructor raises the stop flag and joins the
 * thread before releasing what it uses.
 */
#include "HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

void Check(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(std::string("test server: ") + what);
}

using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TCertificate = std::unique_ptr<X509, decltype(&X509_free)>;

TKey NewKey() {
  TKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
  Check(key != nullptr, "key");
  return key;
}

// X509_add_ext stores a copy, so the extension made here must still be freed. Position -1 appends
// it.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `name` with `key`, signed by `issuer` (itself when null).
TCertificate NewCertificate(const char* name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  TCertificate certificate(X509_new(), X509_free);
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  // A self-signed certificate is its own signer, so its subject must be filled in before the
  // issuer name is taken from it.
  X509* signer = issuer != nullptr ? issuer : certificate.get();
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
  if (issuer == nullptr) {
    AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    // Clients that connect by IP address match it against this entry, not against the common name.
    AddExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // The signature covers every field above, so signing comes last. X509_sign returns the
  // signature's size, or 0 on failure.
  Check(X509_sign(certificate.get(), issuerKey, EVP_sha256()) > 0, "sign");
  return certificate;
}

}  // namespace

THttpsTestServer::THttpsTestServer(const std::string& caFile) {
  // A client that goes away mid-answer must not end the test program.
  ::signal(SIGPIPE, SIG_IGN);
  const TKey caKey = NewKey();
  const TCertificate ca = NewCertificate("Test CA", caKey.get(), nullptr, caKey.get(), 1);
  const TKey serverKey = NewKey();
  const TCertificate server = NewCertificate("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), 2);
  FILE* file = std::fopen(caFile.c_str(), "w");
  Check(file != nullptr, "CA file");
  PEM_write_X509(file, ca.get());
  std::fclose(file);

  FContext = SSL_CTX_new(TLS_server_method());
  // The context takes its own references, so the local certificate and key may be released when
  // the constructor ends.
  Check(FContext != nullptr && SSL_CTX_use_certificate(FContext, server.get()) == 1 &&
            SSL_CTX_use_PrivateKey(FContext, serverKey.get()) == 1,
        "TLS context");

  FListener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left 0, so the system picks a free one and getsockname reads it back.
  Check(::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(FListener, 8) == 0 &&
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
        "listen on 127.0.0.1");
  FPort = ntohs(address.sin_port);
  // Started last, because Serve uses the listener and the TLS context at once.
  FThread = std::thread([this] { Serve(); });
}

THttpsTestServer::~THttpsTestServer() {
  FStopping = true;
  FThread.join();
  ::close(FListener);
  SSL_CTX_free(FContext);
}

std::string THttpsTestServer::Host() const { return "127.0.0.1:" + std::to_string(FPort); }
std::string THttpsTestServer::BaseURL() const { return "https://" + Host(); }

void THttpsTestServer::SetAnswer(const std::string& path, TAnswer answer) {
  const std::lock_guard<std::mutex> guard(FLock);
  FAnswers[path] = std::move(answer);
}

void THttpsTestServer::Serve() {
  while (!FStopping) {
    pollfd ready{FListener, POLLIN, 0};
    // The 20 ms limit brings the loop back to the stop flag even when nobody connects.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const int connection = ::accept(FListener, nullptr, nullptr);
    if (connection < 0) continue;
    // A silent client cannot hold the server up for long.
    const timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(FContext);
    SSL_set_fd(ssl, connection);
    // A client that rejects the certificate fails here and never reaches the request count.
    if (SSL_accept(ssl) == 1) {
      Answer(ssl);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(connection);
  }
}

void THttpsTestServer::Answer(SSL* ssl) {
  std::string request;
  char buffer[4096];
  // The headers may arrive in several reads; the blank line ends them. A close, error or timeout
  // before that drops the request uncounted.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return;
    request.append(buffer, size_t(n));
  }
  ++FRequests;
  // For "GET /a.txt HTTP/1.1" the path starts at 4 and the next space is at 10, giving the 6
  // characters "/a.txt". A query string stays part of the key.
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  TAnswer answer{404, "Not Found", "no such file", 64 * 1024, {}};
  {
    const std::lock_guard<std::mutex> guard(FLock);
    const auto found = FAnswers.find(path);
    // Copied under the lock, so SetAnswer need not wait for a slow send and cannot alter an answer
    // under way.
    if (found != FAnswers.end()) answer = found->second;
  }
  const std::string head = "HTTP/1.1 " + std::to_string(answer.Status) + " " + answer.StatusText +
                           "\r\nContent-Length: " + std::to_string(answer.Body.size()) +
                           "\r\nConnection: close\r\n\r\n";
  if (SSL_write(ssl, head.data(), int(head.size())) <= 0) return;
  // A body of 150000 bytes with pieces of 65536 goes out as 65536, 65536 and 18928, with the pause
  // after each. Stopping cuts the body short of the announced length, so the destructor need not
  // wait for the rest.
  for (size_t at = 0; at < answer.Body.size() && !FStopping; at += answer.PieceSize) {
    const size_t size = std::min(answer.PieceSize, answer.Body.size() - at);
    if (SSL_write(ssl, answer.Body.data() + at, int(size)) <= 0) return;
    std::this_thread::sleep_for(answer.Pause);
  }
}
