// FFmpeg's decoding libraries, FluidSynth, PortAudio and JACK come in when
// the decoder, the synthesizer or the sound output first needs them, not
// with the program: every function they call is found, the first call from
// any number of threads loads them once, and the program itself does not
// name them among the libraries it needs at its start (they and the
// libraries they bring were most of its start-up time).
#include <elf.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <thread>
#include <vector>

#include "platform/media/FFmpegLibrary.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/SoundLibraries.h"

namespace {

// Get() called from many threads at once: each sees the same table.
template <typename Table>
const Table* FromManyThreads(const Table* (*get)()) {
  std::vector<const Table*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (auto& result : seen) threads.emplace_back([&result, get] { result = get(); });
  for (auto& t : threads) t.join();
  for (const Table* other : seen)
    if (other != seen.front()) return nullptr;
  return seen.front();
}

// The DT_NEEDED names of a 64-bit ELF file; empty when it cannot be read.
QStringList NeededLibraries(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray elf = file.readAll();
  if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)) || !elf.startsWith("\x7f" "ELF")) return {};
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(elf.constData());
  auto section = [&](int i) {
    return reinterpret_cast<const Elf64_Shdr*>(elf.constData() + header->e_shoff + qsizetype(i) * header->e_shentsize);
  };
  QStringList needed;
  for (int i = 0; i < header->e_shnum; ++i) {
    const Elf64_Shdr* dynamic = section(i);
    if (dynamic->sh_type != SHT_DYNAMIC) continue;
    const Elf64_Shdr* strings = section(int(dynamic->sh_link));
    const auto* entries = reinterpret_cast<const Elf64_Dyn*>(elf.constData() + dynamic->sh_offset);
    for (size_t k = 0; k < dynamic->sh_size / sizeof(Elf64_Dyn) && entries[k].d_tag != DT_NULL; ++k)
      if (entries[k].d_tag == DT_NEEDED)
        needed << QString::fromLatin1(elf.constData() + strings->sh_offset + entries[k].d_un.d_val);
  }
  return needed;
}

TEST(MediaLibraries, EveryFunctionTheDecoderAndTheSynthesizerCallIsFoundAndTheLibrariesLoadOnce) {
  const auto* ffmpeg = FromManyThreads(&platform::media::ffmpeg::Get);
  ASSERT_NE(ffmpeg, nullptr);
#define EXPECT_FOUND(library, name) EXPECT_NE(ffmpeg->name, nullptr) << #library " " #name;
  QUORVANE_FFMPEG_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  // They are FFmpeg's own, not look-alikes: the library answers as FFmpeg does.
  EXPECT_EQ(ffmpeg->av_get_exact_bits_per_sample(AV_CODEC_ID_PCM_S16LE), 16);

  const auto* fluid = FromManyThreads(&platform::media::fluidsynth::Get);
  ASSERT_NE(fluid, nullptr);
#define EXPECT_FOUND(name) EXPECT_NE(fluid->name, nullptr) << #name;
  QUORVANE_FLUIDSYNTH_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  fluid_settings_t* settings = fluid->new_fluid_settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(fluid->fluid_settings_setnum(settings, "synth.gain", 0.5), FLUID_OK);
  fluid->delete_fluid_settings(settings);
}

TEST(MediaLibraries, EveryFunctionTheSoundOutputCallsIsFoundAndTheLibrariesLoadOnce) {
  const auto* jack = FromManyThreads(&platform::media::jacklib::Get);
  ASSERT_NE(jack, nullptr);
#define EXPECT_FOUND(name) EXPECT_NE(jack->name, nullptr) << #name;
  QUORVANE_JACK_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  const auto* portaudio = FromManyThreads(&platform::media::portaudiolib::Get);
  ASSERT_NE(portaudio, nullptr);
#define EXPECT_FOUND(name) EXPECT_NE(portaudio->name, nullptr) << #name;
  QUORVANE_PORTAUDIO_FUNCTIONS(EXPECT_FOUND)
#undef EXPECT_FOUND
  // PortAudio's own: it sets up (with or without a card) and ends as PortAudio does.
  ASSERT_EQ(portaudio->Pa_Initialize(), paNoError);
  EXPECT_EQ(portaudio->Pa_Terminate(), paNoError);
  EXPECT_EQ(portaudio->Pa_Terminate(), paNotInitialized);
}

TEST(MediaLibraries, TheProgramDoesNotLoadTheDecodingSynthesizerAndSoundOutputLibrariesAtItsStart) {
  const QStringList needed = NeededLibraries(QStringLiteral(QUORVANE_PROGRAM));
  ASSERT_FALSE(needed.isEmpty()) << "cannot read " << QUORVANE_PROGRAM;
  EXPECT_TRUE(needed.contains(QStringLiteral("libQt6Core.so.6"))) << needed.join(' ').toStdString();
  for (const char* library : {"libavformat", "libavcodec", "libswresample", "libfluidsynth", "libportaudio", "libjack"})
    EXPECT_FALSE(needed.join(' ').contains(QLatin1String(library))) << library << " in " << needed.join(' ').toStdString();
}

}  // namespace
