#pragma once
// A small HTTPS server on 127.0.0.1 for the online services' tests: it
// serves a table of paths with a certificate made when it starts, and
// records every request it receives. It runs on the test's own event loop,
// so the client under test must not block it.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <vector>

class QSslServer;
class QSslSocket;

namespace testsupport {

class LocalHttpsServer : public QObject {
 public:
  struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
  };
  struct Request {
    QByteArray method;
    QByteArray path;                      // with its query, as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
  };

  // Makes a key and a self-signed certificate for IP 127.0.0.1 and listens
  // on a free port.
  LocalHttpsServer();
  ~LocalHttpsServer() override;

  // What a GET or POST of `path` (without its query) receives; any other
  // path gets a 404.
  void Serve(const QString& path, const Response& response);
  // From now on requests are recorded but never answered.
  void NeverAnswer(bool never = true) { neverAnswer_ = never; }
  // Closes the port and every connection: the address becomes unreachable.
  void Stop();

  quint16 Port() const { return port_; }
  // https://127.0.0.1:<port><path>
  QUrl Url(const QString& path) const;
  QString BaseAddress() const;
  const std::vector<Request>& Requests() const { return requests_; }
  QSslCertificate Certificate() const { return certificate_; }

  // Adds the certificate to the process's default TLS configuration, so that
  // code under test trusts the server as it would a real one; the previous
  // default comes back when the server is destroyed.
  void TrustInThisProcess();

 private:
  void Accept();
  void Read(QSslSocket* socket);

  QSslServer* server_ = nullptr;
  QSslCertificate certificate_;
  QSslKey key_;
  quint16 port_ = 0;
  bool neverAnswer_ = false;
  QMap<QString, Response> table_;
  std::vector<Request> requests_;
  QMap<QSslSocket*, QByteArray> pending_;
  bool trusted_ = false;
  QSslConfiguration previousDefault_;
};

}  // namespace testsupport
