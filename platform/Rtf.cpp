#include "platform/Rtf.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextStreams.h"

namespace platform::Rtf {

namespace {

// Twips are 1/1440 inch and the document lays text out at 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
// Bounds of the numbers a document may carry: anything beyond is damage, and
// unbounded values would overflow or make the layout crawl.
constexpr int kMaxTwips = 1000000;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxFallbackCount = 16;
constexpr int kMaxWordLetters = 32;
constexpr long long kMaxParameter = 2147483647LL;
constexpr size_t kMaxCodePages = 32;

// Where a document keeps the page margins it was read with (twips).
constexpr const char* kMarginProperty[4] = {"quorvane.rtf.margl", "quorvane.rtf.margr", "quorvane.rtf.margt",
                                            "quorvane.rtf.margb"};

// The upper half of Windows code page 1252 from 0x80 to 0x9F; the rest of it
// is Latin-1. Its five unassigned codes stand for themselves.
constexpr char16_t kCp1252Low[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

QChar Cp1252Char(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return QChar(kCp1252Low[c - 0x80]);
  return QChar(c);
}

constexpr int kWindows1252 = 1252;
constexpr int kMacRoman = 10000;

// The code page a Windows character set (\fcharset) stands for; 0 for the
// default set and those that name none (the document's code page applies).
int CodePageOfCharset(int charset) {
  static const std::map<int, int> pages = {
      {0, 1252},   {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008},  {81, 10002},  {83, 10005},
      {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029},  {89, 10007},  {128, 932},
      {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},  {162, 1254},  {163, 1258},
      {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},   {238, 1250},  {254, 437},
      {255, 850},
  };
  const auto found = pages.find(charset);
  return found == pages.end() ? 0 : found->second;
}

// The converter names of the code pages whose names do not follow from the
// number ("windows-N", "cpN" and "ibm-N" are tried for the others).
const char* ConverterName(int codePage) {
  switch (codePage) {
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-ce";
    case 10081: return "x-mac-turkish";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: return nullptr;
  }
}

// Whether a byte begins a two-byte character of a double-byte code page.
bool IsLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 932:
    case 10001:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10002:
    case 10003:
    case 10008:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

// One code page as the reader decodes it: the characters of the single
// bytes from 0x80 up, and for a double-byte page the converter of pairs.
struct CodePageTable {
  int codePage = kWindows1252;  // the page in use (1252 for one no converter knows)
  bool doubleByte = false;
  std::array<char16_t, 128> high{};
  std::unique_ptr<QStringDecoder> pairs;
};

std::unique_ptr<CodePageTable> MakeTable(int codePage) {
  auto table = std::make_unique<CodePageTable>();
  if (codePage == kMacRoman) {
    table->codePage = kMacRoman;
    for (int b = 0x80; b <= 0xFF; ++b) table->high[size_t(b - 0x80)] = MacRomanChar(uchar(b)).unicode();
    return table;
  }
  std::unique_ptr<QStringDecoder> decoder;
  if (codePage != kWindows1252 && codePage > 0) {
    QStringList names;
    if (const char* name = ConverterName(codePage)) names << QLatin1String(name);
    names << QStringLiteral("windows-%1").arg(codePage) << QStringLiteral("cp%1").arg(codePage)
          << QStringLiteral("ibm-%1").arg(codePage);
    for (const QString& name : names) {
      const QByteArray latin = name.toLatin1();
      auto d = std::make_unique<QStringDecoder>(latin.constData(), QStringConverter::Flag::Stateless);
      if (d->isValid()) {
        decoder = std::move(d);
        break;
      }
    }
  }
  if (!decoder) {
    for (int b = 0x80; b <= 0xFF; ++b) table->high[size_t(b - 0x80)] = Cp1252Char(uchar(b)).unicode();
    return table;
  }
  table->codePage = codePage;
  table->doubleByte = IsLeadByte(codePage, 0x81);
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = char(b);
    const QString c = decoder->decode(QByteArrayView(&byte, 1));
    table->high[size_t(b - 0x80)] = c.size() == 1 ? c[0].unicode() : char16_t(0xFFFD);
  }
  if (table->doubleByte) table->pairs = std::move(decoder);
  return table;
}

struct CharState {
  int font = -1;        // index into the font table; -1 for the default font
  int halfPoints = 0;   // 0: the document's default size
  int colour = -1;      // index into the colour table; -1 for the default colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hidden = false;  // \v: read, not shown
  bool operator==(const CharState&) const = default;
};

struct ParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  int left = 0;  // twips
  int right = 0;
  int first = 0;
  std::vector<int> tabs;
};

enum class Destination { Text, FontTable, ColourTable, Skip };

struct Group {
  CharState chr;
  ParaState para;
  Destination destination = Destination::Text;
  int fallbackCount = 1;  // \uc
  int codePage = 0;       // of the bytes of \'hh, set by \f and the code-page words; 0: not set
};

struct Font {
  QString name;
  int codePage = 0;  // of its \fcharset or \cpg; 0: the document's
};

struct Run {
  CharState format;
  QString text;
};

struct Paragraph {
  ParaState para;
  CharState end;  // the format of the paragraph mark (what an empty line is sized by)
  std::vector<Run> runs;
};

enum class Word {
  Unknown, Ansi, Mac, AnsiCodePage, DefaultFont, FontTable, ColourTable, SkipDestination, Font, FontSize,
  Colour, Bold, Italic, Underline, UnderlineNone, Plain, Pard, AlignLeft, AlignCentre, AlignRight, AlignJustify,
  LeftIndent, RightIndent, FirstIndent, TabStop, MarginLeft, MarginRight, MarginTop, MarginBottom, Red, Green,
  Blue, Par, Line, Tab, Unicode, FallbackCount, Binary, Pc, Pca, FontCharset, FontCodePage, Hidden, Cell, Row,
};

const std::unordered_map<std::string, Word>& Words() {
  static const std::unordered_map<std::string, Word> words = {
      {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont},
      {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable},
      // Destinations whose content is not text of the document.
      {"info", Word::SkipDestination}, {"stylesheet", Word::SkipDestination}, {"pict", Word::SkipDestination},
      {"header", Word::SkipDestination}, {"headerl", Word::SkipDestination}, {"headerr", Word::SkipDestination},
      {"headerf", Word::SkipDestination}, {"footer", Word::SkipDestination}, {"footerl", Word::SkipDestination},
      {"footerr", Word::SkipDestination}, {"footerf", Word::SkipDestination}, {"footnote", Word::SkipDestination},
      {"annotation", Word::SkipDestination}, {"object", Word::SkipDestination}, {"filetbl", Word::SkipDestination},
      {"revtbl", Word::SkipDestination}, {"listtable", Word::SkipDestination},
      {"listoverridetable", Word::SkipDestination}, {"fldinst", Word::SkipDestination},
      {"xe", Word::SkipDestination}, {"tc", Word::SkipDestination},
      {"f", Word::Font}, {"fs", Word::FontSize}, {"cf", Word::Colour}, {"b", Word::Bold}, {"i", Word::Italic},
      {"ul", Word::Underline}, {"ulnone", Word::UnderlineNone}, {"plain", Word::Plain}, {"pard", Word::Pard},
      {"ql", Word::AlignLeft}, {"qc", Word::AlignCentre}, {"qr", Word::AlignRight}, {"qj", Word::AlignJustify},
      {"li", Word::LeftIndent}, {"ri", Word::RightIndent}, {"fi", Word::FirstIndent}, {"tx", Word::TabStop},
      {"margl", Word::MarginLeft}, {"margr", Word::MarginRight}, {"margt", Word::MarginTop},
      {"margb", Word::MarginBottom}, {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
      {"par", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab}, {"u", Word::Unicode},
      {"uc", Word::FallbackCount}, {"bin", Word::Binary}, {"pc", Word::Pc}, {"pca", Word::Pca},
      {"fcharset", Word::FontCharset}, {"cpg", Word::FontCodePage}, {"v", Word::Hidden}, {"cell", Word::Cell},
      {"nestcell", Word::Cell}, {"row", Word::Row}, {"nestrow", Word::Row},
      // Every kind of underline (double, words only, wave, dotted, dashed, thick) reads as underline.
      {"uld", Word::Underline}, {"uldash", Word::Underline}, {"uldashd", Word::Underline},
      {"uldashdd", Word::Underline}, {"uldb", Word::Underline}, {"ulhwave", Word::Underline},
      {"ulldash", Word::Underline}, {"ulth", Word::Underline}, {"ulthd", Word::Underline},
      {"ulthdash", Word::Underline}, {"ulthdashd", Word::Underline}, {"ulthdashdd", Word::Underline},
      {"ulthldash", Word::Underline}, {"ululdbwave", Word::Underline}, {"ulw", Word::Underline},
      {"ulwave", Word::Underline},
  };
  return words;
}

// Control words that stand for one character of text.
const std::unordered_map<std::string, char16_t>& SymbolWords() {
  static const std::unordered_map<std::string, char16_t> words = {
      {"lquote", 0x2018}, {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
      {"bullet", 0x2022}, {"endash", 0x2013},  {"emdash", 0x2014},    {"emspace", 0x2003},
      {"enspace", 0x2002}, {"qmspace", 0x2005},
  };
  return words;
}

bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Characters a text block cannot hold: the document would split the block at
// them (or take them for frame marks), so they are not text of a run.
bool IsBlockBreaking(char16_t c) {
  return c == '\r' || c == '\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

class Reader {
 public:
  explicit Reader(const QString& text) : s_(reinterpret_cast<const char16_t*>(text.constData())), n_(text.size()) {}

  void Parse() {
    while (pos_ < n_ && !finished_) {
      const char16_t c = s_[pos_++];
      if (c == '{') {
        OpenGroup();
      } else if (c == '}') {
        CloseGroup();
      } else if (c == '\\') {
        ControlSequence();
      } else if (c != '\r' && c != '\n') {  // line ends of the RTF text are not text
        Literal(c);
      }
    }
    DropLeadByte();
    FlushHighSurrogate();
    if (!current_.runs.empty()) {
      current_.end = current_.runs.back().format;
      paragraphs_.push_back(std::move(current_));
    }
  }

  void Build(QTextDocument& document) const {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& p : paragraphs_) {
      const QTextBlockFormat block = BlockFormat(p.para);
      const QTextCharFormat mark = CharFormat(p.end);
      if (first) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(mark);
        first = false;
      } else {
        cursor.insertBlock(block, mark);
      }
      for (const Run& r : p.runs) cursor.insertText(r.text, CharFormat(r.format));
    }
    cursor.endEditBlock();
    SetMargins(document, margins_);
  }

 private:
  // ---- tokens
  void OpenGroup() {
    fallbackLeft_ = 0;
    DropLeadByte();
    FlushHighSurrogate();
    if (overflow_ > 0 || int(stack_.size()) >= kMaxGroupDepth) {
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.empty() ? Group{} : stack_.back());
  }

  void CloseGroup() {
    fallbackLeft_ = 0;
    DropLeadByte();
    FlushHighSurrogate();
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;
    if (stack_.back().destination == Destination::FontTable) FinishFont();
    stack_.pop_back();
    if (stack_.empty()) finished_ = true;  // the document's group is closed
  }

  void ControlSequence() {
    if (pos_ >= n_) return;
    const char16_t c = s_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      Symbol(c);
      return;
    }
    const qsizetype start = pos_;
    while (pos_ < n_ && IsLetter(s_[pos_])) ++pos_;
    std::string name;
    if (pos_ - start <= kMaxWordLetters) {
      name.reserve(size_t(pos_ - start));
      for (qsizetype i = start; i < pos_; ++i) name.push_back(char(s_[i]));
    }
    bool hasParameter = false;
    bool negative = false;
    long long value = 0;
    if (pos_ + 1 < n_ && s_[pos_] == '-' && IsDigit(s_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < n_ && IsDigit(s_[pos_])) {
      hasParameter = true;
      if (value <= kMaxParameter) value = value * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    value = std::min(value, kMaxParameter);
    if (pos_ < n_ && s_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    ControlWord(name, hasParameter, int(negative ? -value : value));
  }

  bool Skipping() const {
    return overflow_ > 0 || stack_.empty() || stack_.back().destination == Destination::Skip;
  }

  // A skipped fallback character of \u; true when this token was one.
  bool TakeFallback() {
    if (fallbackLeft_ == 0) return false;
    --fallbackLeft_;
    return true;
  }

  void Symbol(char16_t c) {
    if (c == '\'') {
      int v = 0, digits = 0;
      while (digits < 2 && pos_ < n_ && HexValue(s_[pos_]) >= 0) {
        v = v * 16 + HexValue(s_[pos_++]);
        ++digits;
      }
      if (Skipping() || TakeFallback() || digits < 2) {
        DropLeadByte();
        return;
      }
      Byte(static_cast<unsigned char>(v));
      return;
    }
    if (Skipping()) return;
    if (leadByte_ >= 0 && (c == '\\' || c == '{' || c == '}')) {  // the second byte of a pair
      Byte(static_cast<unsigned char>(c));
      return;
    }
    DropLeadByte();
    if (c == '*') {
      stack_.back().destination = Destination::Skip;
      return;
    }
    if (TakeFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Emit(c);
        break;
      case '~':
        Emit(0x00A0);
        break;
      case '-':
        Emit(0x00AD);
        break;
      case '_':
        Emit(0x2011);
        break;
      case '\r':
      case '\n':
        EndParagraph();
        break;
      default:
        break;
    }
  }

  void ControlWord(const std::string& name, bool hasParameter, int p) {
    DropLeadByte();
    const auto found = Words().find(name);
    const Word word = found == Words().end() ? Word::Unknown : found->second;
    if (word == Word::Binary) {  // raw data follows, whatever the destination
      if (hasParameter && p > 0) pos_ += std::min<qsizetype>(p, n_ - pos_);
      return;
    }
    if (Skipping() || TakeFallback()) return;
    Group& g = stack_.back();
    CharState& chr = g.chr;
    ParaState& para = g.para;
    switch (word) {
      case Word::Unknown: {
        const auto symbol = SymbolWords().find(name);
        if (symbol != SymbolWords().end()) Emit(symbol->second);
        break;
      }
      case Word::Binary:
        break;
      case Word::Ansi:
        SetDocumentCodePage(g, kWindows1252);
        break;
      case Word::Mac:
        SetDocumentCodePage(g, kMacRoman);
        break;
      case Word::Pc:
        SetDocumentCodePage(g, 437);
        break;
      case Word::Pca:
        SetDocumentCodePage(g, 850);
        break;
      case Word::AnsiCodePage:
        if (hasParameter && p > 0) SetDocumentCodePage(g, p);
        break;
      case Word::FontCharset:
        if (g.destination == Destination::FontTable) fontCodePage_ = CodePageOfCharset(p);
        break;
      case Word::FontCodePage:
        if (g.destination == Destination::FontTable && p > 0) fontCodePage_ = p;
        break;
      case Word::DefaultFont:
        defaultFont_ = hasParameter ? p : 0;
        break;
      case Word::FontTable:
        g.destination = Destination::FontTable;
        fontName_.clear();
        break;
      case Word::ColourTable:
        g.destination = Destination::ColourTable;
        red_ = green_ = blue_ = -1;
        break;
      case Word::SkipDestination:
        g.destination = Destination::Skip;
        break;
      case Word::Font:
        if (g.destination == Destination::FontTable) {
          FinishFont();
          fontNumber_ = p;
        } else {
          chr.font = p;
          g.codePage = CodePageOfFont(p);
        }
        break;
      case Word::FontSize:
        chr.halfPoints = hasParameter ? Clamp(p, 0, kMaxHalfPoints) : 24;
        break;
      case Word::Colour:
        chr.colour = p;
        break;
      case Word::Bold:
        chr.bold = !hasParameter || p != 0;
        break;
      case Word::Italic:
        chr.italic = !hasParameter || p != 0;
        break;
      case Word::Underline:
        chr.underline = !hasParameter || p != 0;
        break;
      case Word::UnderlineNone:
        chr.underline = false;
        break;
      case Word::Hidden:
        chr.hidden = !hasParameter || p != 0;
        break;
      case Word::Plain:
        chr = CharState{};
        g.codePage = CodePageOfFont(-1);
        break;
      case Word::Pard:
        para = ParaState{};
        break;
      case Word::AlignLeft:
        para.alignment = Qt::AlignLeft;
        break;
      case Word::AlignCentre:
        para.alignment = Qt::AlignHCenter;
        break;
      case Word::AlignRight:
        para.alignment = Qt::AlignRight;
        break;
      case Word::AlignJustify:
        para.alignment = Qt::AlignJustify;
        break;
      case Word::LeftIndent:
        para.left = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::RightIndent:
        para.right = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::FirstIndent:
        para.first = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::TabStop:
        if (hasParameter && int(para.tabs.size()) < kMaxTabStops) para.tabs.push_back(Clamp(p, 0, kMaxTwips));
        break;
      case Word::MarginLeft:
        margins_.left = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::MarginRight:
        margins_.right = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::MarginTop:
        margins_.top = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::MarginBottom:
        margins_.bottom = Clamp(p, -kMaxTwips, kMaxTwips);
        break;
      case Word::Red:
        if (g.destination == Destination::ColourTable) red_ = Clamp(p, 0, 255);
        break;
      case Word::Green:
        if (g.destination == Destination::ColourTable) green_ = Clamp(p, 0, 255);
        break;
      case Word::Blue:
        if (g.destination == Destination::ColourTable) blue_ = Clamp(p, 0, 255);
        break;
      case Word::Par:
      case Word::Cell:  // each cell of a table is a paragraph of its own
        EndParagraph();
        break;
      case Word::Row:  // a row whose last cell was not ended
        if (!current_.runs.empty()) EndParagraph();
        break;
      case Word::Line:
        Emit(0x2028);
        break;
      case Word::Tab:
        Emit('\t');
        break;
      case Word::Unicode: {
        if (!hasParameter) break;
        // A signed 16-bit number; larger ones are damage.
        const int unit = p < 0 ? p + 65536 : p;
        Emit(unit >= 0 && unit <= 0xFFFF ? char16_t(unit) : char16_t(0xFFFD));
        fallbackLeft_ = g.fallbackCount;
        break;
      }
      case Word::FallbackCount:
        g.fallbackCount = Clamp(p, 0, kMaxFallbackCount);
        break;
    }
  }

  void Literal(char16_t c) {
    if (leadByte_ >= 0 && c >= 0x40 && c <= 0x7E && !Skipping() && fallbackLeft_ == 0) {
      Byte(static_cast<unsigned char>(c));  // the second byte of a pair, written as it is
      return;
    }
    DropLeadByte();
    if (Skipping() || TakeFallback()) return;
    const Destination d = stack_.back().destination;
    if (c == ';' && d == Destination::FontTable) {
      FinishFont();
    } else if (c == ';' && d == Destination::ColourTable) {
      colours_.push_back(red_ < 0 && green_ < 0 && blue_ < 0
                             ? QColor()
                             : QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
      red_ = green_ = blue_ = -1;
    } else {
      Emit(c);
    }
  }

  // ---- text
  void Emit(char16_t unit) {
    if (QChar::isHighSurrogate(unit)) {
      FlushHighSurrogate();
      highSurrogate_ = unit;
      return;
    }
    if (QChar::isLowSurrogate(unit)) {
      if (highSurrogate_ != 0) {
        Append(highSurrogate_);
        highSurrogate_ = 0;
        Append(unit);
      } else {
        Append(0xFFFD);
      }
      return;
    }
    FlushHighSurrogate();
    Append(unit);
  }

  void FlushHighSurrogate() {
    if (highSurrogate_ == 0) return;
    highSurrogate_ = 0;
    Append(0xFFFD);
  }

  void Append(char16_t unit) {
    if (IsBlockBreaking(unit) || stack_.empty()) return;
    Group& g = stack_.back();
    if (g.destination == Destination::FontTable) {
      fontName_ += QChar(unit);
      return;
    }
    if (g.destination != Destination::Text || g.chr.hidden) return;
    if (current_.runs.empty() || !(current_.runs.back().format == g.chr)) {
      current_.runs.push_back(Run{g.chr, QString()});
      current_.para = g.para;
    }
    current_.runs.back().text += QChar(unit);
  }

  void EndParagraph() {
    FlushHighSurrogate();
    const Group& g = stack_.back();
    // A hidden paragraph mark joins its paragraph to the next one.
    if (g.destination != Destination::Text || g.chr.hidden) return;
    current_.para = g.para;
    current_.end = g.chr;
    paragraphs_.push_back(std::move(current_));
    current_ = Paragraph{};
  }

  void FinishFont() {
    DropLeadByte();
    FlushHighSurrogate();
    const QString name = fontName_.trimmed();
    fontName_.clear();
    if (fontNumber_ >= 0 && (!name.isEmpty() || fontCodePage_ != 0)) fonts_[fontNumber_] = Font{name, fontCodePage_};
    fontNumber_ = -1;
    fontCodePage_ = 0;
  }

  // ---- code pages
  void SetDocumentCodePage(Group& g, int codePage) {
    documentCodePage_ = codePage;
    g.codePage = codePage;
  }

  // The code page of a font's text: its own, else the document's; -1 is the default font.
  int CodePageOfFont(int number) const {
    const auto font = fonts_.find(number >= 0 ? number : defaultFont_);
    return font != fonts_.end() && font->second.codePage != 0 ? font->second.codePage : documentCodePage_;
  }

  int CodePageInForce() const {
    const Group& g = stack_.back();
    if (g.destination == Destination::FontTable) return fontCodePage_ != 0 ? fontCodePage_ : documentCodePage_;
    return g.codePage != 0 ? g.codePage : documentCodePage_;  // before any \f: the document's
  }

  const CodePageTable& Table(int codePage) {
    // A damaged document may name any number of pages: beyond a few, Windows 1252 serves.
    if (tables_.size() >= kMaxCodePages && tables_.count(codePage) == 0) codePage = kWindows1252;
    std::unique_ptr<CodePageTable>& table = tables_[codePage];
    if (!table) table = MakeTable(codePage);
    return *table;
  }

  // One byte of text in the code page in force (from \'hh, or the second
  // byte of a pair written as it is).
  void Byte(unsigned char b) {
    const CodePageTable& table = Table(CodePageInForce());
    if (leadByte_ >= 0) {
      const bool samePage = leadPage_ == table.codePage;
      const char pair[2] = {char(leadByte_), char(b)};
      leadByte_ = -1;
      if (samePage && table.pairs) {
        const QString text = table.pairs->decode(QByteArrayView(pair, 2));
        for (const QChar c : text) Emit(c.unicode());
        return;
      }
    }
    if (table.doubleByte && IsLeadByte(table.codePage, b)) {
      leadByte_ = b;
      leadPage_ = table.codePage;
      return;
    }
    Emit(b < 0x80 ? char16_t(b) : table.high[b - 0x80]);
  }

  // A first byte of a pair whose second byte did not come is left out.
  void DropLeadByte() { leadByte_ = -1; }

  // ---- formats
  QTextCharFormat CharFormat(const CharState& c) const {
    QTextCharFormat f;
    const int fontNumber = c.font >= 0 ? c.font : defaultFont_;
    const auto font = fonts_.find(fontNumber);
    // The family as one text, which reads back as the list of that one
    // family (fontFamilies().toStringList(), the font shown): a document
    // finds each format it is given among those it has by a hash of their
    // properties, and that hash takes a list of families for the same
    // whatever families it holds, so that a text in thousands of fonts made
    // every insertion of its text, into the document read, the copy a paste
    // makes and the field pasted into, look through every format before it.
    if (font != fonts_.end() && !font->second.name.isEmpty())
      f.setProperty(QTextFormat::FontFamilies, font->second.name);
    if (c.halfPoints > 0) f.setFontPointSize(c.halfPoints / 2.0);
    if (c.colour >= 0 && size_t(c.colour) < colours_.size() && colours_[size_t(c.colour)].isValid()) {
      f.setForeground(colours_[size_t(c.colour)]);
    }
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.underline) f.setFontUnderline(true);
    return f;
  }

  static QTextBlockFormat BlockFormat(const ParaState& p) {
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    if (p.left != 0) f.setLeftMargin(p.left / kTwipsPerPixel);
    if (p.right != 0) f.setRightMargin(p.right / kTwipsPerPixel);
    if (p.first != 0) f.setTextIndent(p.first / kTwipsPerPixel);
    if (!p.tabs.empty()) {
      QList<QTextOption::Tab> tabs;
      for (const int t : p.tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
      f.setTabPositions(tabs);
    }
    return f;
  }

  const char16_t* s_;
  qsizetype n_;
  qsizetype pos_ = 0;
  bool finished_ = false;
  int overflow_ = 0;  // groups open beyond the depth bound
  std::vector<Group> stack_;
  int documentCodePage_ = kWindows1252;
  std::map<int, std::unique_ptr<CodePageTable>> tables_;
  int leadByte_ = -1;  // the first byte of a two-byte character, waiting for its second
  int leadPage_ = 0;
  int fallbackLeft_ = 0;
  char16_t highSurrogate_ = 0;

  int defaultFont_ = -1;
  std::map<int, Font> fonts_;
  int fontNumber_ = -1;
  int fontCodePage_ = 0;  // of the font table entry being read
  QString fontName_;
  std::vector<QColor> colours_;  // an invalid colour is the automatic one
  int red_ = -1, green_ = -1, blue_ = -1;
  PageMargins margins_;

  Paragraph current_;
  std::vector<Paragraph> paragraphs_;
};

// ---- writing

struct Format {
  QString family;
  int halfPoints = 0;
  QColor colour;  // invalid: the default colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Format&) const = default;
};

Format FormatOf(const QTextCharFormat& f) {
  Format out;
  out.family = f.fontFamilies().toStringList().value(0);
  if (f.hasProperty(QTextFormat::FontPointSize)) {
    out.halfPoints = std::clamp(int(std::lround(f.fontPointSize() * 2)), 0, kMaxHalfPoints);
  }
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
    const QColor c = f.foreground().color();
    out.colour = QColor(c.red(), c.green(), c.blue());
  }
  out.bold = f.fontWeight() >= QFont::DemiBold;
  out.italic = f.fontItalic();
  out.underline = f.fontUnderline();
  return out;
}

// A control word and its number, written without a formatted string of its own.
void AppendWord(QString& out, QLatin1StringView word, long long n) {
  out += word;
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out += QLatin1StringView(digits, written.ptr - digits);
}

void AppendUnit(QString& out, char16_t c) {
  out += QStringLiteral("\\u");
  out += QString::number(int(qint16(c)));
  out += QLatin1Char('?');
}

// Text as RTF: the three special characters escaped, tabs and line breaks as
// words, everything beyond ASCII as \u with a "?" for readers without Unicode.
void AppendEscaped(QString& out, const QString& text, bool fontName = false) {
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    switch (c) {
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      case '{':
        out += QStringLiteral("\\{");
        break;
      case '}':
        out += QStringLiteral("\\}");
        break;
      case '\t':
        out += QStringLiteral("\\tab ");
        break;
      case 0x2028:
        out += QStringLiteral("\\line ");
        break;
      case 0x00A0:
        out += QStringLiteral("\\~");
        break;
      case 0x00AD:
        out += QStringLiteral("\\-");
        break;
      case 0x2011:
        out += QStringLiteral("\\_");
        break;
      default:
        if (fontName && c == ';') {
          out += QStringLiteral("\\'3b");  // a literal ";" would end the entry
        } else if (c >= 0x20 && c < 0x7F) {
          out += qc;
        } else {
          AppendUnit(out, c);
        }
    }
  }
}

// The paragraphs a writer writes: a document's, or those of a range of it
// as a document of its own would hold them.
struct WrittenParagraphs {
  explicit WrittenParagraphs(const QTextDocument& d, int from = 0, int to = -1) : document(d), start(from), end(to) {}

  const QTextDocument& document;
  int start = 0;
  int end = -1;  // -1: the whole document
  // The first paragraph's formats, for a range (see WriteRange).
  QTextBlockFormat firstBlockFormat;
  QTextCharFormat firstCharFormat;

  bool IsRange() const { return end >= 0; }

  // Calls f(block, its block format, its character format, from, to) for
  // each paragraph, `from` and `to` the part of the block's text written.
  template <typename F>
  void ForEach(F&& f) const {
    if (!IsRange()) {
      for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        f(b, b.blockFormat(), b.charFormat(), b.position(), b.position() + b.length() - 1);
      return;
    }
    QTextBlock b = document.findBlock(start);
    for (bool first = true; b.isValid(); first = false) {
      const int breakAt = b.position() + b.length() - 1;
      f(b, first ? firstBlockFormat : b.blockFormat(), first ? firstCharFormat : b.charFormat(),
        std::max(start, b.position()), std::min(end, breakAt));
      // The break that ends the block, when in the range, starts the next one.
      if (breakAt >= end) break;
      b = b.next();
    }
  }

  // Calls f(fragment, text) for the parts of the block's fragments from `from` to `to`.
  template <typename F>
  static void ForEachPiece(const QTextBlock& b, int from, int to, F&& f) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int at = fragment.position();
      const int length = fragment.length();
      if (at >= from && at + length <= to) {
        f(fragment, fragment.text());
        continue;
      }
      const int first = std::max(at, from);
      const int last = std::min(at + length, to);
      if (first < last) f(fragment, fragment.text().mid(first - at, last - first));
    }
  }
};

class Writer {
 public:
  explicit Writer(const WrittenParagraphs& paragraphs) : paragraphs_(paragraphs), document_(paragraphs.document) {}

