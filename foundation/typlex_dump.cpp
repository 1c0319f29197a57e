// The extended print module's dump file, written on the way to a stop
// when the internal field check fails.
#include <string>
#include <vector>

#include "foundation/typlex.h"
#include "foundation/utxlib.h"
#include "platform/recio.h"

namespace liskavor {

namespace {

// Writes a snapshot of the print module's tables, fields, names and texts to a dump file, as
// numbered lists that refer to one another. PTDUMP opens the unit, prints each list through a
// DumpWriter and closes the unit again. A table line gives field numbers and text entry numbers,
// which the reader looks up in the field and text lists further down. The state is only read, and
// a line that cannot be written does not hold up the rest.
class DumpWriter {
 public:
  explicit DumpWriter(int unit) : unit_(unit) {}

  void empty(int n = 2) {
    for (int i = 0; i < n; ++i) line("");
  }
  void line(std::string_view text) {
    int ios = 0;
    rioWriteLine(unit_, text, ios);
  }
  // Takes a braced list whose length is fixed where the call is written; the overload below serves
  // rows whose length is known only at run time.
  void fmt(std::string_view format, RioOutList items) {
    int ios = 0;
    rioWriteFmt(unit_, format, items, ios);
  }
  void fmt(std::string_view format, std::span<const RioOut> items) {
    int ios = 0;
    rioWriteFmt(unit_, format, items, ios);
  }

