#pragma once
// The input file layouts of the six outside cutting optimisers: two
// fixed-column ones (Optima and Optima V4), a tagged one (Easy Cut), a
// key=value one (Perfect Cut) and two delimited ones (FastCUT, GYGlassCutCSV).
// The optimisers read these files by position and tag, so every width,
// padding and line end here is part of the format. The layouts take plain
// values the export run has gathered and return text pieces; they touch no
// file and no table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::documents {

// The optimiser codes of the job and of the settings.
enum OptimiserCode : int {
  kEasyCut = 1,
  kOptima = 2,
  kOptimaV4 = 3,
  kPerfectCut = 4,
  kFastCut = 5,
  kGyGlassCutCsv = 6,
};

// One service of an item, in the services' station order.
struct OptimiserService {
  std::string comments;  // COMMENTS
  std::string comment2;  // COMMENT2
  bool noLabel = false;  // LNOLABEL: left off the labels
  std::string letter;    // the service station's LABELLET
  int sequence = 0;      // the service station's STATSEQ
};

// A station letter of an item with the station's sequence.
struct StationLetter {
  std::string letter;
  int sequence = 0;
};

// What the layouts read of one order item, its order and its client.
struct OptimiserItem {
  int order = 0;                           // ORDER
  std::int64_t delref = 0;                 // DELREF
  int pieces = 0;                          // PIECES
  int blocks = 0;                          // BLOCKS
  int length = 0;                          // LENGTH
  int olength = 0;                         // OLENGTH, the cutting allowance in length
  int width = 0;                           // WIDTH (the height)
  int owidth = 0;                          // OWIDTH
  double metres = 0;                       // METRES, the item's whole area
  double weight = 0;                       // glass weight of the item's whole area, kilograms
  std::string descript;                    // DESCRIPT
  std::string stockRaw;                    // the plain stock description
  std::string stockText;                   // the stock description as the V4 record shows it
  std::string sizeString;                  // "length x height"
  std::string shapeFile;                   // SHAPEFILE
  std::string department;                  // DEPARTMT
  std::string nextRack;                    // RACKNAME of the next station; blank when none or delivered
  std::string areaName;                    // the order's delivery area name
  std::string searchName;                  // the client's SEARCHNAME
  std::string custOrdNo;                   // the order's CUSTORDNO
  runtime::Date tobedel;                   // the order's due date
  std::string cutFamily;                   // the stock's PCUTFAM
  std::string assemLabel;                  // ASSEMLABEL
  std::string labelLetter;                 // LABELLET
  bool toughened = false;                  // TOUGHSTAT is not 0
  std::vector<StationLetter> stations;     // the item's own stations' letters
  std::vector<OptimiserService> services;  // in the order "delserv"

  int CutLength() const { return length + olength; }
  int CutHeight() const { return width + owidth; }
};

// The job and the settings the layouts read.
struct OptimiserJob {
  int number = 0;            // OPTJOB
  std::string keyChar;       // KEYCHR
  int productRef = 0;        // the job's PRODUCTREF
  double thick = 0;          // the job's THICK
  std::string stockOp4;      // the job's optimiser stock code, else its stock description
  std::string materialCode;  // SETMATERIALCODE of the job's product
  std::string folder;        // GLASS.OPTIMISE, trimmed
  int itemCount = 0;         // every item of the job, counted before writing
};

struct OptimiserSettings {
  runtime::Date today;
  std::string licenceName;         // the company name
  std::string userName;            // the logged-on user
  bool labelDued = false;          // GLASS.LABELDUED: the due date on the size text
  bool opToughT = false;           // GLASS.OPTOUGHT: "T" or a blank, not "yes"/"no"
  bool opDelref = false;           // GLASS.OPDELREF: the item reference in asterisks
  bool useStationLetters = false;  // GCP.USESTATLAB
};

inline constexpr const char* kLineEnd = "\r\n";

