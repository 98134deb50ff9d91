// The Virtual MIDI system on the real clock: stamped messages leave from its
// own thread when their stamps come, in stamp order and, for equal stamps,
// in the order sent; switching the mode off or resetting ends that thread.
// Nothing here asserts how late a message leaves, only its order and that
// it never leaves before its stamp.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "midi/MidiSystem.h"
#include "platform/ModuleState.h"

using MidiSystem::Virtual::Message;

namespace {

quint64 Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return quint64(ts.tv_sec) * 1000000000ull + quint64(ts.tv_nsec);
}

constexpr quint64 kMs = 1000000ull;
// How far ahead the tests stamp: ample for the sends before it to finish.
constexpr quint64 kAhead = 200 * kMs;

// The test's message number k: a note-on whose key carries k.
std::vector<quint8> Numbered(int k) { return {0x90, quint8(k % 128), quint8(k / 128 + 1)}; }
int NumberOf(const Message& m) { return m.Bytes.at(1) + 128 * (m.Bytes.at(2) - 1); }

std::vector<int> Numbers(const std::vector<Message>& messages) {
  std::vector<int> out;
  for (const Message& m : messages) out.push_back(NumberOf(m));
  return out;
}

// The delivered messages once there are `count` of them. The deadline only
// keeps a broken delivery from hanging the run.
std::vector<Message> WaitForDelivered(size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<Message> got = MidiSystem::Virtual::Delivered();
  while (got.size() < count && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    got = MidiSystem::Virtual::Delivered();
  }
  return got;
}

class VirtualRealClock : public ::testing::Test {
 protected:
  void SetUp() override {
    synth = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
    QString error;
    client = MidiSystem::OpenClient(QStringLiteral("Timing"), &error);
    ASSERT_TRUE(client) << error.toStdString();
    MidiSystem::Virtual::UseRealClock(true);
  }
  void TearDown() override { MidiSystem::Virtual::UseRealClock(false); }

  QString synth;
  std::unique_ptr<MidiSystem::Client> client;
};

TEST_F(VirtualRealClock, TheClockIsTheMonotonicClock) {
  const quint64 before = Monotonic();
  const quint64 now = MidiSystem::Virtual::Now();
  const quint64 host = MidiSystem::HostTimeNs();
  const quint64 after = Monotonic();
  EXPECT_LE(before, now);
  EXPECT_LE(now, host);
  EXPECT_LE(host, after);
  // The hand clock cannot move it.
  MidiSystem::Virtual::AdvanceClock(3600 * 1000 * kMs);
  const quint64 advanced = MidiSystem::Virtual::Now();
  EXPECT_LE(advanced, Monotonic());
}

