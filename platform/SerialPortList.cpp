#include "platform/SerialPortList.h"

#include <dirent.h>

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>

#include "platform/ModuleState.h"

namespace platform {

namespace {

QList<SerialPortEntry> SystemPorts() {
  QList<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString serial = info.serialNumber();
    ports.push_back({serial.isEmpty() ? info.portName() : QStringLiteral("usbserial-") + serial,
                     info.systemLocation()});
  }
  // The system lists ports in no promised order; the first controller found
  // must be the same one every time.
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.location < b.location; });
  return ports;
}

// The system's ports, listed again only when /dev has changed.
class SystemSerialPortList : public CachedSerialPortList {
 public:
  SystemSerialPortList() : CachedSerialPortList(QStringLiteral("/dev"), SystemPorts) {}
};

struct State {
  SerialPortList* installed = nullptr;
  SystemSerialPortList system;
};
ModuleState<State> state("SerialPortList");

}  // namespace

DeviceProbePlan PlanDeviceProbes(const QList<DeviceNode>& before, const QList<DeviceNode>& now,
                                 const QStringList& freshBefore) {
  DeviceProbePlan plan;
  for (const DeviceNode& node : now) {
    const auto old = std::find_if(before.begin(), before.end(), [&](const DeviceNode& b) { return b.name == node.name; });
    if (old == before.end() || old->node != node.node)
      plan.fresh.push_back(node.name);
    else if (freshBefore.contains(node.name))
      plan.again.push_back(node.name);
  }
  for (const DeviceNode& node : before) {
    const bool stays = std::any_of(now.begin(), now.end(), [&](const DeviceNode& n) { return n.name == node.name; });
    if (!stays) plan.gone.push_back(node.name);
  }
  return plan;
}

std::optional<QList<DeviceNode>> SerialDeviceNodes(const QString& folder) {
  DIR* dir = opendir(QFile::encodeName(folder).constData());
  if (!dir) return std::nullopt;
  QList<DeviceNode> nodes;
  while (const dirent* entry = readdir(dir)) {
    const QLatin1StringView name(entry->d_name);
    if (name.startsWith(QLatin1StringView("tty")) || name.startsWith(QLatin1StringView("rfcomm")))
      nodes.push_back({QFile::decodeName(entry->d_name), quint64(entry->d_ino)});
  }
  closedir(dir);
  return nodes;
}

CachedSerialPortList::CachedSerialPortList(QString folder, Listing listing)
    : folder_(std::move(folder)), listing_(std::move(listing)) {}

QList<SerialPortEntry> CachedSerialPortList::Ports() {
  const std::optional<QList<DeviceNode>> nodes = SerialDeviceNodes(folder_);
  if (!nodes) {
    listed_ = false;
    return listing_();
  }
  const DeviceProbePlan plan = PlanDeviceProbes(listed_ ? nodes_ : QList<DeviceNode>{}, *nodes, fresh_);
  if (!listed_ || plan.Probe()) {
    ports_ = listing_();
    listed_ = true;
  } else {
    for (const QString& name : plan.gone) {
      const QString location = folder_ + QLatin1Char('/') + name;
      ports_.removeIf([&](const SerialPortEntry& e) { return e.location == location; });
    }
  }
  nodes_ = *nodes;
  fresh_ = plan.fresh;
  return ports_;
}

SerialPortList& SerialPortList::Current() {
  if (state->installed) return *state->installed;
  return state->system;
}

void SerialPortList::Install(SerialPortList* list) { state->installed = list; }

}  // namespace platform
