/*
 * Lists serial ports while probing them as seldom as it can. A thread sleeps on inotify for the
 * device folder; a change to a serial node makes it compare the folder's nodes with those of the
 * look before, and only a difference, or a node that was new last time, leads to a full listing.
 * The result is stored under a mutex, where Ports picks it up. Current hands out the installed
 * list if there is one, else a system list made on demand.
 */
#include "platform/SerialPortList.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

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
  // Locations compare as text, so ttyUSB10 comes before ttyUSB2: the order is repeatable, not
  // numeric.
  return ports;
}

// The system's ports, listed again only when /dev has changed, off the
// caller's thread.
class SystemSerialPortList : public WatchedSerialPortList {
 public:
  SystemSerialPortList() : WatchedSerialPortList(QStringLiteral("/dev"), SystemPorts) {}
};

struct State {
  SerialPortList* installed = nullptr;
  // Made at its first use: its thread runs only in a program that asks.
  std::unique_ptr<SystemSerialPortList> system;
};

// The same two prefixes SerialDeviceNodes takes. They must stay in step, or a node would be listed
// without its coming or going waking the watch.
bool SerialNodeName(const char* name) {
  return std::strncmp(name, "tty", 3) == 0 || std::strncmp(name, "rfcomm", 6) == 0;
}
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
    // The next look at a readable folder then starts from nothing and lists in full, whatever
    // nodes_ still holds.
    listed_ = false;
    return listing_();
  }
  // Before the first listing every node counts as fresh, so the look after it probes them once
  // more.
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
  // Names in plan.again are not kept, which ends the probing: a new ttyUSB0 is fresh at one look,
  // again at the next, and in neither at the third.
  fresh_ = plan.fresh;
  return ports_;
}

WatchedSerialPortList::WatchedSerialPortList(QString folder, CachedSerialPortList::Listing listing)
    : folder_(folder), cached_(std::move(folder), std::move(listing)) {
  // Made before the thread starts, as Run reads quit_ without a lock.
  quit_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { Run(); });
}

WatchedSerialPortList::~WatchedSerialPortList() {
  // Set before the eventfd is written, so the thread finds it true when that write wakes its poll.
  quitting_.store(true);
  // Without the eventfd, the thread sees it at its next look.
  if (quit_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(quit_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (quit_ >= 0) close(quit_);
}

QList<SerialPortEntry> WatchedSerialPortList::Ports() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Should the first look take longer than the second, the answer is the still empty list.
  if (!firstLookDone_) looked_.wait_for(lock, std::chrono::seconds(1), [this] { return firstLookDone_; });
  return ports_;
}

void WatchedSerialPortList::Run() {
  constexpr int kLookAgainMs = 2000;
  // The watch is in place before the first look, so a device that comes during that look still
  // leaves an event to read.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const bool watching =
      watch >= 0 && inotify_add_watch(watch, QFile::encodeName(folder_).constData(),
                                      IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR) >= 0;
  // A look now; whether it follows a change (the first look counts as one),
  // which is looked at once more a moment later.
  bool look = true;
  bool afterChange = true;
  bool lookAgain = false;
  while (true) {
    if (look) {
      // Listed without the mutex held: a slow probe does not hold up a caller of Ports.
      QList<SerialPortEntry> ports = cached_.Ports();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ports_ = std::move(ports);
        firstLookDone_ = true;
      }
      looked_.notify_all();
      lookAgain = afterChange;
    }
    look = false;
    // After a change the wait is 2000 ms; when it runs out, the look that follows has afterChange
    // false, so the next wait has no limit. poll skips a negative descriptor, so a missing watch
    // or eventfd does no harm there.
    const int timeout = lookAgain || !watching || quit_ < 0 ? kLookAgainMs : -1;
    pollfd fds[2] = {{quit_, POLLIN, 0}, {watching ? watch : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (quitting_.load()) break;
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;
    if (ready == 0) {
      look = true;
      afterChange = false;
      continue;
    }
    alignas(inotify_event) char events[4096];
    ssize_t n = 0;
    bool changed = false;
    // The descriptor does not block, so this reads until nothing is left; one read can return
    // several events of varying length.
    while ((n = read(watch, events, sizeof events)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        // An overflow means events were lost, perhaps one for a serial node, so it counts as a
        // change.
        if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && SerialNodeName(event->name))) changed = true;
      }
    }
    if (changed) {
      look = true;
      afterChange = true;
    }
  }
  if (watch >= 0) close(watch);
}

SerialPortList& SerialPortList::Current() {
  if (state->installed) return *state->installed;
  if (!state->system) state->system = std::make_unique<SystemSerialPortList>();
  return *state->system;
}

// Only the pointer is kept: the caller owns the list and must keep it alive while it is installed.
void SerialPortList::Install(SerialPortList* list) { state->installed = list; }

}  // namespace platform
