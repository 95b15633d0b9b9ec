#pragma once
// The read/write interface that grids, browsers and the business code use
// on any row source: a DBF table (xbase::Table) or an in-memory row list
// (the grid kit's array server). Positions are 1-based; record numbers are
// 1-based; one object is used by one thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

class DataServer;

// Notification codes sent to attached clients.
enum NotifyCode : int {
  kNotifyFieldChange = 1,   // a field of the current row was written
  kNotifyRecordChange = 3,  // the current row changed (a move, a recall, a commit of others' rows)
  kNotifyDelete = 6,        // the current row was deleted
  kNotifyAppend = 7,        // a row was appended and is current
  kNotifyFileChange = 10,   // many rows changed: zap, pack, order, filter, bulk commands
};

// A client attached to a server: a grid, a window, a child relation.
class NotifyClient {
 public:
  virtual ~NotifyClient() = default;
  // Called after the change; the client may read (and move) the server.
  virtual void onNotify(DataServer& server, int code) = 0;
  // Called as the server is destroyed, while the client is still attached:
  // the client forgets it and must not read it (only its base is left).
  virtual void onServerGone(DataServer& server) {}
};

class DataServer {
 public:
  DataServer() = default;
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;
  // Tells every client still attached that the server is gone.
  virtual ~DataServer();

  // --- state
  virtual bool isOpen() const = 0;
  // The status of the last failed operation (ok after a success that clears it).
  virtual const Status& status() const = 0;

  // --- structure
  virtual int fieldCount() const = 0;
  // REQUIRES: 1 <= pos <= fieldCount().
  virtual const FieldSpec& field(int pos) const = 0;
  // 1-based position of the field; case-insensitive; 0 when absent.
  virtual int fieldPos(std::string_view name) const = 0;

  // --- values
  // The current row's value: C and M as UTF-8 text (C padded to its width),
  // N as a number, D as a date, L as a logic. At EOF, the blank of the type.
  // Nil when pos is out of range (status kInvalidArgument).
  virtual runtime::Value fieldGet(int pos) = 0;
  runtime::Value fieldGet(std::string_view name) { return fieldGet(fieldPos(name)); }
  // Writes the current row's field; false (see status()) on a wrong type, a
  // value too wide, EOF, read-only, or a missing lock where one is needed.
  // A text longer than a C field is stored cut and gives false with
  // kTruncated (Table; blanks past the width are no loss).
  [[nodiscard]] virtual bool fieldPut(int pos, const runtime::Value& value) = 0;
  [[nodiscard]] bool fieldPut(std::string_view name, const runtime::Value& value) {
    return fieldPut(fieldPos(name), value);
  }

  // --- navigation in the current order, within scope and filter,
  // skipping deleted rows while DeletedHidden() is true.
  virtual bool goTop() = 0;
  virtual bool goBottom() = 0;
  // Moves n rows (negative: backwards). Past the end: EOF (the phantom row
  // after the last); before the start: the first row with BOF set.
  virtual bool skip(long n = 1) = 0;
  // Makes record recno current whatever the order; EOF when out of range.
  virtual bool goTo(uint32_t recno) = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  // Current record number; recCount() + 1 at EOF.
  virtual uint32_t recNo() const = 0;
  // Number of records, deleted included; fresh in shared mode.
  virtual uint32_t recCount() = 0;
  virtual bool deleted() = 0;

  // --- orders (0 = natural order; 1..orderCount() over all open tags)
  virtual int orderCount() const = 0;
  virtual bool setOrder(int number) = 0;
  // By tag name, case-insensitive, compared on the first 10 characters.
  virtual bool setOrder(std::string_view tagName) = 0;
  virtual int orderNumber() const = 0;
  // Seeks key in the current order (see Table::seek for the rules).
  virtual bool seek(const runtime::Value& key, bool soft = false, bool last = false) = 0;
  // Whether the last seek matched.
  virtual bool found() const = 0;
  // Position of the current row in the current order and scope (1-based;
  // 0 at EOF); the record number in natural order.
  virtual uint32_t keyNo() = 0;
  // Keys within the current order and scope; recCount() in natural order.
  virtual uint32_t keyCount() = 0;
  // Goes to the n-th key of the current order and scope (counted as keyNo
  // counts; the record number in natural order), then on to the first
  // visible row from there. False at EOF (n outside 1..keyCount()).
  // The default walks from the top; servers with an index jump.
  virtual bool goToKeyNo(uint32_t n);
  // A number that changes when another process changes the rows (appends,
  // changes a key or, for a Table, any record), cheap enough to ask every
  // second; 0 when the server
  // cannot tell, and then a view must re-read to see others' changes.
  virtual uint64_t changeStamp() { return 0; }

  // --- notifications
  // Attaching twice is harmless; a client must detach before it dies. A
  // server that dies first tells its clients (onServerGone).
  void attach(NotifyClient* client);
  void detach(NotifyClient* client);
  // Sends code to every attached client, unless notification is suspended.
  // The check inline: every move of a table asks it.
  void notify(int code) {
    if (suspended_ == 0 && !clients_.empty()) tell(code);
  }
  // Stops notification until resetNotification(); nests.
  void suspendNotification() { ++suspended_; }
  // Resumes notification at once, however often it was suspended.
  void resetNotification() { suspended_ = 0; }
  bool notificationSuspended() const { return suspended_ > 0; }

 private:
  void tell(int code);
  std::vector<NotifyClient*> clients_;
  int suspended_ = 0;
};

}  // namespace xbase
