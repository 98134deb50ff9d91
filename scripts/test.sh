#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
root="$(pwd)"
cd "${BUILD_DIR:-build}"
# Widget tests draw offscreen; nothing needs a display.
export QT_QPA_PLATFORM=offscreen
# The PortAudio output's tests play to a JACK server of their own, which keeps
# its periods only when the tests around it leave it the machine: they run
# after the others, one at a time.
jack_tests='^MediaJackOutput(Loss|Rate)?\.'
ctest --output-on-failure -j "$(nproc)" --timeout 300 -E "$jack_tests"
ctest --output-on-failure --timeout 300 -R "$jack_tests"
# A test program under a real X server of the given screen size and a window
# manager: how windows stack, take the focus and fit their screen.
under_window_manager() {
  local screen=$1 program=$2
  shift 2
  QT_QPA_PLATFORM=xcb bash "$root/scripts/with-xvfb.sh" "-screen 0 ${screen}x24" \
    bash "$root/scripts/with-window-manager.sh" "./tests/$program" "$@"
}
# How the floating windows stack and take the focus needs a real X server and
# window manager (offscreen those tests skip themselves).
under_window_manager 1600x1200 test_ui_mainwindow_windows --gtest_filter='UnderWindowManager.*:SoundOutputUnderWindowManager.*'
# The notices of a serial line lost and back mid-show: above the main
# window, which keeps the focus.
under_window_manager 1600x1200 test_footcontroller_windows --gtest_filter='SerialLineUnderWindowManager.*'
# The program started a second time on the same settings: the running copy
# comes to the front with what the second was given (under ctest those tests
# see no window manager and skip themselves).
under_window_manager 1600x1200 test_program
# Playlist commands typed on the keyboard into the main window in front.
under_window_manager 1600x1200 test_playlist_windows --gtest_filter='PlaylistUnderWindowManager.*'
# A show's stage notice over the main window, with the keys still reaching it.
under_window_manager 1600x1200 test_engine_windows --gtest_filter='ShowUnderWindowManager.*'
# Every notice and informing box whole within the screen's free area, its OK
# included, and drawn there (the root window's pixels): on a large screen and
# on a laptop screen at 150 %.
under_window_manager 1920x1080 test_app_windows --gtest_filter='NoticesUnderWindowManager.*'
QT_SCALE_FACTOR=1.5 under_window_manager 1366x768 test_app_windows --gtest_filter='NoticesUnderWindowManager.*'
# The sound output lost and stalled mid-show over the real main window, on
# those two screens.
under_window_manager 1920x1080 test_ui_mainwindow_windows --gtest_filter='SoundOutputUnderWindowManager.*'
QT_SCALE_FACTOR=1.5 under_window_manager 1366x768 test_ui_mainwindow_windows --gtest_filter='SoundOutputUnderWindowManager.*'
# What the user meets at the screen's edges, on a large screen and on a laptop
# screen at 150 %: the main window within the screen with the header its
# width gives and its transport in sight, the lyric window whole, the menu bar
# drawn while a file dialog is up.
under_window_manager 1920x1080 test_ui_mainwindow_windows --gtest_filter='ScreenEdgesUnderWindowManager.*'
QT_SCALE_FACTOR=1.5 under_window_manager 1366x768 test_ui_mainwindow_windows --gtest_filter='ScreenEdgesUnderWindowManager.*'
# Where the editors open, framed by the window manager: on the smallest screen
# the program is made for and on a large one.
for screen in 1280x720 1920x1080; do
  under_window_manager ${screen} test_ui_mainwindow_windows --gtest_filter='EditorsUnderWindowManager.*'
done
# A laptop screen at 150 %: every window within the screen (scrolled where
# its design is larger), Escape on Preferences, the focus drawn after Tab; and
# a size stored there not taken back at scale 1.
QT_SCALE_FACTOR=1.5 under_window_manager 1366x768 test_ui_mainwindow_windows --gtest_filter='SmallScreenUnderWindowManager.*:StoredSizeUnderWindowManager.*'
under_window_manager 1366x768 test_ui_mainwindow_windows --gtest_filter='StoredSizeUnderWindowManager.*'
# The pointer's text cursor over Song Info's field during a show, and a screen
# added during one (a monitor xrandr adds to the display): loaded at
# start, it reads no cursor-theme file on the show's thread.
under_window_manager 1600x1200 test_songinfo_windows --gtest_filter='PointerUnderWindowManager.*'
# A quit the user cancels leaves the editor and the main window on the screen;
# the real program tells settings it cannot write before it ends.
under_window_manager 1600x1200 test_ui_mainwindow_windows --gtest_filter='QuitUnderWindowManager.*:ProgramUnderWindowManager.*'
# The lyric window on the second of two monitors, above the main window
# without its focus (offscreen, under ctest, those tests skip themselves).
QT_QPA_PLATFORM=xcb bash "$root/scripts/with-xvfb.sh" "-noreset -screen 0 2880x1200x24" \
  bash "$root/scripts/with-two-monitors.sh" 1600x1200+0+0 1280x1024+1600+0 \
  bash "$root/scripts/with-window-manager.sh" ./tests/test_lyrics_windows --gtest_filter='UnderWindowManager.*'
# Keystrokes into a real X client, found and raised through the window
# manager (under ctest those tests see no display and skip themselves).
under_window_manager 1280x1024 test_x11
