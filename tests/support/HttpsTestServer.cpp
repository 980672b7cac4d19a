/*
 * Runs an HTTPS server on loopback whose certificates are made anew at each start. The constructor
 * writes the authority's certificate for clients, prepares the TLS context and the listener, and
 * only then starts the thread. That thread takes one connection at a time in Serve and handles one
 * request on it in Answer. FLock guards the answers, the handlers and the list of requests, which
 * the tests' threads set and read while the server runs.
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

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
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

// The value is text in OpenSSL's configuration syntax. X509_add_ext stores a copy, so the
// extension made here is freed at once.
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
  // Versions count from 0, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  // Valid from an hour ago until a day from now, so a certificate just made is not refused as not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1,
                             -1, 0);
  // For the authority the signer is the certificate itself, so its subject must be filled in
  // before it is copied as the issuer.
  X509* signer = issuer != nullptr ? issuer : certificate.get();
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
  if (issuer == nullptr) {
    AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    // A client that connects by address checks it against this entry, so the common name alone
    // would not do.
    AddExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // Signing comes last, because the signature covers all the fields and extensions set above.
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

  // The context takes its own references to the certificate and the key, so the local owners may
  // release theirs when the constructor returns.
  FContext = SSL_CTX_new(TLS_server_method());
  Check(FContext != nullptr && SSL_CTX_use_certificate(FContext, server.get()) == 1 &&
            SSL_CTX_use_PrivateKey(FContext, serverKey.get()) == 1,
        "TLS context");

  FListener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 for the system to choose; getsockname then puts the chosen one into the
  // address.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  Check(::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(FListener, 8) == 0 &&
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
        "listen on 127.0.0.1");
  FPort = ntohs(address.sin_port);
  FThread = std::thread([this] { Serve(); });
}

THttpsTestServer::~THttpsTestServer() {
  // The flag ends the accept loop and also cuts short a body being sent. The thread uses the
  // listener and the context, so it is joined before they are released.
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

// A handler takes precedence over an answer set for the same path, whichever was set first.
void THttpsTestServer::SetHandler(const std::string& path, THandler handler) {
  const std::lock_guard<std::mutex> guard(FLock);
  FHandlers[path] = std::move(handler);
}

std::vector<THttpsTestServer::TRequest> THttpsTestServer::Seen() const {
  const std::lock_guard<std::mutex> guard(FLock);
  return FSeen;
}

std::string THttpsTestServer::TRequest::Header(const std::string& name) const {
  for (const std::string& line : HeaderLines) {
    const size_t colon = line.find(':');
    // The colon must stand right after the name, so "Host" does not match "Hostname: x", and a
    // line without a colon matches nothing. This test also keeps the comparison within the line.
    // The first matching header wins.
    if (colon != name.size() || !std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      continue;
    const size_t value = line.find_first_not_of(' ', colon + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return {};
}

void THttpsTestServer::FillPattern(int64_t offset, char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const uint64_t at = uint64_t(offset) + i;
    // Each byte depends only on its absolute offset, so a range comes out the same in whatever
    // pieces it is made. The shifted term keeps the pattern from repeating every 256 bytes: offset
    // 1 gives 131, offset 4097 gives 132.
    bytes[i] = char(uint8_t(at * 131 + (at >> 12)));
  }
}

std::string THttpsTestServer::PatternBytes(int64_t offset, size_t size) {
  std::string bytes(size, '\0');
  FillPattern(offset, bytes.data(), size);
  return bytes;
}

void THttpsTestServer::Serve() {
  while (!FStopping) {
    pollfd ready{FListener, POLLIN, 0};
    // The short wait lets the loop notice FStopping even when no client comes.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const int connection = ::accept(FListener, nullptr, nullptr);
    if (connection < 0) continue;
    // A silent client cannot hold the server up for long.
    const timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(FContext);
    SSL_set_fd(ssl, connection);
    // A client that fails the handshake, for one because it does not trust the authority, is just
    // closed and not counted as a request.
    if (SSL_accept(ssl) == 1) {
      Answer(ssl);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(connection);
  }
}

void THttpsTestServer::Answer(SSL* ssl) {
  std::string data;
  char buffer[4096];
  while (data.find("\r\n\r\n") == std::string::npos) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    // A client that closes, fails or times out before its request is complete gets no answer and
    // is neither counted nor kept.
    if (n <= 0) return;
    data.append(buffer, size_t(n));
  }
  const size_t headEnd = data.find("\r\n\r\n");
  TRequest request;
  {
    std::istringstream head(data.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    first >> request.Method >> request.Path;
    while (std::getline(head, line)) {
      // getline splits at LF, so the CR of each line's end is still there.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      request.HeaderLines.push_back(line);
    }
  }
  // A read may bring the start of the body along with the head; the loop below fetches only what
  // Content-Length still lacks.
  request.Body = data.substr(headEnd + 4);
  const std::string length = request.Header("Content-Length");
  const size_t bodySize = length.empty() ? 0 : std::stoul(length);
  while (request.Body.size() < bodySize) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return;
    request.Body.append(buffer, size_t(n));
  }
  ++FRequests;
  TAnswer answer(404, "Not Found", "no such file");
  THandler handler;
  {
    const std::lock_guard<std::mutex> guard(FLock);
    // Kept before the answer goes out, so a client that has its answer already finds its request
    // in Seen.
    FSeen.push_back(request);
    const auto found = FAnswers.find(request.Path);
    if (found != FAnswers.end()) answer = found->second;
    const auto handled = FHandlers.find(request.Path);
    if (handled != FHandlers.end()) handler = handled->second;
  }
  // Called on a copy after the lock is released, so a handler may itself call SetAnswer,
  // SetHandler or Seen, which take the same lock.
  if (handler) answer = handler(request);
  const int64_t size = answer.PatternSize > 0 ? answer.PatternSize : int64_t(answer.Body.size());
  std::string head = "HTTP/1.1 " + std::to_string(answer.Status) + " " + answer.StatusText +
                     "\r\nContent-Length: " + std::to_string(size) + "\r\nConnection: close\r\n";
  for (const std::string& line : answer.Headers) head += line + "\r\n";
  head += "\r\n";
  if (SSL_write(ssl, head.data(), int(head.size())) <= 0) return;
  // One buffer for every piece, so that a large answer costs no memory per piece.
  std::string pattern(answer.PatternSize > 0 ? answer.PieceSize : 0, '\0');
  // The last piece is what remains: 150000 bytes in pieces of 65536 go out as 65536, 65536 and
  // 18928. When the server stops, the client gets fewer bytes than Content-Length announced.
  for (int64_t at = 0; at < size && !FStopping; at += int64_t(answer.PieceSize)) {
    const size_t piece = size_t(std::min<int64_t>(int64_t(answer.PieceSize), size - at));
    const char* bytes = answer.Body.data() + at;
    if (answer.PatternSize > 0) {
      FillPattern(at, pattern.data(), piece);
      bytes = pattern.data();
    }
    if (SSL_write(ssl, bytes, int(piece)) <= 0) return;
    std::this_thread::sleep_for(answer.Pause);
  }
}
