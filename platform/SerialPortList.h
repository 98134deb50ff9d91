#pragma once
// The system's serial ports, in a stable order, each with the name the foot
// controller is recognised by. Tests install a list of their own (ports that
// are pseudo-terminals) and change it to plug and unplug devices.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

struct SerialPortEntry {
  // What the port is known by: "usbserial-" and the USB serial number for a
  // USB-serial adapter that reports one, else the system's port name.
  QString name;
  // The device to open (/dev/ttyUSB0).
  QString location;
};

class SerialPortList {
 public:
  virtual ~SerialPortList() = default;
  virtual QList<SerialPortEntry> Ports() = 0;

  // The installed list, else the system's.
  static SerialPortList& Current();
  // Installs a list in place of the system's; nullptr puts it back.
  static void Install(SerialPortList* list);
};

// A device node of the system's device folder: its name there and the
// number of the node (a device plugged in again gets a new node under the
// old name).
struct DeviceNode {
  QString name;
  quint64 node = 0;
};

// What a look at the device folder must probe, against the look before it.
struct DeviceProbePlan {
  QStringList fresh;  // names that are new, or whose node changed
  QStringList again;  // names fresh at the look before, unchanged since: probed once more,
                      // as the system may still have been setting the device up
  QStringList gone;   // names that left the folder
  bool Probe() const { return !fresh.isEmpty() || !again.isEmpty(); }
};
DeviceProbePlan PlanDeviceProbes(const QList<DeviceNode>& before, const QList<DeviceNode>& now,
                                 const QStringList& freshBefore);

// The serial device nodes (tty*, rfcomm*) of a device folder, or none when
// the folder cannot be read.
std::optional<QList<DeviceNode>> SerialDeviceNodes(const QString& folder);

// A port list that asks the system's full listing (which reads every port's
// facts, opening some ports to tell real ones from placeholders) only when the
// serial nodes of the device folder have changed; otherwise it answers with
// the ports found last, less the ones whose node has gone. A folder that
// cannot be read leaves every call to the full listing.
class CachedSerialPortList : public SerialPortList {
 public:
  using Listing = std::function<QList<SerialPortEntry>()>;
  CachedSerialPortList(QString folder, Listing listing);
  QList<SerialPortEntry> Ports() override;

 private:
  QString folder_;
  Listing listing_;
  bool listed_ = false;
  QList<DeviceNode> nodes_;
  QStringList fresh_;
  QList<SerialPortEntry> ports_;
};

// A port list that looks at the device folder on a thread of its own, so
// that whoever asks (the show's thread, every two seconds) lists no folder
// and probes no port: the folder is watched, and looked at again (through a
// CachedSerialPortList) when a serial node in it comes, goes or changes, and
// once more a moment later, as the system may still be setting the device
// up. Ports answers at once with what the last look found; only the first
// call waits for the first look, at most a second. Without a watch on the
// folder it is looked at every two seconds.
class WatchedSerialPortList : public SerialPortList {
 public:
  WatchedSerialPortList(QString folder, CachedSerialPortList::Listing listing);
  ~WatchedSerialPortList() override;
  WatchedSerialPortList(const WatchedSerialPortList&) = delete;
  WatchedSerialPortList& operator=(const WatchedSerialPortList&) = delete;
  QList<SerialPortEntry> Ports() override;

 private:
  void Run();
  QString folder_;
  CachedSerialPortList cached_;  // the thread's own
  std::mutex mutex_;
  std::condition_variable looked_;
  bool firstLookDone_ = false;
  QList<SerialPortEntry> ports_;
  std::atomic<bool> quitting_{false};
  int quit_ = -1;  // an eventfd, written to wake the thread for its end
  std::thread thread_;
};

// A list a test sets.
class FixedSerialPortList : public SerialPortList {
 public:
  QList<SerialPortEntry> ports;
  QList<SerialPortEntry> Ports() override { return ports; }
};

}  // namespace platform
