/*
 * Turns RTF into the RichText model in one pass. Step() takes a byte, a brace or a control at a
 * time; braces push and pop a State, so what a group sets ends with it. Text bytes gather in
 * pending_ until Flush() decodes them in the code page of the font in force, so a change of state
 * has to flush first. Emit() adds runs to current_, and EndParagraph() moves that into doc_.
 * Damage is noted in the status, first problem only, and reading goes on with what can still be
 * read, except when groups nest too deep.
 */
#include "platform/richtext/rtf_reader.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/richtext/code_pages.h"

namespace richtext {

namespace {

// Where text goes at the moment. As a part of State it falls back to the outer group's destination
// at the closing brace.
enum class Dest { kText, kSkip, kFontTable, kColorTable };

// What a group inherits and gives up again when it closes: in "{a{\b b}c}" the inner group works
// on a copy, so b is bold and c is not.
struct State {
  Dest dest = Dest::kText;
  CharFormat format;
  int font = -1;        // index into the font table; -1: none chosen
  int uc = 1;           // fallback characters after \uN
  bool hidden = false;  // \v: hidden text, never shown
  Align align = Align::kLeft;
  std::vector<int> tabs;
};

// charset is the \fcharset number, from which CodePage() finds the encoding of text in this font.
struct Font {
  std::string name;
  int charset = 0;
};

// Destinations whose text is never shown.
bool IsHiddenDestination(std::string_view w) {
  // The size has to follow the list: too small does not compile, too large leaves empty entries.
  // "fldinst" hides a field's instruction, while "fldrslt" is absent so that the field's result is
  // shown.
  static constexpr std::array<std::string_view, 58> kWords = {"aftncn",
                                                              "aftnsep",
                                                              "aftnsepc",
                                                              "annotation",
                                                              "atnauthor",
                                                              "atndate",
                                                              "atnid",
                                                              "atnref",
                                                              "author",
                                                              "bkmkend",
                                                              "bkmkstart",
                                                              "buptim",
                                                              "colorschememapping",
                                                              "comment",
                                                              "company",
                                                              "creatim",
                                                              "datastore",
                                                              "do",
                                                              "doccomm",
                                                              "docvar",
                                                              "falt",
                                                              "filetbl",
                                                              "fldinst",
                                                              "footer",
                                                              "footerf",
                                                              "footerl",
                                                              "footerr",
                                                              "footnote",
                                                              "ftncn",
                                                              "ftnsep",
                                                              "ftnsepc",
                                                              "generator",
                                                              "header",
                                                              "headerf",
                                                              "headerl",
                                                              "headerr",
                                                              "info",
                                                              "keywords",
                                                              "latentstyles",
                                                              "listoverridetable",
                                                              "listtable",
                                                              "nonshppict",
                                                              "object",
                                                              "objdata",
                                                              "operator",
                                                              "pgdsctbl",
                                                              "pict",
                                                              "printim",
                                                              "private",
                                                              "revtbl",
                                                              "revtim",
                                                              "rsidtbl",
                                                              "stylesheet",
                                                              "subject",
                                                              "template",
                                                              "themedata",
                                                              "title",
                                                              "xmlnstbl"};
  return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

// Serves a single run(), which moves the result out. in_ is only a view, so the text must outlive
// the Reader.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  ReadResult run() {
    size_t start = 0;
    while (start < in_.size() && std::isspace(static_cast<unsigned char>(in_[start]))) ++start;
    if (start >= in_.size() || in_[start] != '{') Problem("The text does not begin as rich text (RTF)");
    pos_ = start;
    while (pos_ < in_.size() && !stop_) Step();
    Flush();
    // stack_ starts with one entry that belongs to no group, hence the - 1: "{a{b" ends with three
    // entries and reports 2 groups.
    if (!stop_ && stack_.size() > 1) {
      Problem("The rich text is cut short: " + std::to_string(stack_.size() - 1) + " groups are not closed");
    }
    // Text after the last \par. The group that set its alignment may be closed and its State gone,
    // so the values Emit() saved with the last run are used. When the text ends in \par, current_
    // is empty and no blank paragraph is added.
    if (!current_.text().empty()) {
      current_.align = lastAlign_;
      current_.tabs = lastTabs_;
      doc_.paragraphs.push_back(std::move(current_));
    }
    // Flushing cuts the text into more runs than its formats need; this joins them again.
    doc_.normalize();
    return {std::move(doc_), std::move(status_)};
  }