// Optima: two header lines of 128 characters; a record of 150 per item.
std::vector<std::string> OptimaHeader(const std::string& firstStockRaw, runtime::Date today, int itemCount);
std::string OptimaRecord(const std::string& headerStock, int sequence, const OptimiserItem& item);

// Optima V4: a header line of 58 characters and one of 128; a record of 825
// per item, then a shape line of 16 when the item has a shape file.
std::vector<std::string> OptimaV4Header(const std::string& stockOp4, runtime::Date today, int itemCount);
std::vector<std::string> OptimaV4Record(const std::string& headerStock, int sequence, const OptimiserItem& item,
                                        const OptimiserSettings& settings);
// The 32-character fields of a V4 record that carry rules of their own.
std::string OptimaV4SizeText(const OptimiserItem& item, const OptimiserSettings& settings);
std::string OptimaV4LabelLetters(const OptimiserItem& item, const OptimiserSettings& settings);
std::string OptimaV4ItemReference(std::int64_t delref, bool asterisks);
// The shape name: the shape file up to its first ".", in 8 characters.
std::string OptimaV4ShapeName(const std::string& shapeFile);

// Easy Cut: one block per run of items of one order; the blocks' lines all
// end with CR LF. Feed the written items in order, then Finish.
class EasyCutWriter {
 public:
  explicit EasyCutWriter(const OptimiserJob& job) : job_(job) {}
  // Returns the block closed by this item's new order, if any.
  std::vector<std::string> Add(const OptimiserItem& item);
  // Returns the last block, closed; nothing when no item came.
  std::vector<std::string> Finish();

 private:
  const OptimiserJob& job_;
  int previousOrder_ = 0;
  std::string block_;
};
// The order line's material text: the letter three after the first "mm",
// then the description up to its first ".".
std::string EasyCutMaterialText(const std::string& stockRaw);

// Perfect Cut: "[PIECES]" then a key=value line per item.
std::string PerfectCutHeader();
std::string PerfectCutLine(int sequence, const OptimiserItem& item);

// FastCUT: one line with no end, the header then a record per item.
std::string SETQUOTES(const std::string& text);
std::string SETQUOTESN(std::int64_t number);
std::string FASTCUTRESERVED(int count);
std::string FASTCUTHEADER(const OptimiserJob& job, const OptimiserSettings& settings);
std::string FASTCUTDATA(const OptimiserItem& item);

// GYGlassCutCSV: order:reference,height,length,pieces per line.
std::string GyGlassCutLine(const OptimiserItem& item);

// The whole file of one export, composed in memory.
struct OptimiserFile {
  std::string name;      // the optimiser's name for the success message
  std::string fileName;  // the file name without the folder
  std::vector<std::string> pieces;
  std::vector<std::size_t> written;  // indexes of the items written, in order
  std::vector<int> missingOrders;    // orders of items passed over
  int cleaned = 0;                   // texts the file holds whose line ends or separators became spaces
};
// Composes the file of a job for an optimiser code from 1 to 6; false for
// any other code. Every text is written as the format can read it back: a
// line end or control character in it becomes a space (and Perfect Cut's
// separator, Easy Cut's tag marks), counted in cleaned when the file (or
// its name) holds that text; FastCUT doubles a
// quote inside a quoted field. items.found tells whether the item's order was found;
// advance is asked before each item and stops the reading when it returns
// false (the items so far are kept).
struct JobItem {
  OptimiserItem item;
  bool orderFound = true;
};
bool ComposeOptimiserFile(int code, const OptimiserJob& job, const std::vector<JobItem>& items,
                          const OptimiserSettings& settings, OptimiserFile& file,
                          const std::function<bool()>& advance = {});
// The file name of a code, without the folder: "Opt123.txt", "K123.ASC", ...
std::string OptimiserFileName(int code, const OptimiserJob& job);
// The name the success message gives the optimiser of a code.
std::string OptimiserName(int code);

}  // namespace didodevo::documents
