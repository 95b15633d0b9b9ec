#pragma once
// The orders of a table as the table walks them: each open CDX file and,
// per tag, its compiled key and FOR expressions, its scope and direction.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/filter_key_range.h"
#include "platform/xbase/table.h"

namespace xbase {

class IndexFile;

struct OrderSlot {
  OrderInfo info;
  IndexFile* file = nullptr;
  size_t tag = 0;        // the tag's number inside its file
  Expression key;        // over stored bytes
  Expression condition;  // empty: every record has a key
  CdxKeyKind kind = CdxKeyKind::kCharacter;
  uint16_t keyLength = 0;
  // The key is a character field alone: its stored bytes, with no evaluation.
  int directField = -1;
  // The key is STR() of a number field at its own width and decimals: its
  // stored bytes whenever they are the text STR() gives back.
  int directNumber = -1;
  // The key is a number field alone: the number its bytes hold, as a read
  // of the field gives it, with no evaluation.
  int directNumeric = -1;
  // The key joins parts that are each the stored bytes of a field as the
  // key's text gives them: a character field, UPPER() of one, STR() of a
  // number field at its own width and decimals (while its bytes are what
  // STR() gives back) or DTOS() of a date field; empty otherwise.
  struct DirectPart {
    enum class Kind { kBytes, kUpper, kStr, kDtos } kind;
    uint32_t offset;
    uint32_t length;
    int decimals;
  };
  std::vector<DirectPart> directParts;
  // The record bytes the key and the FOR condition read, as [first, end)
  // ranges; readsKnown false when they read more than the record's fields
  // (a memo's text, today's date). A change that leaves these bytes as they
  // were leaves the key as it was, with no evaluation.
  std::vector<std::pair<uint32_t, uint32_t>> reads;
  bool readsKnown = false;
  bool reversed = false;  // walked from the last stored key to the first
  // Scope as a stored range: low <= key, key's first high.size() bytes <= high.
  std::optional<std::string> low, high;
  runtime::Value lowValue, highValue;
  std::unique_ptr<CdxCursor> cursor;
  // The part of the tag that holds every row the filter may pass (worked
  // out for the filter of generation filterPartOf): a walk keeps to it.
  std::optional<KeyRange> filterPart;
  uint64_t filterPartOf = 0;
  // The command (CommandsBegun) in which the tag was last judged against
  // its table's rows.
  uint64_t askedIn = 0;
};

class IndexFile {
 public:
  std::unique_ptr<CdxFile> cdx;
  std::string path;
  bool structural = false;
  // The index and its table as files (devices and inodes), for the state
  // the change log keeps.
  uint64_t identity = 0;
  // The change mark in the file is this object's own: an exclusive append
  // whose keys come at its commit.
  bool ownMark = false;
  // This object's appended row is noted among the file's pending rows: its
  // keys come at its commit.
  bool pendingRow = false;
  std::vector<std::unique_ptr<OrderSlot>> slots;  // one per tag, in tag order
};

// The identities of an index file and its table, as one number; parts an
// opening took (see cdx::SizeOf) are not asked for again.
uint64_t FileIdentity(int indexFd, int tableFd, const uint64_t* indexKnown = nullptr,
                      const uint64_t* tableKnown = nullptr);

// A value as key bytes of a tag of kind/keyLength. Texts are taken as they
// are (stored bytes), not padded: a shorter text is a prefix. False when
// the value's kind does not suit the tag.
bool KeyBytesOf(const runtime::Value& v, CdxKeyKind kind, uint16_t keyLength, std::string* out);

}  // namespace xbase
