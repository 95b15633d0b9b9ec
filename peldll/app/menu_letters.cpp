#include "peldll/app/menu_letters.h"

#include <map>
#include <set>
#include <utility>

namespace peldll {

namespace {

using Letter = char16_t;

struct Pick {
  Letter letter;
  qsizetype at;
};

// Where a caption's letters end: before its TAB or its run of blanks.
qsizetype LettersEnd(const QString& text) {
  qsizetype end = text.indexOf('\t');
  if (qsizetype blanks = text.indexOf("   "); blanks >= 0 && (end < 0 || blanks < end)) end = blanks;
  return end < 0 ? text.size() : end;
}

// The caption's letters as it prefers them: the first letters of its
// words, then the others; each letter once, where it first stands.
std::vector<Pick> Preferences(const QString& text) {
  const qsizetype end = LettersEnd(text);
  std::vector<Pick> out;
  std::set<Letter> seen;
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < end; ++i) {
      const QChar c = text[i];
      if (!c.isLetterOrNumber()) continue;
      if (pass == 0 && i > 0 && text[i - 1] != ' ') continue;
      const Letter letter = c.toUpper().unicode();
      if (seen.insert(letter).second) out.push_back({letter, i});
    }
  }
  return out;
}

// The most captions of items (each with its letters) that can have a
// letter of their own, none of them one of taken.
class Matching {
 public:
  explicit Matching(const std::vector<std::vector<Pick>>& letters) : letters_(letters) {}

  int Size(size_t first, const std::set<Letter>& taken) {
    owner_.clear();
    int size = 0;
    for (size_t i = first; i < letters_.size(); ++i) {
      std::set<Letter> visited;
      if (Augment(i, taken, visited)) ++size;
    }
    return size;
  }

 private:
  bool Augment(size_t item, const std::set<Letter>& taken, std::set<Letter>& visited) {
    for (const Pick& p : letters_[item]) {
      if (taken.count(p.letter) != 0 || !visited.insert(p.letter).second) continue;
      auto at = owner_.find(p.letter);
      if (at == owner_.end() || Augment(at->second, taken, visited)) {
        owner_[p.letter] = item;
        return true;
      }
    }
    return false;
  }

  const std::vector<std::vector<Pick>>& letters_;
  std::map<Letter, size_t> owner_;
};

}  // namespace

QChar MarkedLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return QChar();
}

std::vector<qsizetype> ChooseMnemonics(const std::vector<QString>& captions) {
  std::vector<qsizetype> out(captions.size(), -1);
  std::set<Letter> taken;
  std::vector<size_t> open;  // the captions that want a letter, in order
  for (size_t i = 0; i < captions.size(); ++i) {
    if (const QChar marked = MarkedLetter(captions[i]); !marked.isNull()) {
      taken.insert(marked.unicode());
    } else if (!captions[i].isEmpty()) {
      open.push_back(i);
    }
  }
  std::vector<std::vector<Pick>> letters;
  for (size_t i : open) letters.push_back(Preferences(captions[i]));
  Matching matching(letters);
  const int best = matching.Size(0, taken);
  int given = 0;
  std::vector<size_t> left;  // open captions left without a letter of their own
  for (size_t k = 0; k < open.size(); ++k) {
    bool chosen = false;
    for (const Pick& p : letters[k]) {
      if (given == best) break;  // the letters are spent: the rest share
      if (taken.count(p.letter) != 0) continue;
      // This letter, if the captions after it can still make up the best.
      taken.insert(p.letter);
      if (given + 1 + matching.Size(k + 1, taken) == best) {
        out[open[k]] = p.at;
        ++given;
        chosen = true;
        break;
      }
      taken.erase(p.letter);
    }
    if (!chosen) left.push_back(k);
  }
  for (size_t k : left) {
    // The first letter, shared with another item.
    const QString& text = captions[open[k]];
    const qsizetype end = LettersEnd(text);
    for (qsizetype i = 0; i < end; ++i) {
      if (text[i].isLetterOrNumber()) {
        out[open[k]] = i;
        break;
      }
    }
  }
  return out;
}

}  // namespace peldll
