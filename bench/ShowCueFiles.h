#pragma once
// Cue files of a show's size for the show benchmarks (--show-cues): a light
// show with a row every half second for the song's length, channel 2 fading
// all the time (so the light sender writes at least every tick), a lyric
// file with a line every half second, a MIDI cue list and a hotkey sequence
// with a row every half second; and the song database those shows keep, with a second
// connection that can hold it locked (a backup tool, another copy of the
// program).
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/util/TextRoutines.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricRichText.h"
#include "platform/FolderItem.h"
#include "playlist/DatabaseModule.h"
#include "tests/support/ShowSizedCues.h"

namespace benchshow {

// "hh:mm:ss" and the milliseconds after `beforeMilliseconds`.
inline QString CueClock(int ms, QChar beforeMilliseconds) { return showcues::Clock(ms, beforeMilliseconds); }

// How many half-second rows a song of `seconds` has (at least two).
inline int CueRows(double seconds) { return std::max(2, int(seconds * 2)); }

// Channel 3's value in the light show's row i: the row's own among its
// neighbours, so that the row's frame is found on the line.
inline int ShowRowValue(int row) { return 1 + row % 250; }

// The light show: row i at i/2 s (from 0.5 s when `startRow` is false);
// channel 1 is `startValue` at 0 s and `lateValue` at 0.5 s and stays; channel
// 2 fades to 250 and back to 0 in turn, each fade a second long, so that one
// always runs; channel 3 jumps to the row's own value (ShowRowValue); the
// other channels are left as they are (999).
inline QByteArray ShowLightShow(double seconds, bool startRow, int startValue, int lateValue) {
  QByteArray bytes = "Version=6\r";
  for (int i = startRow ? 0 : 1; i < CueRows(seconds); ++i) {
    QStringList fields{QStringLiteral("Look %1").arg(i), CueClock(i * 500, '.')};
    fields << QString::number(i == 0 ? startValue : i == 1 ? lateValue : 999) << QString::number(i % 2 ? 250 : 0)
           << QString::number(ShowRowValue(i));
    for (int c = 4; c <= 32; ++c) fields << QStringLiteral("999");
    fields << QString::number(i * 0.5, 'f', 3);
    fields << QStringLiteral("0") << QStringLiteral("1");
    for (int c = 3; c <= 32; ++c) fields << QStringLiteral("0");
    fields << QStringLiteral("3") << QStringLiteral("0");
    bytes += fields.join('\t').toUtf8() + '\r';
  }
  return bytes;
}

// The hotkey sequence: a key every half second, to a window that is not there.
inline QByteArray ShowHotkeys(double seconds) {
  QByteArray bytes;
  for (int i = 0; i < CueRows(seconds); ++i)
    bytes += QStringList{QStringLiteral("Key %1").arg(i), CueClock(i * 500, ':'), QString::number(i * 0.5, 'f', 3),
                         QStringLiteral("Slides"), QStringLiteral("<right>"), QStringLiteral("No"),
                         QStringLiteral("Show Window"), QStringLiteral("0")}
                 .join('\t')
                 .toUtf8() +
             '\r';
  return bytes;
}

// The MIDI cue list: the same message to "Synth A" every half second.
inline QByteArray ShowMidiEvents(double seconds) {
  QByteArray bytes;
  for (int i = 0; i < CueRows(seconds); ++i) {
    QString row = QStringLiteral("Cue %1\t%2\t1\tSynth A\t0\t5\t0").arg(i).arg(CueClock(i * 500, ':'));
    for (int slot = 2; slot <= 6; ++slot) row += QStringLiteral("\t0\tNone Selected\t0\t0\t0");
    bytes += (row + '\t' + showcues::HalfSeconds(i)).toUtf8() + "\t1\r";  // its seconds, its colour
  }
  return bytes;
}

// The lyric file of `title`: "<title> line i" at i/2 s (in the lyrics folder
// set in the preferences).
inline bool WriteShowLyrics(const QString& title, double seconds) {
  std::vector<LyricRow> rows;
  for (int i = 0; i < CueRows(seconds); ++i)
    rows.push_back({GlobalMethods::MakeRichText(QStringLiteral("%1 line %2").arg(title).arg(i)),
                    GlobalMethods::TimeCode(i * 0.5), QString::number(i * 0.5), QStringLiteral("0")});
  return LyricFile::Write(LyricFile::FileForTitle(title, LyricFile::Kind::Version4), LyricFile::Kind::Version4, rows);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A second connection to the song database, on a thread of its own, that
// takes "begin exclusive" on Lock() and lets it go on Unlock().
class DatabaseHolder {
 public:
  DatabaseHolder() : thread_([this] { Run(); }) {}
  ~DatabaseHolder() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      want_ = Want::Quit;
    }
    changed_.notify_all();
    thread_.join();
  }
  DatabaseHolder(const DatabaseHolder&) = delete;
  DatabaseHolder& operator=(const DatabaseHolder&) = delete;
  void Lock() { Ask(Want::Locked); }
  void Unlock() { Ask(Want::Free); }
  // Whether the lock was taken (after Lock()), or the error.
  bool Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }
  QString Error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

 private:
  enum class Want { Free, Locked, Quit };
  void Ask(Want w) {
    std::unique_lock<std::mutex> lock(mutex_);
    want_ = w;
    changed_.notify_all();
    // Until the thread has done it.
    done_.wait(lock, [&] { return doneWant_ == w; });
  }
  void Run() {
    const QString name = QStringLiteral("bench lock holder");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(DatabaseModule::SongDatabaseFile().Path());
      const bool open = db.open();
      QSqlQuery query(db);
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        changed_.wait(lock, [&] { return want_ != doneWant_; });
        const Want w = want_;
        if (w == Want::Quit) break;
        if (w == Want::Locked) {
          held_ = open && query.exec(QStringLiteral("begin exclusive"));
          if (!held_) error_ = open ? query.lastError().text() : db.lastError().text();
        } else if (held_) {
          query.exec(QStringLiteral("rollback"));
          held_ = false;
        }
        doneWant_ = w;
        done_.notify_all();
      }
      if (held_) query.exec(QStringLiteral("rollback"));
      doneWant_ = Want::Quit;
      done_.notify_all();
      query = QSqlQuery();
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_, done_;
  Want want_ = Want::Free, doneWant_ = Want::Free;
  bool held_ = false;
  QString error_;
  std::thread thread_;
};

}  // namespace benchshow
