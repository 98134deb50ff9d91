#pragma once
// Signing keys and zip archives made at test time for the update tests.
#include <openssl/evp.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <memory>
#include <vector>

namespace updatetest {

// A fresh Ed25519 key pair.
class TestKey {
 public:
  TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

  QString PublicBase64() const {
    unsigned char raw[32];
    size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_.get(), raw, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
  }

  QByteArray Sign(const QByteArray& data) const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
    EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                   size_t(data.size()));
    return QByteArray(reinterpret_cast<const char*>(signature), int(length));
  }

 private:
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key_;
};

struct Entry {
  QString name;        // a name ending in "/" is a folder
  QByteArray data;     // a link's target for links
  bool symlink = false;
  quint8 host = 3;     // the host kind of the central directory's "made by" (3: Unix)
  // The host byte of the central directory's "version needed to extract":
  // the system whose format the entry is stored in (2: VMS, about which
  // unzip asks before extracting).
  quint8 storedFor = 0;
  // Marked as encrypted (a 12-byte header before the data): unzip asks for
  // the password on the terminal.
  bool encrypted = false;
};

inline quint32 Crc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : data) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A zip archive of stored (uncompressed) entries, made by a Unix zipper
// unless an entry names another host.
inline QByteArray ZipBytes(const std::vector<Entry>& entries) {
  QByteArray out, directory;
  auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  auto u32 = [&](QByteArray& b, quint32 v) {
    u16(b, quint16(v & 0xFFFF));
    u16(b, quint16(v >> 16));
  };
  for (const Entry& e : entries) {
    const QByteArray name = e.name.toUtf8();
    const quint32 crc = Crc32(e.data);
    const quint32 offset = quint32(out.size());
    const quint16 flags = e.encrypted ? 1 : 0;
    const QByteArray stored = e.encrypted ? QByteArray(12, '\x5a') + e.data : e.data;
    u32(out, 0x04034b50u);
    u16(out, 20); u16(out, flags); u16(out, 0); u16(out, 0); u16(out, 0x21);
    u32(out, crc); u32(out, quint32(stored.size())); u32(out, quint32(e.data.size()));
    u16(out, quint16(name.size())); u16(out, 0);
    out.append(name).append(stored);
    const quint32 mode = e.symlink ? 0120777u : e.name.endsWith('/') ? 040755u : 0100755u;
    u32(directory, 0x02014b50u);
    u16(directory, quint16((e.host << 8) | 20)); u16(directory, quint16((e.storedFor << 8) | 20));
    u16(directory, flags); u16(directory, 0);
    u16(directory, 0); u16(directory, 0x21);
    u32(directory, crc); u32(directory, quint32(stored.size())); u32(directory, quint32(e.data.size()));
    u16(directory, quint16(name.size())); u16(directory, 0); u16(directory, 0); u16(directory, 0);
    u16(directory, 0);
    u32(directory, (mode << 16) | (e.name.endsWith('/') ? 0x10u : 0u));
    u32(directory, offset);
    directory.append(name);
  }
  const quint32 directoryOffset = quint32(out.size());
  out.append(directory);
  u32(out, 0x06054b50u);
  u16(out, 0); u16(out, 0);
  u16(out, quint16(entries.size())); u16(out, quint16(entries.size()));
  u32(out, quint32(directory.size())); u32(out, directoryOffset);
  u16(out, 0);
  return out;
}

// A package folder "Quorvane" holding the program file and one data file.
inline std::vector<Entry> GoodPackage() {
  return {{"Quorvane/", {}}, {"Quorvane/quorvane", "#!/bin/sh\necho new\n"}, {"Quorvane/data/notes.txt", "new notes"}};
}

}  // namespace updatetest