 private:
  State& Top() { return stack_.back(); }

  void Problem(const std::string& message) {
    if (status_.ok()) status_ = platform::Status(platform::Code::kCorrupt, message);
  }

  void Step() {
    const char c = in_[pos_++];
    switch (c) {
      case '{':
        OpenGroup();
        break;
      case '}':
        CloseGroup();
        break;
      case '\\':
        Control();
        break;
      // Line ends in the source only lay out the markup; a paragraph or line break has its own
      // control.
      case '\r':
      case '\n':
      case '\0':
        break;
      default:
        Byte(static_cast<unsigned char>(c));
        break;
    }
  }

  void OpenGroup() {
    Flush();
    skip_ = 0;
    // The first entry counts in size(), so kMaxDepth groups can be open at once and the next one
    // ends the reading.
    if (static_cast<int>(stack_.size()) > kMaxDepth) {
      Problem("The rich text nests its groups deeper than " + std::to_string(kMaxDepth) + "; the rest is not read");
      stop_ = true;
      return;
    }
    stack_.push_back(stack_.back());
  }

  void CloseGroup() {
    // Must come before the pop, or the waiting text would take the outer group's format.
    Flush();
    skip_ = 0;
    // The first entry is never popped, so Top() has a State to return even after a surplus brace.
    if (stack_.size() <= 1) {
      Problem("The rich text closes more groups than it opens");
      return;
    }
    stack_.pop_back();
    if (stack_.size() == 1) {
      // The document's own group has closed: what follows may only be blanks.
      size_t p = pos_;
      while (p < in_.size() && (std::isspace(static_cast<unsigned char>(in_[p])) || in_[p] == '\0')) ++p;
      // Only reported; run() still reads what follows.
      if (p < in_.size()) Problem("The rich text goes on after its closing brace");
    }
  }

  // One fallback character consumed after \uN; true when it is to be dropped.
  bool Skipping() {
    if (skip_ <= 0) return false;
    --skip_;
    return true;
  }

  void Byte(unsigned char b) {
    if (Skipping()) return;
    switch (Top().dest) {
      case Dest::kText:
        // Bytes wait here because a character can take two of them in some code pages and could
        // not be decoded from one alone.
        pending_ += static_cast<char>(b);
        break;
      case Dest::kFontTable:
        if (b == ';') {
          EndFontEntry();
        } else {
          fontBytes_ += static_cast<char>(b);
        }
        break;
      case Dest::kColorTable:
        if (b == ';') {
          // An entry without red, green or blue is the automatic colour:
          // "\colortbl;\red255\green0\blue0;" gives no colour at 0 and 0xFF0000 at 1, which \cf1
          // then selects.
          colors_.push_back(colorSet_ ? std::optional<uint32_t>(color_) : std::nullopt);
          color_ = 0;
          colorSet_ = false;
        }
        break;
      case Dest::kSkip:
        break;
    }
  }

  void EndFontEntry() {
    std::string name = fontName_ + Shown(Decode(fontBytes_, ansiCodePage_));
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    size_t lead = 0;
    while (lead < name.size() && std::isspace(static_cast<unsigned char>(name[lead]))) ++lead;
    // A font number that comes twice keeps its last definition.
    Font& f = fonts_[fontEntry_];
    name.erase(0, lead);
    std::erase_if(name, [](char c) { return c == '\n' || c == '\t'; });  // a name is one line
    f.name = name;
    f.charset = fontCharset_;
    fontName_.clear();
    fontBytes_.clear();
    fontCharset_ = 0;
  }

  // The font the current text is in: its own, else the document's default.
  int FontIndex() const { return stack_.back().font >= 0 ? stack_.back().font : defaultFont_; }

