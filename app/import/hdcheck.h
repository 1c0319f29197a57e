// The records of a hydrodynamic results interface file checked by their
// layout before the transfer reads them, in every encoding alike: the
// words a record needs by its counts (of entries, of components by its
// complex flag), values that its words hold (a number a 4-byte real
// holds; a gravity, a water density and a characteristic length above
// 0; a wave direction the model can file), and over the whole file the
// records that another one names, the parts of its scatter diagrams and
// the occurrences of their cells, and the matrices that give one matrix
// twice. Words past what a layout uses are passed over, as the transfer
// passes over them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace liskavor {

enum class HdEncoding { Formatted, Unformatted, DirectAccess };

// Where a record lies: its line (formatted) or record (unformatted) of a
// sequential file; in a direct-access file, which has neither (AT 0), its
// group and reference numbers.
struct HdPlace {
  std::int64_t at = 0;
  std::string name;
  std::vector<std::int64_t> refs;
};

// Why a record of the file cannot be read as it stands.
struct HdRecordFault {
  enum class Kind {
    None,
    ZeroReference,      // a reference number below 1
    Repeated,           // other values than an earlier record of the same reference numbers
    NoResultReference,  // a result reference that no WDRESREF record gives
    Conflicting,        // other values than an earlier W1MATRIX record of its kind and frequency
    TooLong,            // longer than the transfer's record array
    EndedBeforeCount,   // the next record began before its count of words was met
    CutShort,           // a direct-access record whose words the file ends before
    Entries,            // its count of entries needs more words than it holds, or is below 0
    Words,              // fewer words than its layout needs
    ScatterCells,       // a diagram's parts hold fewer values than its cells
    Empty,              // a count of 0 words (or, in a direct-access file, fewer)
    Value,              // a value that no 4-byte real holds
    NotPositive,        // a gravity, water density or characteristic length of 0 or less
    Direction,           // a wave direction past one turn either way (or no number in degrees)
    NegativeOccurrence,  // a scatter diagram's number of occurrences below 0
    NegativeProbability,  // a scatter diagram's probability below 0
    // First-order result references that contradict each other: two that
    // give one identifying number (of a heading or a frequency) other
    // values, two that give one heading two numbers, and two results of
    // one kind at one heading and frequency that hold other values.
    ReferenceNumber,
    ReferenceNumbers,
    ResultTwice,
    // A direct-access file's pointer table: an entry whose position lies
    // outside the file, one below 0, one whose record holds other
    // reference numbers, and two records that lie one over the other.
    EntryOutside,
    EntryBelowZero,
    OtherReferences,
    SharedPlace,
    // A direct-access file's pointer table itself: a count of reference
    // numbers other than its group's records have, an entry that holds a
    // record past the extents its header gives as used, and a record that
    // the word after the table gives, of reference numbers past its
    // extents (a table larger than its header says).
    GroupReferences,
    EntryPastUsed,
    RecordPastTable,
  };
  Kind kind = Kind::None;
  HdPlace place;    // the record
  // Repeated, Conflicting, ReferenceNumber, ReferenceNumbers,
  // ResultTwice: the first record (AT 0 and no name: not found);
  // SharedPlace: the record read before that lies under this one.
  HdPlace earlier;
  std::string name;  // the record's group
  // The reference numbers named: the record's, its result reference, the
  // diagram's number; OtherReferences: those the record at the entry's
  // position holds (fewer than its group has when it is too short to hold
  // them).
  std::vector<std::int64_t> refs;
  std::int64_t others = 0;  // NoResultReference: more records without theirs
  // What the record gives (its words, entries or cells; 0 when not known;
  // NegativeOccurrence: the cell; the pointer-table kinds: the entry's
  // position), the words of one entry (SharedPlace: the earlier record's
  // position), what it holds (OtherReferences: its words), and the first
  // part missing before other parts of a diagram (0 none).
  std::int64_t given = 0;
  std::int64_t per = 0;
  std::int64_t held = 0;
  std::int64_t gap = 0;
  double value = 0.0;  // Value, NotPositive, Direction, NegativeOccurrence
  // Value in a direct-access record: the word (from 1), 0: named by its
  // line; NegativeOccurrence: the word of its record.
  int word = 0;
  // NotPositive: the quantity; NoResultReference: why the reference is
  // none; Conflicting: the matrix the two records give; ReferenceNumber,
  // ReferenceNumbers: what the two records give ("heading number 2 as 90
  // and as 180 degrees"); ResultTwice: the heading and frequency;
  // EntryPastUsed, RecordPastTable: the table's extents ("1 x 5").
  std::string what;
};

