/*
 * Keeps one running instance per name. Acquire takes a lock file and only then opens a user-only
 * local socket beside it. The socket's listener turns each "raise\t<caption>" line into a call of
 * onRaiseRequest. A second start calls RequestRaise, which connects, writes that line and waits up
 * to one second each for the connection and the write. StopListening, also run by the destructor,
 * deletes the server but leaves the lock held.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString LockPath(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name + ".lock"; }
QString SocketPath(const QString& folder, const QString& name) {
  return folder + QLatin1Char('/') + name + ".socket";
}
constexpr char kRaiseVerb[] = "raise\t";

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() { StopListening(); }

void SingleInstance::StopListening() {
  delete server_;
  server_ = nullptr;
}

QString SingleInstance::RuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  return folder;
}

bool SingleInstance::Acquire(const QString& folder, const QString& name) {
  auto lock = std::make_unique<QLockFile>(LockPath(folder, name));
  // Age never makes the lock stale; a lock left by a process that is gone is
  // taken over.
  lock->setStaleLockTime(0);
  // With a timeout of zero the call returns at once, so a live holder makes Acquire fail without
  // waiting.
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);

  const QString socketPath = SocketPath(folder, name);
  // Holding the lock, any socket file left behind is stale.
  QLocalServer::removeServer(socketPath);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  server_->listen(socketPath);
  return true;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      // Reads at most 4096 bytes. Only the first line counts, because the connection is dropped
      // right after it.
      const QByteArray line = socket->readLine(4096).trimmed();
      socket->disconnectFromServer();
      if (!line.startsWith(kRaiseVerb)) return;
      // sizeof includes the terminating null, so minus one skips exactly the six bytes of
      // "raise\t"; "raise\tMain" yields "Main".
      const QString caption = QString::fromUtf8(line.mid(int(sizeof(kRaiseVerb)) - 1));
      if (onRaiseRequest) onRaiseRequest(caption);
    });
  }
}

bool SingleInstance::RequestRaise(const QString& folder, const QString& name, const QString& caption) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath(folder, name));
  if (!socket.waitForConnected(1000)) return false;
  socket.write(QByteArray(kRaiseVerb) + caption.toUtf8() + '\n');
  const bool written = socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
  return written;
}
