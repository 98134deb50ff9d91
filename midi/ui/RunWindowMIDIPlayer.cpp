// The main window's side of the MIDI song player: starting it on the playing
// row, keeping what it reads of the row up to date, carrying out on this
// thread what it reports from its own, the header and the play button while
// it plays, and going on to the next MIDI song of the playlist.
#include <QDate>
#include <QPainter>
#include <QSlider>

#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "engine/ShowCueList.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MainWindowMIDI.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/PlayMIDI.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/Mailbox.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// The row's song is a MIDI song (told by its row: the disk is not asked).
bool IsMIDISongRow(platform::ListBox& playlist, int row) {
  return playlist.Cell(row, PlaylistRow::FileTypeString).compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void RunWindowMIDIPlayer::RefreshPlayingRow() {
  RunWindow& w = Self();
  if (!PlayingRowState) PlayingRowState = std::make_shared<MIDIPlayer::PlayingRow>();
  const int row = w.IndexOfPlayingSong;
  const auto cell = [&](int column) { return Playlist->Cell(row, column); };
  MIDIPlayer::RowSettings settings;
  settings.enabledTracks = cell(PlaylistRow::MIDITrackEnableString);
  if (settings.enabledTracks.isEmpty()) settings.enabledTracks = QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  settings.originalInstruments = cell(PlaylistRow::OriginalMIDIInstrumentString);
  settings.instruments = cell(PlaylistRow::ModifiedMIDIInstrumentString);
  settings.transpose = cell(PlaylistRow::MIDITransposeString);
  settings.songVolume = platform::Val(cell(PlaylistRow::Vol));
  settings.systemVolume = SystemVolume ? SystemVolume->Value() : 100;
  // The tuning pop-up's slider holds the song's tuning negated.
  const int songTuning = w.TuningControlWindow ? -w.TuningControlWindow->Slider1->value() : w.LoadedSongTuning;
  // A tuning cell far outside any int is held to it, and so is the sum.
  settings.tuning = platform::ToInt32(double(w.GlobalTuningSetting) + songTuning);
  PlayingRowState->Set(settings, cell(PlaylistRow::StopOnOff), row == -2);
}

void RunWindowMIDIPlayer::StartMIDISongPlayer(int startNote) {
  RunWindow& w = Self();
  RefreshPlayingRow();
  w.Show.SetLooperPlays(true);
  w.Show.Start(StartReason::ExternalMIDI);
  const int row = w.IndexOfPlayingSong;
  const std::shared_ptr<MIDIPlayer::PlayingRow> state = PlayingRowState;

  // What the player reports from its thread runs on the window's, unless the
  // window is gone by then.
  const std::shared_ptr<platform::Mailbox> window = platform::Mailbox::For(this);
  MIDIPlayer::PlayMIDI::Host host;
  host.Settings = [state] { return state->Settings(); };
  host.EndingMode = [state] { return state->EndingMode(); };
  host.ShowStopped = [state] { return state->ShowStopped(); };
  host.PassStarting = [this, window, row](int) {
    window->Post([this, row] {
      // The cues of the song fire again from its start.
      if (PLLyricList) PLLyricList->SetListIndex(-1);
      for (ShowCueList* list : {static_cast<ShowCueList*>(LightShowSequence),
                                static_cast<ShowCueList*>(MIDIEventSequence),
                                static_cast<ShowCueList*>(HotkeySequence)})
        if (list) list->SetListIndex(-1);
      DatabaseModule::SaveCountAndDateToDatabase(row);
    });
  };
  // Only the newest position matters: one update waits at a time.
  auto position = std::make_shared<std::atomic<double>>(0);
  auto pending = std::make_shared<std::atomic<bool>>(false);
  host.MoviePosition = [this, window, position, pending](double seconds) {
    *position = seconds;
    if (pending->exchange(true)) return;
    window->Post([this, position, pending] {
      *pending = false;
      WaveformPlayer1->SetPosition(*position);
    });
  };
  host.LastEventSent = [this, window] {
    window->Post([this] { WaveformPlayer1->SetPosition(WaveformPlayer1->Duration()); });
  };
  host.PlayingOut = [this, window](bool flashing) {
    window->Post([this, flashing] {
      // The loop ending of the show, as the looper's wait notes it (of a
      // show still on: a stop meanwhile has ended it).
      ShowEngine& show = Self().Show;
      if (!flashing)
        show.LoopEndingOver();
      else if (show.Running())
        show.LastPassPlaysOut();
      PlayButtonFlashing = flashing;
      FlashPlayButton();
    });
  };

  MIDIPlayer::PlayMIDI::SongStart start;
  start.startNote = startNote;
  start.resetControllers = PrefsStore::GetPrefBoolean(QStringLiteral("MIDIReset"), true);
  start.songVolume = platform::ValInt(Playlist->Cell(row, PlaylistRow::Vol));
  start.sendPreEvents = MIDIPlayer::SendMIDIPreEventsFlag;
  start.notesOffAtEnd = MIDIPlayer::SendMIDINotesOffFlag;

  // While the song plays the row is read again ten times a second, so that
  // changes of volume, tuning and ending mode reach the player.
  RefreshTimcodeTimer->SetPeriod(100);
  RefreshTimcodeTimer->SetMode(platform::Timer::ModeMultiple);

  auto player = std::make_shared<MIDIPlayer::PlayMIDI>(std::move(host));
  ExternalMIDIPlayer = player;
  // A player ended at once to make way for another reports its ending all
  // the same; by then it may be gone and another made at its address, so it
  // is known by its own reference, not by its address.
  const std::weak_ptr<MIDIPlayer::PlayMIDI> which = player;
  player->Start(start, [this, window, which](MIDIPlayer::PlayMIDI::Ending ending) {
    window->Post([this, ending, which] {
      if (const std::shared_ptr<MIDIPlayer::PlayMIDI> ended = which.lock()) MIDISongEnded(int(ending), ended.get());
    });
  });
}

void RunWindowMIDIPlayer::StopMIDISongPlayer() {
  if (ExternalMIDIPlayer) ExternalMIDIPlayer->StopLoopedAudio = true;
}

namespace {

// The MIDI song that ended goes on: the show's next song is handed over to.
// True when it is a MIDI song, now playing on; false when the run ends (the
// show stopped, or a song of another kind follows, which the show starts).
bool HandOverToNextMIDISong(RunWindow& w) {
  platform::ListBox* Playlist = w.Playlist;
  const int previous = w.IndexOfPlayingSong;
  // The song that follows is chosen, passed over and told, or the show
  // stopped, as the players' hand-over does it: only opening it is this
  // player's own (it plays from the parse it switches to).
  bool otherKind = false;
  ShowEngine::HandOverSteps steps;
  steps.open = [&w, Playlist, &otherKind](int row) {
    if (!IsMIDISongRow(*Playlist, row)) {
      otherKind = true;
      return true;
    }
    // Read ahead when it was chosen to follow: the show's thread goes to no disk for it.
    MIDISongReadAhead::Song song = w.ExternalMIDISongs.Take(w.SongRows.ExternalMIDICellsOf(row), ReadAheadLook::AsLooked);
    if (!song.file || !song.parse.song) return false;
    const QString reference = song.parse.song->File;
    MIDIPlayer::AdoptMIDIFileOfRow(std::move(song.parse));
    return MIDIPlayer::SwitchBuffer(reference);
  };
  steps.tellPassedOver = [&w](int row, const ShowEngine::PassedOver& passed) { w.TellPassedOver(row, passed); };
  // The run of the song that ended is over: the hand-over opens the next song.
  w.Show.SetLooperPlays(false);
  const ShowEngine::NextSong next = w.Show.HandOver(Playlist->ListIndex(), Playlist->ListCount(), steps);
  // Stopped (no song left to open): the run ends with the show.
  if (next.stopped || next.row < 0) {
    if (previous >= 0) Playlist->InvalidateCell(previous, -1);
    return false;
  }
  const int row = next.row;
  if (otherKind) {
    // A song of another kind after those passed over: the show starts it
    // once the run is over, as the song after this one.
    if (Playlist->ListIndex() != row) {
      w.IgnorePlaylistChangeEvent = true;
      Playlist->SetListIndex(row);
    }
    if (previous >= 0) Playlist->InvalidateCell(previous, -1);
    return false;
  }
  w.Show.SetLooperPlays(true);
  w.Show.SetPlayingRow(row);
  w.CountPlay(row, QDate::currentDate());
  Playlist->InvalidateCell(previous, -1);
  w.ButtonViewCanvas1->SetButtonPlaying(row + 1);
  // The cue lists of the song that follows (each fill empties its list).
  w.FillLyricList();
  w.FillLightshowSequence();
  w.FillMIDIEventSequence();
  w.FillHotkeySequence();
  w.DisplayTimeZeroLyric();
  w.UpdateDisplayInfo();
  Playlist->SetListIndex(next.afterNext);
  w.StartMIDISongPlayer(0);
  return true;
}

}  // namespace

void RunWindowMIDIPlayer::MIDISongEnded(int endingValue, const MIDIPlayer::PlayMIDI* player) {
  if (!ExternalMIDIPlayer || ExternalMIDIPlayer.get() != player) return;
  const auto ending = MIDIPlayer::PlayMIDI::Ending(endingValue);
  RunWindow& w = Self();
  if (ExternalMIDIPlayer) ExternalMIDIPlayer->Join();
  PlayButtonFlashing = false;
  const QString mode = Playlist->Cell(w.IndexOfPlayingSong, PlaylistRow::StopOnOff);
  // A MIDI song that follows plays on at once, chosen by the show's one
  // hand-over; a song of another kind is started by the show after the run.
  if (ending == MIDIPlayer::PlayMIDI::Ending::NextSong && !w.StopButtonWasPressed && w.Show.Running() &&
      IsMIDISongRow(*Playlist, std::max(0, Playlist->ListIndex())) && HandOverToNextMIDISong(w))
    return;
  // The end of the run (an audio song that follows is started by the show).
  if (ending == MIDIPlayer::PlayMIDI::Ending::NextSong && MIDIPlayer::SendMIDINotesOffFlag)
    MIDIPlayer::SendAllMIDINotesOffCM();
  w.Show.SetLooperPlays(false);
  MIDIPlayer::MIDIIsPlaying = false;
  if (mode != QLatin1String("Off")) WaveformPlayer1->StopMovie();
  RefreshTimcodeTimer->SetMode(platform::Timer::ModeOff);
  ExternalMIDIPlayer.reset();
  FlashPlayButton();
  // The run is over: a song of another kind that follows is started by the
  // show, else the show ends with the selected song made ready.
  const int playing = w.IndexOfPlayingSong;
  w.FinalEventCheck();
  if (ending == MIDIPlayer::PlayMIDI::Ending::NextSong && !w.StopButtonWasPressed && playing >= 0) {
    w.ContinueWithNextSong();
    return;
  }
  w.Show.SongEnded();
  if (playing >= 0 && !w.PlayButtonIconStatus) w.StopShowFrom(playing, StopReason::End);
}

void RunWindowMIDIPlayer::UpdateDisplayInfo() {
  RunWindow& w = Self();
  const int r = w.IndexOfPlayingSong;
  w.TuningLoopRightPosition = w.SoundingPlayer()->Duration();
  if (w.VolumeControlWindow)
    w.VolumeControlWindow->Slider1->setValue(platform::ToInt32(100 - platform::Val(Playlist->Cell(r, PlaylistRow::Vol))));
  if (w.TuningControlWindow)
    w.TuningControlWindow->Slider1->setValue(platform::ToInt32(-platform::Val(Playlist->Cell(r, PlaylistRow::Tun))));
  w.MostRecentSongTitle = Playlist->Cell(r, PlaylistRow::Song);
  HeaderControlsBackground->update();
}

void RunWindowMIDIPlayer::FlashPlayButton() {
  const QPixmap on = Pictures::Get(QStringLiteral("PlayButtonOn"));
  if (on.isNull()) return;
  if (!PlayButtonFlashing) {
    PlayButton->SetBackdrop(on);
    return;
  }
  const int grey = MIDIPlayer::PlayButtonFlashGrey(platform::Clock::NowMicroseconds());
  PlayButton->SetBackdrop(FlashedPlayButton(on, grey));
}

QPixmap RunWindowMIDIPlayer::FlashedPlayButton(const QPixmap& on, int grey) {
  QPixmap out = on;
  // The mask grey is the tint's transparency; above 255 there is no tint.
  const double opacity = std::clamp(1.0 - grey / 255.0, 0.0, 1.0);
  if (opacity <= 0) return out;
  QPainter p(&out);
  p.setOpacity(opacity);
  p.fillRect(QRect(4, 5, on.width() - 8, on.height() - 10), QColor(255, 116, 14));
  return out;
}