// Sent out of order, they leave by stamp; equal stamps keep the order in
// which they were sent; none leaves before its stamp.
TEST_F(VirtualRealClock, MessagesLeaveByStampThenBySendOrder) {
  const quint64 t = MidiSystem::HostTimeNs() + kAhead;
  const struct {
    int number;
    quint64 stamp;
  } sends[] = {{5, t + 30 * kMs}, {1, t},          {4, t + 20 * kMs}, {2, t + 10 * kMs}, {6, t + 30 * kMs},
               {3, t + 10 * kMs}, {7, t + 30 * kMs}, {8, t + 30 * kMs}, {0, t - 10 * kMs}};
  std::map<int, quint64> stampOf;
  for (const auto& s : sends) {
    ASSERT_TRUE(client->Send(synth, Numbered(s.number), s.stamp));
    stampOf[s.number] = s.stamp;
  }
  const std::vector<Message> got = WaitForDelivered(std::size(sends));
  EXPECT_EQ(Numbers(got), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  for (const Message& m : got) {
    EXPECT_GE(m.TimeNs, stampOf[NumberOf(m)]) << NumberOf(m);
    EXPECT_EQ(m.Destination, QStringLiteral("Synth"));
    EXPECT_EQ(m.ClientName, QStringLiteral("Timing"));
  }
}

TEST_F(VirtualRealClock, ManyEqualStampsKeepTheirSendOrder) {
  const quint64 t = MidiSystem::HostTimeNs() + kAhead;
  std::vector<int> expected;
  for (int k = 0; k < 300; ++k) {
    // Two stamps, interleaved: each keeps its own send order.
    const bool later = k % 3 == 0;
    ASSERT_TRUE(client->Send(synth, Numbered(k), later ? t + 5 * kMs : t));
  }
  for (int k = 0; k < 300; ++k)
    if (k % 3 != 0) expected.push_back(k);
  for (int k = 0; k < 300; k += 3) expected.push_back(k);
  EXPECT_EQ(Numbers(WaitForDelivered(300)), expected);
}

// Stamp 0 and past stamps leave within the call, at the real time of the send.
TEST_F(VirtualRealClock, PastAndZeroStampsLeaveAtOnce) {
  const quint64 before = Monotonic();
  ASSERT_TRUE(client->Send(synth, Numbered(1), 0));
  ASSERT_TRUE(client->Send(synth, Numbered(2), before - 5 * kMs));
  ASSERT_TRUE(client->Send(synth, Numbered(3), before));
  const quint64 after = Monotonic();
  const std::vector<Message> got = MidiSystem::Virtual::Delivered();
  EXPECT_EQ(Numbers(got), (std::vector<int>{1, 2, 3}));
  for (const Message& m : got) {
    EXPECT_GE(m.TimeNs, before);
    EXPECT_LE(m.TimeNs, after);
  }
}

// A message sent at once right after an earlier one's stamp has passed comes
// after it, even when the delivery thread has not woken for it yet.
TEST_F(VirtualRealClock, AMessageSentAtOnceDoesNotOvertakeOneAlreadyDue) {
  for (int round = 0; round < 20; ++round) {
    MidiSystem::Virtual::ClearDelivered();
    const quint64 stamp = MidiSystem::HostTimeNs() + 2 * kMs;
    ASSERT_TRUE(client->Send(synth, Numbered(1), stamp));
    while (Monotonic() < stamp) {
    }
    ASSERT_TRUE(client->Send(synth, Numbered(2), 0));
    const std::vector<Message> got = WaitForDelivered(2);
    ASSERT_EQ(Numbers(got), (std::vector<int>{1, 2})) << "round " << round;
    EXPECT_GE(got[0].TimeNs, stamp);
  }
}

TEST_F(VirtualRealClock, AMessageForADestinationRemovedMeanwhileDoesNotArrive) {
  const QString other = MidiSystem::Virtual::AddDestination(QStringLiteral("Other"));
  const quint64 t = MidiSystem::HostTimeNs() + kAhead;
  ASSERT_TRUE(client->Send(other, Numbered(1), t));
  ASSERT_TRUE(client->Send(synth, Numbered(2), t + 5 * kMs));
  MidiSystem::Virtual::RemoveDestination(other);
  const std::vector<Message> got = WaitForDelivered(1);
  EXPECT_EQ(Numbers(got), (std::vector<int>{2}));
  EXPECT_FALSE(client->Send(other, Numbered(3), 0));
}

// Many threads send at once (as the song player does from its own thread
// while the windows send too): every message arrives exactly once, never
// before its stamp, and never after a message stamped later unless it was
// sent only after that one had left.
TEST_F(VirtualRealClock, SendersOnSeveralThreads) {
  constexpr int kThreads = 4, kEach = 400, kCount = kThreads * kEach;
  const quint64 t = MidiSystem::HostTimeNs() + 20 * kMs;
  // Stamps spread over 40 ms, the first ones already past when sent.
  const auto stampOf = [&](int k) { return t - 10 * kMs + quint64((k * 7919) % 40) * kMs; };
  std::vector<quint64> sentBy(kCount);
  std::vector<std::thread> senders;
  for (int th = 0; th < kThreads; ++th)
    senders.emplace_back([&, th] {
      for (int k = th * kEach; k < (th + 1) * kEach; ++k) {
        client->Send(synth, Numbered(k), stampOf(k));
        sentBy[size_t(k)] = Monotonic();
        MidiSystem::HostTimeNs();
      }
    });
  for (std::thread& s : senders) s.join();
  const std::vector<Message> got = WaitForDelivered(kCount);
  ASSERT_EQ(got.size(), size_t(kCount));
  std::vector<int> seen(kCount, 0);
  for (size_t b = 0; b < got.size(); ++b) {
    const int kb = NumberOf(got[b]);
    ++seen.at(size_t(kb));
    EXPECT_GE(got[b].TimeNs, stampOf(kb)) << kb;
    if (b > 0) {
      EXPECT_GE(got[b].TimeNs, got[b - 1].TimeNs);
    }
    for (size_t a = 0; a < b; ++a) {
      const int ka = NumberOf(got[a]);
      if (stampOf(ka) > stampOf(kb)) {
        EXPECT_LE(got[a].TimeNs, sentBy[size_t(kb)]) << ka << " before " << kb;
      }
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kCount);
}

// Switching off ends the thread and drops what waits; the hand clock is back
// where it stood, and works as before.
TEST_F(VirtualRealClock, SwitchingOffStopsTheThreadAndReturnsToTheHandClock) {
  ASSERT_TRUE(client->Send(synth, Numbered(1), MidiSystem::HostTimeNs() + 3600 * 1000 * kMs));
  MidiSystem::Virtual::UseRealClock(false);
  EXPECT_EQ(MidiSystem::Virtual::Now(), 1000000000ull);
  MidiSystem::Virtual::AdvanceClock(7200 * 1000 * kMs);
  ASSERT_TRUE(client->Send(synth, Numbered(2), MidiSystem::Virtual::Now() + 5 * kMs));
  EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty());
  MidiSystem::Virtual::AdvanceClock(5 * kMs);
  const std::vector<Message> got = MidiSystem::Virtual::Delivered();
  EXPECT_EQ(Numbers(got), (std::vector<int>{2}));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].TimeNs, 1000000000ull + 7200 * 1000 * kMs + 5 * kMs);

  // Messages waiting on the hand clock are dropped when the real clock starts.
  ASSERT_TRUE(client->Send(synth, Numbered(3), MidiSystem::Virtual::Now() + 1));
  MidiSystem::Virtual::UseRealClock(true);
  MidiSystem::Virtual::UseRealClock(true);  // already on: one thread still
  MidiSystem::Virtual::UseRealClock(false);
  MidiSystem::Virtual::AdvanceClock(kMs);
  EXPECT_EQ(Numbers(MidiSystem::Virtual::Delivered()), (std::vector<int>{2}));
}

