// The system's serial port list is read again only when the device folder's
// serial nodes change: which nodes a look probes, and the list that answers
// from what it found last (pseudo-terminals standing in for the devices).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>

#include "platform/SerialPortList.h"
#include "tests/support/PtyPair.h"

using platform::DeviceNode;
using platform::SerialPortEntry;

TEST(SerialDeviceProbes, NewAndChangedNodesAreProbedAndTheLastNewOnesOnceMore) {
  const struct {
    const char* what;
    QList<DeviceNode> before, now;
    QStringList freshBefore;
    QStringList fresh, again, gone;
  } cases[] = {
      {"nothing before, nothing now", {}, {}, {}, {}, {}, {}},
      {"the first look probes every node", {}, {{"ttyS0", 1}, {"ttyUSB0", 2}}, {}, {"ttyS0", "ttyUSB0"}, {}, {}},
      {"unchanged nodes are not probed", {{"ttyS0", 1}, {"ttyUSB0", 2}}, {{"ttyUSB0", 2}, {"ttyS0", 1}}, {}, {}, {}, {}},
      {"a node that appears", {{"ttyS0", 1}}, {{"ttyS0", 1}, {"ttyACM0", 7}}, {}, {"ttyACM0"}, {}, {}},
      {"a node that disappears is not probed", {{"ttyS0", 1}, {"ttyUSB0", 2}}, {{"ttyS0", 1}}, {}, {}, {},
       {"ttyUSB0"}},
      {"a device plugged in again under its old name", {{"ttyUSB0", 2}}, {{"ttyUSB0", 9}}, {}, {"ttyUSB0"}, {}, {}},
      {"the look after a new node probes it again", {{"ttyS0", 1}, {"ttyACM0", 7}}, {{"ttyS0", 1}, {"ttyACM0", 7}},
       {"ttyACM0"}, {}, {"ttyACM0"}, {}},
      {"a node new last time and gone now", {{"ttyS0", 1}, {"ttyACM0", 7}}, {{"ttyS0", 1}}, {"ttyACM0"}, {}, {},
       {"ttyACM0"}},
      {"a node new last time and changed again", {{"ttyACM0", 7}}, {{"ttyACM0", 8}}, {"ttyACM0"}, {"ttyACM0"}, {}, {}},
      {"one appears while another goes", {{"ttyUSB0", 2}}, {{"ttyUSB1", 3}}, {}, {"ttyUSB1"}, {}, {"ttyUSB0"}},
  };
  for (const auto& c : cases) {
    const platform::DeviceProbePlan plan = platform::PlanDeviceProbes(c.before, c.now, c.freshBefore);
    EXPECT_EQ(plan.fresh, c.fresh) << c.what;
    EXPECT_EQ(plan.again, c.again) << c.what;
    EXPECT_EQ(plan.gone, c.gone) << c.what;
    EXPECT_EQ(plan.Probe(), !c.fresh.isEmpty() || !c.again.isEmpty()) << c.what;
  }
}

namespace {

// A device folder whose serial nodes are links to pseudo-terminals, and a
// full listing that counts its calls and names each port by its node.
struct DeviceFolder {
  QTemporaryDir dir;
  int listings = 0;

  QString Path(const QString& name) const { return dir.filePath(name); }
  bool Plug(const QString& name, const testsupport::PtyPair& line) {
    // A new node is made beside the old one and moved over it, so that it is
    // a different node even when the name was there before.
    const QString temporary = Path(QStringLiteral(".new-") + name);
    return QFile::link(line.PortName(), temporary) && ::rename(qPrintable(temporary), qPrintable(Path(name))) == 0;
  }
  bool Unplug(const QString& name) { return QFile::remove(Path(name)); }

  platform::CachedSerialPortList::Listing Listing() {
    return [this] {
      ++listings;
      QList<SerialPortEntry> ports;
      for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("tty*")}, QDir::System | QDir::Files, QDir::Name))
        ports.push_back({QStringLiteral("usbserial-") + name, Path(name)});
      return ports;
    };
  }
};