 private:
  // Not owned: PTDUMP opens and closes the unit around the writer's use.
  int unit_;
};

std::vector<RioOut> asItems(const std::vector<int>& values) {
  std::vector<RioOut> items;
  items.reserve(values.size());
  for (int v : values) items.emplace_back(v);
  return items;
}

}  // namespace

void PTDUMP() {
  const PTCOM& c = ptcom();
  const int unit = c.dumpUnit;
  int ios = 0;
  UXOPEN(unit, "", "PTDUMP", ".DMP", "NEW", "FORMATTED", ios);
  // When the file cannot be opened the whole report is dropped without a message.
  if (ios == 0) {
    DumpWriter w(unit);
    const int tablesInUse = c.tablesUsed;

    w.empty();
    w.fmt("(A,I8)", {" Number of tables                         :", tablesInUse});
    w.fmt("(A,I8)", {" Number of defined logical devices        :", c.destinationCount});
    w.fmt("(A,I8)", {" Table being defined at the moment        :", c.definingTable});
    w.fmt("(A,I8)", {" Number of fields used in field buffer    :", c.fieldsUsed});
    w.fmt("(A,I8)", {" Number of names used in name buffer      :", c.namesUsed});
    w.fmt("(A,I8)", {" Last table used in common block          :", c.lastDefined});
    w.fmt("(A,I8)", {" Number of lines in program heading print :", c.identCount});
    w.fmt("(A,I8)", {" Number of lines in text buffer           :", c.textsUsed});

    w.empty();
    w.line(" The following devices have been defined:");
    for (int i = 1; i <= c.destinationCount; ++i) {
      const PtDestination& d = c.destinations[static_cast<std::size_t>(i - 1)];
      // The five numbers are open flag, unit, kind, width and page length: an open list file on
      // unit 12, 132 wide with 60 lines, gives 1, 12, 0, 132, 60.
      w.fmt("(5X,A,I3,A,5I4)", {"Device", i, ":", d.open ? 1 : 0, d.unit, d.kind, d.width, d.pageLength});
    }

    if (tablesInUse > 0) {
      const int n = c.tablesUsed;
      // Table numbers count from 1 while the array starts at 0, so table 1 is element 0.
      auto table = [&c](int i) -> const PtTable& { return c.tables[static_cast<std::size_t>(i - 1)]; };
      for (int i = 1; i <= n; ++i) {
        w.empty();
        w.fmt("(A,I4,A,3I5)", {" Table number:", i, " with data:", table(i).layoutKind, table(i).layoutMode,
                               table(i).width});
      }
      for (int i = 1; i <= n; ++i) {
        w.empty();
        w.fmt("(A,I4,A)", {" Table number:", i, " with the following table header lines"});
        // Only the first titleCount elements are in use. Each is the number of a title's first
        // piece in the text list at the end of the dump.
        const std::vector<int> firsts(table(i).titleFirst.begin(), table(i).titleFirst.begin() + table(i).titleCount);
        const std::vector<RioOut> items = asItems(firsts);
        w.fmt("(1X,20I3)", std::span<const RioOut>(items));
      }
      for (int i = 1; i <= n; ++i) {
        w.empty();
        w.fmt("(A,I4,A)", {" Table nomenclature:", i, " with the following additional text"});
        w.line(" ");
      }
      for (int i = 1; i <= n; ++i) {
        const PtTable& t = table(i);
        const int blocks = t.hasBlock ? 1 : 0;
        w.empty();
        w.fmt("(A,I4,A)", {" Table number ", i, ", with the following specification:"});
        w.fmt("(5X,A,I4)", {"Number of lines in record        :", blocks});
        // A default is a field number, to be looked up in the field list, not a width.
        w.fmt("(5X,A,I4)", {"Pointer to default integer size  :", t.defaultField[0]});
        w.fmt("(5X,A,I4)", {"Pointer to default real size     :", t.defaultField[1]});
        w.fmt("(5X,A,I4)", {"Pointer to default character size:", t.defaultField[2]});
        w.fmt("(5X,A,I4)", {"Number of lines in record        :", t.defaultField[3]});
        w.fmt("(5X,A)", {"Wrap mode for lines (l/r):"});
        std::vector<int> wrap{t.defaultField[3]};
        if (t.hasBlock) wrap.push_back(t.wrapMode);
        const std::vector<RioOut> items = asItems(wrap);
        w.fmt("(5X,19I3)", std::span<const RioOut>(items));
        w.fmt("(5X,A,I4)", {"Number of defined groups:", 0});
      }
      for (int i = 1; i <= n; ++i) {
        const PtTable& t = table(i);
        const int blocks = t.hasBlock ? 1 : 0;
        w.empty();
        w.fmt("(A,I4,A,I4,A)", {" Table number:", i, ", is defined by", blocks, " lines with fields"});
        if (t.hasBlock) {
          // The place in the row is the column number and the value its field: 5 6 means that
          // column 2 is described by field 6.
          const std::vector<int> fields(t.columnField.begin(), t.columnField.begin() + t.columnCount);
          const std::vector<RioOut> items = asItems(fields);
          w.fmt("(5X,'Fields:',15I4)", std::span<const RioOut>(items));
        }
      }
    }

    w.empty();
    w.line(" The following fields have been defined:");
    for (int i = 1; i <= c.fieldsUsed; ++i) {
      const auto& row = c.itfld[static_cast<std::size_t>(i)];
      std::vector<RioOut> items{RioOut(" Fld"), RioOut(i), RioOut(":")};
      // Starts at 1 because element 0 is unused, so the printed places match the kPtProp numbers.
      // The values are the field's own; PTGFPR would put in those inherited from the table's
      // default field.
      for (int k = 1; k <= kPtProperties; ++k) items.emplace_back(row[static_cast<std::size_t>(k)]);
      // The 23 in the format must follow kPtProperties. Three-digit values leave no gap: 12
      // followed by 120 prints as 12120.
      w.fmt("(A,I3,A,23I3)", std::span<const RioOut>(items));
    }

    w.empty();
    w.line(" The following table names have been specified:");
    // Runs over every slot, not just those counted in tablesUsed, so the line's place is the table
    // number and a free slot shows as a blank name.
    for (const PtTable& t : c.tables) w.fmt("(5X,A)", {t.name.view()});

    w.empty();
    w.line(" The following fields have been defined:");
    // nameTaken is not consulted, so an entry up to namesUsed is listed whether or not it is still
    // taken.
    for (int i = 1; i <= c.namesUsed; ++i) w.fmt("(5X,A)", {c.names[static_cast<std::size_t>(i)].view()});

    w.empty();
    w.line(" The following text strings have been specified:");
    for (int i = 1; i <= c.textsUsed; ++i) {
      const auto e = static_cast<std::size_t>(i);
      // Long texts are not joined here; the link gives the entry that holds the next piece.
      w.fmt("(A,I5,A,I5)", {" String number: ", i, " continued on line:", c.textLink[e]});
      FixedText<kPtLongText> padded(c.texts[e].view());
      w.fmt("(1X,A)", {padded.view()});
    }
  }
  // Reached after a failed open too; the status is not looked at.
  UXCLOS(unit, ios);
}

}  // namespace liskavor