  QString Write() {
    // Fonts and colours in the order of first use.
    paragraphs_.ForEach([&](const QTextBlock& b, const QTextBlockFormat&, const QTextCharFormat& cf, int from, int to) {
      Register(FormatOf(cf));
      WrittenParagraphs::ForEachPiece(b, from, to, [&](const QTextFragment& f, const QString&) {
        Register(FormatOf(f.charFormat()));
      });
    });
    QString out;
    const int characters = paragraphs_.IsRange() ? paragraphs_.end - paragraphs_.start : document_.characterCount();
    out.reserve(characters * 2 + 512);
    out += QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl");
    for (size_t i = 0; i < fonts_.size(); ++i) {
      AppendWord(out, QLatin1StringView("{\\f"), static_cast<long long>(i));
      out += QLatin1StringView("\\fnil ");
      AppendEscaped(out, fonts_[i], true);
      out += QStringLiteral(";}");
    }
    out += QStringLiteral("}\n{\\colortbl;");  // entry 0: the automatic colour
    for (const QColor& c : colours_) {
      AppendWord(out, QLatin1StringView("\\red"), c.red());
      AppendWord(out, QLatin1StringView("\\green"), c.green());
      AppendWord(out, QLatin1StringView("\\blue"), c.blue());
      out += QLatin1Char(';');
    }
    // A range is a document of its own, with the page margins of a new one.
    const PageMargins m = paragraphs_.IsRange() ? PageMargins() : MarginsOf(document_);
    AppendWord(out, QLatin1StringView("}\n\\margl"), m.left);
    AppendWord(out, QLatin1StringView("\\margr"), m.right);
    AppendWord(out, QLatin1StringView("\\margt"), m.top);
    AppendWord(out, QLatin1StringView("\\margb"), m.bottom);
    out += QLatin1Char('\n');
    paragraphs_.ForEach([&](const QTextBlock& b, const QTextBlockFormat& bf, const QTextCharFormat& cf, int from,
                            int to) { WriteBlock(out, b, bf, cf, from, to); });
    out += QLatin1Char('}');
    return out;
  }