  int CodePage() const {
    auto it = fonts_.find(FontIndex());
    if (it != fonts_.end()) {
      // A charset without a code page, or with one that has no decoder here, falls back to the
      // document's code page.
      const int cp = CodePageOfCharset(it->second.charset);
      if (cp && DecoderOf(cp).isValid()) return cp;
    }
    return ansiCodePage_;
  }

  std::string Decode(const std::string& bytes, int cp) {
    auto it = decoders_.find(cp);
    if (it == decoders_.end()) it = decoders_.emplace(cp, DecoderOf(cp)).first;
    const QString s = it->second(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return s.toStdString();
  }

  // Control characters are no text: a tab stays, any other is dropped,
  // and a line or paragraph separator is a line break.
  static std::string Shown(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      // "\n" is dropped here too, so a "\n" in the result comes from a separator below: E2 80 A8
      // and E2 80 A9 are U+2028 and U+2029 in UTF-8.
      if ((c < 0x20 && c != '\t') || c == 0x7F) continue;
      if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 || static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
        out += '\n';
        i += 2;
        continue;
      }
      out += static_cast<char>(c);
    }
    return out;
  }

  // Text bytes waiting for their code page, emitted as one piece.
  void Flush() {
    if (pending_.empty()) return;
    Emit(Shown(Decode(pending_, CodePage())));
    pending_.clear();
  }

  void Emit(const std::string& utf8) {
    // Shown text passes through here, so hidden text and skipped groups are dropped in this one
    // place.
    if (Top().dest != Dest::kText || Top().hidden || utf8.empty()) return;
    CharFormat format = Top().format;
    // The name is looked up as the text is emitted, so the font table has to come before the text
    // that uses it.
    format.font = FontName(FontIndex());
    current_.runs.push_back({utf8, std::move(format)});
    lastAlign_ = Top().align;
    lastTabs_ = Top().tabs;
  }

