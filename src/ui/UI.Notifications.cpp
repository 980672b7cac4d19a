// Local notifications through the desktop's notification service on the
// session bus. Without a bus or a service nothing is posted.

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <vector>

#include "UI.Core.h"

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// Ids kept to withdraw; a bound of our own.
constexpr size_t kMaxKeptIds = 64;

class TDesktopNotificationCenter final : public INotificationCenter {
 public:
  TDesktopNotificationCenter() : FContext(std::make_unique<QObject>()) {}

  void Present(const std::string& title, const std::string& body) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusInterface service(kService, kPath, kInterface, bus);
    if (!service.isValid()) return;
    // Not blocking: the id arrives later and is kept for CancelAll.
    QDBusPendingCall call =
        service.asyncCall("Notify", QString("Zentalor"), 0u, QString(), QString::fromStdString(title),
                          QString::fromStdString(body), QStringList(), QVariantMap(), -1);
    auto* watcher = new QDBusPendingCallWatcher(call, FContext.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, FContext.get(),
                     [this](QDBusPendingCallWatcher* done) {
                       QDBusPendingReply<uint> reply = *done;
                       if (!reply.isError()) {
                         if (FIds.size() >= kMaxKeptIds) FIds.erase(FIds.begin());
                         FIds.push_back(reply.value());
                       }
                       done->deleteLater();
                     });
  }

  void CancelAll() override {
    const std::vector<uint> ids = std::move(FIds);
    FIds.clear();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusInterface service(kService, kPath, kInterface, bus);
    if (!service.isValid()) return;
    for (uint id : ids) service.asyncCall("CloseNotification", id);
  }

 private:
  std::unique_ptr<QObject> FContext;
  std::vector<uint> FIds;
};

}  // namespace

std::unique_ptr<INotificationCenter> CreateDesktopNotificationCenter() {
  return std::make_unique<TDesktopNotificationCenter>();
}