 private:
  // The tables keep their entries in the order of first use and find them
  // by a hash: a text in thousands of fonts or colours has as many entries.
  void Register(const Format& f) {
    if (!f.family.isEmpty() && fontNumbers_.emplace(f.family, fonts_.size()).second) fonts_.push_back(f.family);
    if (f.colour.isValid() && colourNumbers_.emplace(f.colour.rgb(), colours_.size() + 1).second)
      colours_.push_back(f.colour);
  }

  void AppendFormat(QString& out, const Format& f) const {
    if (!f.family.isEmpty()) AppendWord(out, QLatin1StringView("\\f"), static_cast<long long>(fontNumbers_.at(f.family)));
    if (f.halfPoints > 0) AppendWord(out, QLatin1StringView("\\fs"), f.halfPoints);
    if (f.colour.isValid()) {
      AppendWord(out, QLatin1StringView("\\cf"), static_cast<long long>(colourNumbers_.at(f.colour.rgb())));
    }
    if (f.bold) out += QStringLiteral("\\b");
    if (f.italic) out += QStringLiteral("\\i");
    if (f.underline) out += QStringLiteral("\\ul");
  }

  static int Twips(qreal pixels) {
    return std::clamp(int(std::lround(pixels * kTwipsPerPixel)), -kMaxTwips, kMaxTwips);
  }