  void EmitCode(char32_t c) {
    Flush();
    if (c >= 0xD800 && c <= 0xDBFF) {
      high_ = c;
      return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
      c = high_ ? 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00) : 0xFFFD;
    } else if (high_) {
      // The waiting first half was followed by a code that does not complete it; U+FFFD takes its
      // place.
      Emit("\xEF\xBF\xBD");
    }
    high_ = 0;
    const char32_t one[] = {c};
    const std::string shown = Shown(QString::fromUcs4(one, 1).toStdString());
    if (Top().dest == Dest::kFontTable) {
      // Decodes the bytes read so far before adding the character, which keeps the name in order.
      fontName_ += Shown(Decode(fontBytes_, ansiCodePage_)) + shown;
      fontBytes_.clear();
    } else {
      Emit(shown);
    }
  }

  void EndParagraph() {
    Flush();
    // A \par inside a skipped group or a table must not cut the paragraph around it.
    if (Top().dest != Dest::kText) return;
    // The values in force at the paragraph's end count for all of it.
    current_.align = Top().align;
    current_.tabs = Top().tabs;
    doc_.paragraphs.push_back(std::move(current_));
    current_ = Paragraph();
  }

  static bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
  static int HexValue(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
  }

  void Control() {
    if (pos_ >= in_.size()) return;  // a lone backslash at the cut
    const char c = in_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ControlWord();
      return;
    }
    ++pos_;
    if (c == '\'') {
      if (pos_ + 1 < in_.size() && IsHex(in_[pos_]) && IsHex(in_[pos_ + 1])) {
        // \'e9 gives 14 * 16 + 9 = 233, a byte in the current code page, which is why it goes
        // through Byte() like a plain one.
        const int v = HexValue(in_[pos_]) * 16 + HexValue(in_[pos_ + 1]);
        pos_ += 2;
        Byte(static_cast<unsigned char>(v));
      } else {
        pos_ = std::min(in_.size(), pos_ + 2);
      }
      return;
    }
    Flush();
    if (c == '*') {
      // \* marks a group that a reader may ignore; the skipping ends with the group.
      Top().dest = Dest::kSkip;
      return;
    }
    // A backslash before a line end means the same as \par.
    if (c == '\r' || c == '\n') {
      EndParagraph();
      return;
    }
    if (Skipping()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        // Skipping() has just returned false, so Byte() will not drop this character as a
        // fallback.
        Byte(static_cast<unsigned char>(c));
        Flush();
        break;
      case '~':
        EmitCode(0x00A0);
        break;
      case '_':
        EmitCode(0x2011);
        break;
      case '\t':
        Emit("\t");
        break;
      default:
        break;  // \- \| \: and unknown symbols show nothing
    }
  }

  void ControlWord() {
    size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    // pos_ moves past the whole word, but 32 letters are enough to compare: no word known here is
    // that long.
    std::string_view word = in_.substr(start, std::min<size_t>(pos_ - start, 32));
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    // A hyphen belongs to the word only before a digit; in "\b-x" it is text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
        std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      // Ten digits cannot overflow param, and the rest are still consumed so that they do not show
      // up as text. \fs99999999999 counts as 9999999999, is clamped to 2147483647 and ends as 1638
      // points in Word().
      if (digits < 10) param = param * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
      hasParam = true;
    }
    // One space ends the word and is not text; a second one is.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    param = std::clamp<long long>(negative ? -param : param, -2147483648LL, 2147483647LL);
    Word(word, hasParam, static_cast<int>(param));
  }

  void Word(std::string_view w, bool hasParam, int n) {
    // The text before this word still belongs to the old format and font.
    Flush();
    // Comes before the other checks because the data may hold braces and backslashes. The step is
    // cut to what is left, so pos_ stays within the text.
    if (w == "bin") {
      // Binary data: its bytes are never text, whatever they hold.
      pos_ += std::min<size_t>(hasParam && n > 0 ? static_cast<size_t>(n) : 0, in_.size() - pos_);
      return;
    }
    if (w == "u") {
      if (Skipping()) return;
      EmitCode(static_cast<char32_t>(static_cast<uint16_t>(static_cast<int16_t>(n))));
      skip_ = Top().uc;
      return;
    }
    if (Skipping()) return;
    State& s = Top();
    if (IsHiddenDestination(w)) {
      s.dest = Dest::kSkip;
      return;
    }
    if (w == "fonttbl") {
      s.dest = Dest::kFontTable;
      return;
    }
    if (w == "colortbl") {
      s.dest = Dest::kColorTable;
      return;
    }
    if (s.dest == Dest::kFontTable) {
      if (w == "f") {
        // A new number while a name is still waiting means that the entry had no ";"; it is stored
        // under its own number first.
        if (!fontName_.empty() || !fontBytes_.empty()) EndFontEntry();
        fontEntry_ = n;
        fontCharset_ = 0;
      } else if (w == "fcharset") {
        fontCharset_ = n;
      }
      // Inside the table \f numbers an entry, so it must not reach the code below that selects a
      // font.
      return;
    }
    if (s.dest == Dest::kColorTable) {
      const uint32_t v = static_cast<uint32_t>(std::clamp(n, 0, 255));
      // Each mask clears one channel and keeps the other two, so the three words may come in any
      // order.
      if (w == "red") color_ = (color_ & 0x00FFFF) | (v << 16), colorSet_ = true;
      if (w == "green") color_ = (color_ & 0xFF00FF) | (v << 8), colorSet_ = true;
      if (w == "blue") color_ = (color_ & 0xFFFF00) | v, colorSet_ = true;
      return;
    }
    if (s.dest == Dest::kSkip) return;

    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || n != 0;
    // The model has no pages or tables: a page or row ends a paragraph and a cell ends with a tab,
    // so a row of a and b reads "a\tb\t".
    if (w == "par" || w == "sect" || w == "page" || w == "row") {
      EndParagraph();
    } else if (w == "line") {
      Emit("\n");
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
      Emit("\t");
    } else if (w == "pard") {
      s.align = Align::kLeft;
      s.tabs.clear();
    } else if (w == "ql") {
      s.align = Align::kLeft;
    } else if (w == "qc") {
      s.align = Align::kCenter;
    } else if (w == "qr") {
      s.align = Align::kRight;
    } else if (w == "qj") {
      s.align = Align::kJustify;
    } else if (w == "tx" || w == "tb") {
      if (hasParam && n >= 0 && s.tabs.size() < 64) {
        // Keeps the stops ascending and without duplicates: 720, 2880, 1440 become 720, 1440,
        // 2880. The limit of 64 bounds the list that each opening brace copies.
        auto at = std::lower_bound(s.tabs.begin(), s.tabs.end(), n);
        if (at == s.tabs.end() || *at != n) s.tabs.insert(at, n);
      }
    } else if (w == "plain") {
      // Resets the character format only; alignment and tab stops stay until \pard.
      s.format = CharFormat();
      s.font = -1;
      s.hidden = false;
    } else if (w == "b") {
      s.format.bold = on;
    } else if (w == "i") {
      s.format.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "uldb" ||
               w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" || w == "ululdbwave") {
      s.format.underline = on;
    } else if (w == "ulnone") {
      s.format.underline = false;
    } else if (w == "f") {
      s.font = n;
    } else if (w == "fs") {
      // \fs counts half-points: \fs25 is 12.5 points. Zero and negative sizes are ignored.
      if (hasParam && n > 0) s.format.size = std::min(n, 3276) / 2.0;
    } else if (w == "cf") {
      // Zero, and a number beyond the table read so far, mean the automatic colour.
      s.format.color = n > 0 && static_cast<size_t>(n) < colors_.size() ? colors_[n] : std::nullopt;
    } else if (w == "deff") {
      defaultFont_ = n;
    } else if (w == "v") {
      s.hidden = on;
    } else if (w == "mac" || w == "pc" || w == "pca") {
      ansiCodePage_ = w == "mac" ? 10000 : w == "pc" ? 437 : 850;
    } else if (w == "ansicpg") {
      // A code page without a decoder is ignored and the earlier one stays in force.
      if (n != ansiCodePage_ && DecoderOf(n).isValid()) ansiCodePage_ = n;
    } else if (w == "uc") {
      // The cap keeps a damaged count from swallowing a long stretch of text.
      s.uc = std::clamp(n, 0, 16);
    } else if (w == "emdash") {
      EmitCode(0x2014);
    } else if (w == "endash") {
      EmitCode(0x2013);
    } else if (w == "bullet") {
      EmitCode(0x2022);
    } else if (w == "lquote") {
      EmitCode(0x2018);
    } else if (w == "rquote") {
      EmitCode(0x2019);
    } else if (w == "ldblquote") {
      EmitCode(0x201C);
    } else if (w == "rdblquote") {
      EmitCode(0x201D);
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      Emit(" ");
    }
  }

  std::string FontName(int index) const {
    auto it = fonts_.find(index);
    // An unknown font number gives an empty name, which stands for the default font.
    return it == fonts_.end() ? std::string() : it->second.name;
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool stop_ = false;
  std::vector<State> stack_{State()};
  platform::Status status_;
  RichText doc_;
  Paragraph current_;
  Align lastAlign_ = Align::kLeft;
  std::vector<int> lastTabs_;
  std::string pending_;
  int skip_ = 0;
  // First half of a surrogate pair waiting for its second; 0 when there is none.
  char32_t high_ = 0;
  int ansiCodePage_ = 1252;
  // -1 until \deff names a font.
  int defaultFont_ = -1;
  std::map<int, Font> fonts_;
  std::map<int, QStringDecoder> decoders_;
  int fontEntry_ = 0;
  int fontCharset_ = 0;
  std::string fontName_;   // UTF-8 of the entry so far
  std::string fontBytes_;  // its bytes since, in the code page
  std::vector<std::optional<uint32_t>> colors_;
  uint32_t color_ = 0;
  bool colorSet_ = false;
};

}  // namespace

ReadResult ReadRtf(std::string_view rtf) { return Reader(rtf).run(); }

// Blanks before the brace make it plain text here, although Reader::run() would skip them.
bool LooksLikeRtf(std::string_view text) { return text.size() >= 2 && text[0] == '{' && text[1] == '\\'; }

}  // namespace richtext
