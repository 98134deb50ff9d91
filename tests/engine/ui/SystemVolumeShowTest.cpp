// The header's system volume slider moved, and its poll ticking, during a
// show and while none runs: the mixer (a device that may keep its caller
// waiting, here one that keeps its level in a file) is written and read by
// a worker, never on the show's thread; it gets the slider's latest value,
// and a reading taken before the slider moved does not take it back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/qtestmouse.h>
#include <atomic>
#include <memory>
#include <optional>

#include "app/util/SystemFacts.h"
#include "platform/Timer.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/controls/SuperSlider.h"

namespace {

// A mixer whose level is a file: each reading and each write of it reaches
// the disk, as the real one reaches its device.
class FileMixer final : public GlobalMethods::SystemMixer {
 public:
  explicit FileMixer(QString path) : path_(std::move(path)) { Write(0.5); }
  std::optional<double> Read() override {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toDouble();
  }
  bool Write(double volume) override {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(QByteArray::number(volume));
    ++writes;
    return true;
  }
  std::optional<bool> GetMute() override { return false; }
  bool SetMute(bool) override { return true; }
  std::atomic<int> writes{0};

 private:
  const QString path_;
};

class SystemVolumeShowTest : public ShowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    mixer = std::make_shared<FileMixer>(folder.filePath(QStringLiteral("level")));
    GlobalMethods::SetSystemMixer(mixer);
    ShowFixture::SetUp();
    ASSERT_EQ(window->SystemVolume->Value(), 50);
    AddSong("Ballad", "On", 60.0);
    AddSong("Second", "On", 60.0);
    window->Playlist->SetListIndex(0);
    Run(0.2);
  }
  void TearDown() override {
    ShowFixture::TearDown();
    GlobalMethods::SetSystemMixer(nullptr);
  }
  // The slider clicked where `share` of its width lies, as a hand moves it.
  int ClickSlider(double share) {
    SuperSlider* slider = window->SystemVolume;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(int(slider->width() * share), slider->height() / 2));
    return slider->Value();
  }

  QTemporaryDir folder;
  std::shared_ptr<FileMixer> mixer;
};

}  // namespace

TEST_F(SystemVolumeShowTest, TheSliderAndItsPollLeaveTheMixerToAWorkerAndTheLatestValueStays) {
  const struct {
    const char* name;
    bool show;
  } cases[] = {{"during a show", true}, {"with no show running", false}};
  // The poll, as the opening starts it when the volume can be read back.
  window->SystemVolumeCheck->SetPeriod(500);
  window->SystemVolumeCheck->SetMode(platform::Timer::ModeMultiple);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.show) {
      window->PlayButtonPressed();
      Run(0.1);
      ASSERT_TRUE(window->ShowIsRunning);
    }
    const int before = mixer->writes;
    int last = 0;
    {
      testsupport::FileCalls calls;
      // Moved along, the poll ticking in between.
      for (double share : {0.2, 0.8, 0.4, 0.6}) {
        last = ClickSlider(share);
        Run(0.3);
      }
      // A tick whose reading is on its way when the slider moves once more.
      Run(0.5);
      last = ClickSlider(0.3);
      calls.Stop();
      EXPECT_EQ(calls.Count(), 0) << "the show thread's file calls:\n" << calls.Report();
    }
    window->SystemVolumeLinkage.Finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->ShowIsRunning, c.show);
    EXPECT_EQ(window->SystemVolume->Value(), last) << "a reading took the slider back";
    ASSERT_TRUE(mixer->Read());
    EXPECT_DOUBLE_EQ(*mixer->Read(), last / 100.0);
    EXPECT_GT(mixer->writes, before);
    EXPECT_LE(mixer->writes, before + 5);
    window->StopButtonPressed();
    Run(0.1);
  }
}