  void WriteBlock(QString& out, const QTextBlock& b, const QTextBlockFormat& bf, const QTextCharFormat& cf, int from,
                  int to) const {
    out += QStringLiteral("{\\pard\\plain");
    // A block without an alignment of its own shows the document's: that is
    // the alignment the reader must find again.
    const Qt::Alignment a = (bf.hasProperty(QTextFormat::BlockAlignment) ? bf.alignment()
                                                                         : document_.defaultTextOption().alignment()) &
                            Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify) {
      out += QStringLiteral("\\qj");
    } else if (a & Qt::AlignHCenter) {
      out += QStringLiteral("\\qc");
    } else if (a & (Qt::AlignRight | Qt::AlignTrailing)) {
      out += QStringLiteral("\\qr");
    } else {
      out += QStringLiteral("\\ql");
    }
    if (const int li = Twips(bf.leftMargin())) AppendWord(out, QLatin1StringView("\\li"), li);
    if (const int ri = Twips(bf.rightMargin())) AppendWord(out, QLatin1StringView("\\ri"), ri);
    if (const int fi = Twips(bf.textIndent())) AppendWord(out, QLatin1StringView("\\fi"), fi);
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    for (qsizetype i = 0; i < tabs.size() && i < kMaxTabStops; ++i) {
      AppendWord(out, QLatin1StringView("\\tx"), std::clamp(Twips(tabs[i].position), 0, kMaxTwips));
    }
    const Format mark = FormatOf(cf);
    AppendFormat(out, mark);
    out += QLatin1Char(' ');
    Format current = mark;
    WrittenParagraphs::ForEachPiece(b, from, to, [&](const QTextFragment& fragment, const QString& text) {
      const Format f = FormatOf(fragment.charFormat());
      if (!(f == current)) {
        out += QStringLiteral("\\plain");
        AppendFormat(out, f);
        out += QLatin1Char(' ');
        current = f;
      }
      AppendEscaped(out, text);
    });
    if (!(current == mark)) {
      out += QStringLiteral("\\plain");
      AppendFormat(out, mark);
      out += QLatin1Char(' ');
    }
    out += QStringLiteral("\\par}\n");
  }