// The words a record of group NAME needs by its layout, as the transfer
// reads it (with its count of entries and its complex flag); 0 for a group
// without such a layout. Its count of entries (-1 none) and the words of
// one entry go to ENTRIES and PER.
std::int64_t hdWordsNeeded(std::string_view name, std::span<const float> record, int nw, std::int64_t& entries,
                           std::int64_t& per);

// The checks of one file: every record is added as it is read, and the
// checks over all of them follow the last one.
class HdRecordCheck {
 public:
  // Checks record NAME of NW words (RECORD holds them) at PLACE by itself
  // and against the records before it. False, with fault() saying why,
  // when it cannot be read.
  bool add(std::string_view name, std::span<const float> record, int nw, const HdPlace& place);
  // The checks that need every record. False, with fault(), when one fails.
  bool finish();
  const HdRecordFault& fault() const { return fault_; }

 private:
  struct Part {
    HdPlace place;
    std::vector<float> values;  // its cell values, from word 9 on
  };
  struct Diagram {
    HdPlace first;  // part 1 (no name: none)
    std::int64_t cells = 0;
    std::int64_t columns = 0;
    int kind = 0;
    std::map<std::int64_t, Part> parts;  // by part
  };
  struct Waiting {
    HdPlace place;
    std::string name;
    std::int64_t ref = 0;
  };
  struct Matrix {
    HdPlace place;
    int row = 0;
    int column = 0;
    int kind = 0;
    int reference = 0;
    std::vector<float> terms;
  };
  // A first-order result reference as the transfer reads it: its two
  // entries, a heading and a frequency, each with its identifying number.
  struct FirstOrder {
    HdPlace place;
    std::int64_t ref = 0;
    int headingNumber = 0;
    float heading = 0.0f;  // radians
    int frequencyNumber = 0;
    float frequency = 0.0f;
  };
  // A result record of a kind the transfer reads by its result reference:
  // its kind (in kHdResultRecords), reference numbers (as its words give
  // them), place, and a digest of the words its layout uses other than its
  // result reference, to find two of one heading and frequency that hold
  // other values without keeping every record's words.
  struct Result {
    std::size_t type = 0;
    std::array<std::int64_t, 3> refs{};
    std::int64_t at = 0;
    std::uint64_t digest = 0;
  };
  // TOLERANCE: TOLERANCE FR, read once for the three.
  bool conflictingMatrices(float tolerance);
  bool negativeCell(std::int64_t number, const Diagram& d);
  bool contradictingReferences(float tolerance);
  bool resultGivenTwice(float tolerance);
  HdPlace resultPlace(const Result& r) const;
  HdRecordFault fault_;
  // The WDRESREF records, with the frequency each gives as the matrices
  // read it (none: no frequency entry).
  std::map<std::int64_t, std::optional<float>> references_;
  std::vector<Waiting> waiting_;
  std::map<std::int64_t, Diagram> diagrams_;
  std::map<std::int64_t, Matrix> matrices_;  // of the kinds read, by running number
  std::vector<FirstOrder> firstOrder_;  // in the order read
  std::vector<Result> results_;         // in the order read
  // The first WGLOBDEF: where it lies, and the words its layout uses.
  std::optional<std::pair<HdPlace, std::vector<float>>> globals_;
};

// Whether the model can file results at a wave direction of DEGREES
// where a user reaches them: within one turn either way, -360 to 360
// degrees to the hundredth.
bool hdDirectionFiled(float degrees);

// Refuses the read of FILE (in ENCODING) for FAULT: its messages, and
// STATUS -1.
void hdRefuseRecord(const std::string& file, const HdRecordFault& fault, HdEncoding encoding, int& status);

// A scatter diagram that the read stored without a wave direction: its
// number, the name it is stored under, and its result reference, which no
// WDRESREF record gives (FOUND false) or one without a direction entry.
struct HdUndirectedDiagram {
  std::int64_t number = 0;
  std::string name;
  std::int64_t reference = 0;
  bool found = false;
};

// The interface file of the current read, for what the read says at its
// end: whether it is one (a read of a WAMIT run is none), its encoding,
// where the records copied from a sequential one lie, by group and
// reference numbers, and the scatter diagrams stored without a direction.
struct HdFileRecords {
  using Key = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;
  bool interfaceFile = false;
  HdEncoding encoding = HdEncoding::DirectAccess;
  std::map<Key, std::int64_t> lines;
  std::vector<HdUndirectedDiagram> undirected;
};
HdFileRecords& hdfilerecords();
void hdFileRecordsReset();
// The line or record of the sequential file where record NAME of the
// reference numbers REFS lies; 0 when not known.
std::int64_t hdLineOf(std::string_view name, std::span<const std::int64_t> refs);
// The line or record of a record, or its group and reference numbers
// ("line 5", "record 5", "W1MOTION 1, 3").
std::string hdPlaceText(const HdPlace& place, HdEncoding encoding, bool capital);

}  // namespace liskavor
