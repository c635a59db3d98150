// One running instance per executable: a lock file in the user's runtime
// folder marks the running instance, and a local socket beside it lets a
// second start ask that instance to bring its window to the front. Nothing
// else crosses: files named on the second command line are not passed on.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  SingleInstance();
  ~SingleInstance() override;

  // Takes the lock for `name` in `folder` and starts listening for raise
  // requests. False when another live process holds the lock.
  bool Acquire(const QString& folder, const QString& name);

  // Asks the instance that holds the lock to raise its window whose caption
  // is `caption`. True when the request was delivered.
  static bool RequestRaise(const QString& folder, const QString& name, const QString& caption);

  // Stops answering raise requests; the lock stays until the process ends.
  void StopListening();

  // The user's runtime folder (private to the user), created when missing.
  static QString RuntimeFolder();

  // Called in the running instance with the caption a second start asked for.
  std::function<void(const QString& caption)> onRaiseRequest;

 private:
  void OnNewConnection();

  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};