// Both resets end the mode, with messages still waiting for the thread, and
// leave the hand clock at 1 s.
TEST_F(VirtualRealClock, ResetsEndTheRealClock) {
  const std::function<void()> resets[] = {[] { MidiSystem::Virtual::Reset(); },
                                          [] { platform::ResetAllModules(); }};
  for (const auto& reset : resets) {
    MidiSystem::Virtual::UseRealClock(true);
    synth = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
    ASSERT_TRUE(client->Send(synth, Numbered(1), MidiSystem::HostTimeNs() + 3600 * 1000 * kMs));
    reset();
    EXPECT_EQ(MidiSystem::Virtual::Now(), 1000000000ull);
    MidiSystem::Virtual::AdvanceClock(kMs);
    EXPECT_EQ(MidiSystem::Virtual::Now(), 1000000000ull + kMs);
    EXPECT_TRUE(MidiSystem::Virtual::Delivered().empty());
  }
  // Switched on and off many times, each time with work for the thread.
  synth = MidiSystem::Virtual::AddDestination(QStringLiteral("Synth"));
  for (int k = 0; k < 200; ++k) {
    MidiSystem::Virtual::UseRealClock(true);
    client->Send(synth, Numbered(k), MidiSystem::HostTimeNs() + quint64(k % 3) * kMs / 2);
    MidiSystem::Virtual::UseRealClock(false);
  }
}

}  // namespace
