#include "LocalHttpsServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDateTime>
#include <QHostAddress>
#include <QSslServer>
#include <QSslSocket>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// Copies the bytes, since the memory belongs to the BIO and goes with it.
QByteArray BioBytes(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// A P-256 key and a certificate for IP 127.0.0.1 valid for a day, both PEM.
std::pair<QByteArray, QByteArray> MakeCertificate() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Require(key != nullptr, "key");
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  Require(cert != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(QDateTime::currentSecsSinceEpoch() & 0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same, so the certificate can serve as its own CA.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The "hash" key identifier is computed from this certificate's public key, which must therefore
  // be set already.
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {
      {NID_subject_alt_name, "IP:127.0.0.1"},
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_ext_key_usage, "serverAuth"},
      {NID_subject_key_identifier, "hash"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "extension");
    X509_add_ext(cert.get(), ext, -1);
    // X509_add_ext stored a copy, so ours is still to be freed.
    X509_EXTENSION_free(ext);
  }
  // Signed last, as the signature covers all the fields set above. X509_sign returns the
  // signature's size, 0 on failure.
  Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

  std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), BIO_free);
  std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), BIO_free);
  Require(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
  Require(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
  return {BioBytes(keyBio.get()), BioBytes(certBio.get())};
}

QByteArray Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpsServer::LocalHttpsServer() {
  const auto [keyPem, certPem] = MakeCertificate();
  key_ = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  certificate_ = QSslCertificate(certPem, QSsl::Pem);
  Require(!key_.isNull() && !certificate_.isNull(), "Qt could not read the PEM");

  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(certificate_);
  config.setPrivateKey(key_);
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  server_ = new QSslServer(this);
  server_->setSslConfiguration(config);
  // QSslServer queues a connection once its TLS handshake is done, so Accept gets encrypted
  // sockets.
  QObject::connect(server_, &QSslServer::pendingConnectionAvailable, this, [this] { Accept(); });
  // Port 0 lets the system pick a free port, known only after listening starts.
  Require(server_->listen(QHostAddress::LocalHost, 0), "listen");
  port_ = server_->serverPort();
}

LocalHttpsServer::~LocalHttpsServer() {
  Stop();
  if (trusted_) QSslConfiguration::setDefaultConfiguration(previousDefault_);
}

void LocalHttpsServer::Serve(const QString& path, const Response& response) { table_[path] = response; }

void LocalHttpsServer::Stop() {
  server_->close();
  // abort() can emit disconnected at once, and that handler changes pending_. Walking a copy of
  // the keys with the map already emptied keeps the loop valid and leaves deleteLater to it alone.
  const auto sockets = pending_.keys();
  pending_.clear();
  for (QSslSocket* socket : sockets) {
    socket->abort();
    socket->deleteLater();
  }
}

QString LocalHttpsServer::BaseAddress() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }

QUrl LocalHttpsServer::Url(const QString& path) const { return QUrl(BaseAddress() + path); }

void LocalHttpsServer::TrustInThisProcess() {
  // Saved on the first call only: a second would save a configuration that already holds our
  // certificate, and the destructor would put that back.
  if (!trusted_) previousDefault_ = QSslConfiguration::defaultConfiguration();
  trusted_ = true;
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.addCaCertificate(certificate_);
  QSslConfiguration::setDefaultConfiguration(config);
}

void LocalHttpsServer::Accept() {
  while (server_->hasPendingConnections()) {
    auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
    if (!socket) continue;
    pending_[socket] = {};
    QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket] { Read(socket); });
    QObject::connect(socket, &QSslSocket::disconnected, this, [this, socket] {
      if (pending_.remove(socket)) socket->deleteLater();
    });
    // Data that came before readyRead was connected may bring no further signal.
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void LocalHttpsServer::Read(QSslSocket* socket) {
  if (!pending_.contains(socket)) return;
  QByteArray& buffer = pending_[socket];
  buffer += socket->readAll();
  const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
  if (headerEnd < 0) return;
  Request request;
  const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.path = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
  }
  // Without the header the body counts as empty. With headerEnd 40 and length 5, a buffer of 47
  // bytes holds 3 of the body and waits; at 49 the request is whole.
  const qsizetype length = request.headers.value("content-length", "0").toLongLong();
  if (buffer.size() - headerEnd - 4 < length) return;  // the body is still coming
  request.body = buffer.mid(headerEnd + 4, length);
  buffer.clear();
  requests_.push_back(request);
  // The request is recorded by now; the socket stays open until the client leaves or Stop aborts
  // it.
  if (neverAnswer_) return;

  // The query is cut off for the lookup only: "/a?x=1" finds the entry "/a", while the recorded
  // request keeps the full path.
  const QString path = QString::fromUtf8(request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                                        : request.path.indexOf('?')));
  const Response response = table_.value(path, Response{404, "not found", "text/plain"});
  QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + Reason(response.status) + "\r\n";
  reply += "Content-Type: " + response.contentType + "\r\n";
  reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  reply += "Connection: close\r\n\r\n";
  reply += response.body;
  socket->write(reply);
  // Closes once everything is written; the client sees the whole answer.
  socket->disconnectFromHost();
}

}  // namespace testsupport