  const WrittenParagraphs& paragraphs_;
  const QTextDocument& document_;
  std::vector<QString> fonts_;
  std::vector<QColor> colours_;
  std::unordered_map<QString, size_t> fontNumbers_;  // an entry's number in the font table
  std::unordered_map<QRgb, size_t> colourNumbers_;   // an entry's \cf number (entry 0: automatic)
};

}  // namespace

bool IsRtf(const QString& text) { return text.startsWith(QLatin1String("{\\rtf1"), Qt::CaseInsensitive); }

namespace {

bool StartsDocument(const QByteArray& bytes, qsizetype i) {
  return i + 6 <= bytes.size() &&
         QLatin1String(bytes.constData() + i, 6).compare(QLatin1String("{\\rtf1"), Qt::CaseInsensitive) == 0;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Copies the RTF document that starts at i up to its closing brace, each
// byte above 0x7F as the \'hh that means the same byte (the data of \bin
// stays as it is, one character a byte); returns where it ended.
qsizetype CopyDocument(const QByteArray& bytes, qsizetype i, QString& out) {
  static const char kHex[] = "0123456789abcdef";
  const qsizetype n = bytes.size();
  int depth = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\\' && i + 1 < n && IsAsciiLetter(bytes[i + 1])) {
      const qsizetype start = i++;
      while (i < n && IsAsciiLetter(bytes[i])) ++i;
      const bool binary = i - start == 4 && QLatin1String(bytes.constData() + start + 1, 3) == QLatin1String("bin");
      if (i < n && bytes[i] == '-') ++i;
      long long count = 0;
      while (i < n && bytes[i] >= '0' && bytes[i] <= '9') {
        if (count <= kMaxParameter) count = count * 10 + (bytes[i] - '0');
        ++i;
      }
      if (i < n && bytes[i] == ' ') ++i;
      out += QLatin1String(bytes.constData() + start, i - start);
      if (binary && bytes[start + 4] != '-') {
        for (const qsizetype end = i + std::min<qsizetype>(count, n - i); i < end; ++i) out += QChar(uchar(bytes[i]));
      }
      continue;
    }
    if (c == '\\' && i + 1 < n) {  // a control symbol: its character is not text
      out += QLatin1Char('\\');
      out += QChar(uchar(bytes[i + 1]));
      i += 2;
      continue;
    }
    ++i;
    if (c >= 0x80) {
      out += QLatin1String("\\'");
      out += QLatin1Char(kHex[c >> 4]);
      out += QLatin1Char(kHex[c & 15]);
      continue;
    }
    out += QLatin1Char(char(c));
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) break;
  }
  return i;
}

}  // namespace