QStringList Names(const QList<SerialPortEntry>& ports) {
  QStringList names;
  for (const SerialPortEntry& e : ports) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(CachedSerialPortList, TheFullListingRunsOnlyWhenTheSerialNodesChange) {
  testsupport::PtyPair first, second;
  ASSERT_TRUE(first.IsOpen() && second.IsOpen());
  DeviceFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  ASSERT_TRUE(folder.Plug(QStringLiteral("ttyUSB0"), first));
  ASSERT_TRUE(QFile(folder.Path(QStringLiteral("console"))).open(QIODevice::WriteOnly));  // no serial node
  platform::CachedSerialPortList list(folder.dir.path(), folder.Listing());

  EXPECT_EQ(Names(list.Ports()), QStringList{"usbserial-ttyUSB0"});
  EXPECT_EQ(folder.listings, 1);
  // The look after a new node lists once more; after that nothing changes.
  list.Ports();
  EXPECT_EQ(folder.listings, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Names(list.Ports()), QStringList{"usbserial-ttyUSB0"});
  EXPECT_EQ(folder.listings, 2);

  // Another file in the folder is no serial device.
  ASSERT_TRUE(QFile(folder.Path(QStringLiteral("null"))).open(QIODevice::WriteOnly));
  list.Ports();
  EXPECT_EQ(folder.listings, 2);

  // A device plugged in is listed, and its line opens.
  ASSERT_TRUE(folder.Plug(QStringLiteral("ttyACM0"), second));
  const QList<SerialPortEntry> plugged = list.Ports();
  EXPECT_EQ(Names(plugged), (QStringList{"usbserial-ttyACM0", "usbserial-ttyUSB0"}));
  EXPECT_EQ(folder.listings, 3);
  QSerialPort line(plugged[0].location);
  EXPECT_TRUE(line.open(QIODevice::ReadWrite)) << plugged[0].location.toStdString();
  line.close();
  list.Ports();
  list.Ports();
  EXPECT_EQ(folder.listings, 4);

  // One unplugged leaves the list without a listing.
  ASSERT_TRUE(folder.Unplug(QStringLiteral("ttyUSB0")));
  EXPECT_EQ(Names(list.Ports()), QStringList{"usbserial-ttyACM0"});
  EXPECT_EQ(folder.listings, 4);

  // Plugged in again under its old name: a new node, listed again.
  ASSERT_TRUE(folder.Plug(QStringLiteral("ttyACM0"), first));
  list.Ports();
  EXPECT_EQ(folder.listings, 5);
}

TEST(CachedSerialPortList, AFolderThatCannotBeReadListsEveryTime) {
  int listings = 0;
  platform::CachedSerialPortList list(QStringLiteral("/nonexistent-quorvane-device-folder"), [&] {
    ++listings;
    return QList<SerialPortEntry>{{"ttyS0", "/dev/ttyS0"}};
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Ports().size(), 1);
  EXPECT_EQ(listings, 3);
}

// The list that looks at the device folder on a thread of its own: a device
// plugged in is listed without anyone asking it to look, and one unplugged
// leaves; the caller's thread never lists the folder, and nothing is listed
// while nothing changes.
TEST(WatchedSerialPortList, APortPluggedInOrOutIsFoundByItsOwnThreadAndTheCallerListsNothing) {
  testsupport::PtyPair line;
  ASSERT_TRUE(line.IsOpen());
  DeviceFolder folder;
  ASSERT_TRUE(folder.dir.isValid());
  std::mutex mutex;
  std::set<std::thread::id> listedOn;
  std::atomic<int> listings{0};
  const auto listing = folder.Listing();
  platform::WatchedSerialPortList list(folder.dir.path(), [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      listedOn.insert(std::this_thread::get_id());
    }
    ++listings;
    return listing();
  });
  // The first call has the first look's answer.
  EXPECT_EQ(Names(list.Ports()), QStringList());
  const auto Eventually = [&](const QStringList& names) {
    for (int ms = 0; ms < 10000; ++ms) {
      if (Names(list.Ports()) == names) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };

  ASSERT_TRUE(folder.Plug(QStringLiteral("ttyUSB0"), line));
  EXPECT_TRUE(Eventually({"usbserial-ttyUSB0"})) << "a port plugged in was never listed";
  const QList<SerialPortEntry> plugged = list.Ports();
  ASSERT_EQ(plugged.size(), 1);
  QSerialPort port(plugged[0].location);
  EXPECT_TRUE(port.open(QIODevice::ReadWrite)) << plugged[0].location.toStdString();
  port.close();

  // Another file in the folder is no serial device: nothing is listed for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the look once more after a change
  const int settled = listings.load();
  ASSERT_TRUE(QFile(folder.Path(QStringLiteral("null"))).open(QIODevice::WriteOnly));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 100; ++i) list.Ports();
  EXPECT_EQ(listings.load(), settled) << "listed again while no serial node changed";

  ASSERT_TRUE(folder.Unplug(QStringLiteral("ttyUSB0")));
  EXPECT_TRUE(Eventually({})) << "a port unplugged stayed listed";
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(listedOn.count(std::this_thread::get_id()), 0u) << "the caller's thread listed the ports";
}