QString DecodeBytes(const QByteArray& bytes) {
  const QByteArray data = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString asUtf8 = utf8.decode(data);  // decoded (and checked) only when taken as text
  if (!utf8.hasError()) return DecodeText(bytes);
  // Not UTF-8: the text outside RTF documents is Mac Roman (as any text
  // file), while the bytes inside a document are in its own code pages.
  QString out;
  out.reserve(data.size() + data.size() / 4);
  qsizetype i = 0;
  while (i < data.size()) {
    if (StartsDocument(data, i)) {
      i = CopyDocument(data, i, out);
    } else {
      out += MacRomanChar(static_cast<unsigned char>(data[i++]));
    }
  }
  return out;
}

void ReadInto(const QString& rtf, QTextDocument& document) {
  if (!IsRtf(rtf)) {
    document.setPlainText(rtf);
    SetMargins(document, PageMargins{});
    return;
  }
  Reader reader(rtf);
  reader.Parse();
  reader.Build(document);
}

QString Write(const QTextDocument& document) { return Writer(WrittenParagraphs(document)).Write(); }

QString WriteRange(const QTextDocument& document, int start, int end) {
  const int last = document.characterCount() - 1;
  start = std::clamp(start, 0, last);
  end = std::clamp(end, start, last);
  if (end == start) {
    QTextDocument empty;
    empty.setDefaultTextOption(document.defaultTextOption());
    return Write(empty);
  }
  WrittenParagraphs range(document, start, end);
  range.firstBlockFormat = document.findBlock(start).blockFormat();
  // A copy that begins with the document's first text keeps that line's own
  // character format; any other starts from a new document's.
  if (start == 0 && document.findBlock(1).position() != 1) range.firstCharFormat = document.begin().charFormat();
  return Writer(range).Write();
}

PageMargins MarginsOf(const QTextDocument& document) {
  PageMargins m;
  int* fields[4] = {&m.left, &m.right, &m.top, &m.bottom};
  for (int i = 0; i < 4; ++i) {
    const QVariant v = document.property(kMarginProperty[i]);
    if (v.isValid()) *fields[i] = v.toInt();
  }
  return m;
}

void SetMargins(QTextDocument& document, const PageMargins& margins) {
  const int values[4] = {margins.left, margins.right, margins.top, margins.bottom};
  for (int i = 0; i < 4; ++i) document.setProperty(kMarginProperty[i], values[i]);
}

}  // namespace platform::Rtf
