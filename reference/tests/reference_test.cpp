// Checks the reference material as the program hands it to the user: the two
// notes files its panes load, the eight PDF documents and the worksheet of the
// "Apuntes" menu, and that every calculator example the documents quote is
// what the calculator computes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calc/illumination.h"
#include "compound_file.h"

namespace conolux::reference {
namespace {

const std::filesystem::path kReferenceDir = CONOLUX_REFERENCE_DIR;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The standard output of a command that must succeed.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run: " << command;
    return output;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

std::string PdfText(const std::string& file) {
  return RunCommand(std::string(CONOLUX_PDFTOTEXT) + " -layout " + ShellQuote((kReferenceDir / file).string()) +
             " - 2>&1");
}

std::string CollapseBlanks(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST(ReferenceFiles, EveryFileTheProgramOpensIsThereUnderItsExactName) {
  // The program opens these by bare name in its current directory.
  const char* const kNames[] = {
      "luxnecesa.txt", "equival.txt", "espectro.pdf", "usodeLED.pdf", "BombillasLED27.pdf",
      "LEDSALTABRILLO.pdf", "escalaskelvin.pdf", "CuantosLumenesNecesito.pdf",
      "CuantosLuxdebotenerDUREDAVE1.pdf", "EquivalenciaLumenLux.pdf", "Dravelin.xls"};
  for (const char* name : kNames) {
    const auto path = kReferenceDir / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_GT(std::filesystem::file_size(path), 0u) << name;
    }
  }
}

// ---------------------------------------------------------------------------
// Notes files

bool IsValidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct NotesFile {
  const char* name;
  size_t paneColumns;  // characters of the pane's fixed-pitch font that fit one line
};

std::ostream& operator<<(std::ostream& out, const NotesFile& notes) { return out << notes.name; }

class NotesFileTest : public ::testing::TestWithParam<NotesFile> {};

TEST_P(NotesFileTest, IsWindows1252TextWithCrLfLineEnds) {
  const std::string bytes = ReadFile(kReferenceDir / GetParam().name);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "a byte-order mark shows as three characters";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
    } else if (c == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
    } else {
      // A zero byte would cut the pane's text short; a tab would break the columns.
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c) << " at byte " << i;
      EXPECT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
          << "byte " << int(c) << " has no character in Windows-1252, at byte " << i;
    }
  }
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  const bool accented = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
  EXPECT_TRUE(accented) << "Spanish text without a single accented letter";
  EXPECT_FALSE(IsValidUtf8(bytes)) << "the accented letters are UTF-8, which the pane shows garbled";
}

TEST_P(NotesFileTest, EveryLineFitsThePaneWithoutWrapping) {
  const auto lines = SplitCrLfLines(ReadFile(kReferenceDir / GetParam().name));
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), GetParam().paneColumns) << "line " << i + 1 << ": " << lines[i];
}

INSTANTIATE_TEST_SUITE_P(Panes, NotesFileTest,
                         ::testing::Values(NotesFile{"luxnecesa.txt", 54}, NotesFile{"equival.txt", 60}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(LuxNotes, RecommendedValuesLineUpInOneColumn) {
  // Table rows are a place or task, a gap of blanks, and a value in lux.
  const std::regex tableRow(".*\\S {2,}\\S*[0-9]");
  size_t rows = 0;
  size_t valueEnd = 0;
  for (const auto& line : SplitCrLfLines(ReadFile(kReferenceDir / "luxnecesa.txt"))) {
    if (!std::regex_match(line, tableRow)) continue;
    ++rows;
    if (valueEnd == 0) valueEnd = line.size();
    EXPECT_EQ(line.size(), valueEnd) << "value out of column: " << line;
  }
  EXPECT_GE(rows, 40u);
}

// ---------------------------------------------------------------------------
// PDF documents

struct Document {
  const char* file;
  const char* title;
};

std::ostream& operator<<(std::ostream& out, const Document& document) { return out << document.file; }

class DocumentTest : public ::testing::TestWithParam<Document> {};

TEST_P(DocumentTest, IsAPdfOfAFewPagesWithItsTitle) {
  const std::string bytes = ReadFile(kReferenceDir / GetParam().file);
  ASSERT_TRUE(bytes.starts_with("%PDF-1.")) << "not a PDF file";
  EXPECT_NE(bytes.find("%%EOF", bytes.size() > 64 ? bytes.size() - 64 : 0), std::string::npos)
      << "truncated PDF file";

  const std::string text = PdfText(GetParam().file);
  const auto pages = std::count(text.begin(), text.end(), '\f');
  EXPECT_GE(pages, 1);
  EXPECT_LE(pages, 6);
  EXPECT_GE(CollapseBlanks(text).size(), 3000u) << "too little text for a reference document";
  EXPECT_NE(CollapseBlanks(text.substr(0, text.find('\f'))).find(GetParam().title), std::string::npos)
      << "title not on the first page";
}

TEST_P(DocumentTest, EmbedsEveryFontItUses) {
  const std::string fonts =
      RunCommand(std::string(CONOLUX_PDFFONTS) + " " + ShellQuote((kReferenceDir / GetParam().file).string()));
  std::istringstream lines(fonts);
  std::string line;
  while (std::getline(lines, line) && !line.starts_with("---")) {
  }
  size_t count = 0;
  while (std::getline(lines, line)) {
    // name, type (one or two words), encoding, emb, sub, uni, object number, generation
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    ASSERT_GE(w.size(), 8u) << line;
    EXPECT_EQ(w[w.size() - 5], "yes") << "font not embedded: " << line;
    ++count;
  }
  EXPECT_GT(count, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Apuntes, DocumentTest,
    ::testing::Values(Document{"espectro.pdf", "El espectro electromagnético"},
                      Document{"usodeLED.pdf", "LED: definiciones y uso"},
                      Document{"BombillasLED27.pdf", "Lámparas LED con rosca E27"},
                      Document{"LEDSALTABRILLO.pdf", "LED de alto brillo y de potencia"},
                      Document{"escalaskelvin.pdf", "La temperatura de color"},
                      Document{"CuantosLumenesNecesito.pdf", "¿Cuántos lúmenes necesito?"},
                      Document{"CuantosLuxdebotenerDUREDAVE1.pdf", "¿Cuántos lux debe tener un local?"},
                      Document{"EquivalenciaLumenLux.pdf", "De lúmenes a lux"}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

// ---------------------------------------------------------------------------
// Calculator examples quoted in the documents

struct QuotedExample {
  std::string document;  // PDF file name without ".pdf"
  std::string label;
  std::array<std::string, 3> entries;  // flux, angle, distance, as typed
  std::array<std::string, 5> results;  // as the window shows them
};

std::vector<QuotedExample> LoadQuotedExamples() {
  std::vector<QuotedExample> examples;
  std::istringstream lines(ReadFile(kReferenceDir / "src" / "ejemplos.tsv"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line.starts_with("#")) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    EXPECT_EQ(fields.size(), 10u) << line;
    if (fields.size() != 10) continue;
    QuotedExample example;
    example.document = fields[0].substr(0, fields[0].find('-'));
    example.label = fields[1];
    std::copy(fields.begin() + 2, fields.begin() + 5, example.entries.begin());
    std::copy(fields.begin() + 5, fields.end(), example.results.begin());
    examples.push_back(example);
  }
  return examples;
}

std::vector<std::string> CalculatorTexts(const std::array<std::string, 3>& entries, char separator) {
  std::vector<std::string> texts;
  Calculate(
      {entries[0], entries[1], entries[2]}, separator,
      [&](ResultField, const std::string& text) { texts.push_back(text); },
      [](const std::string& report) { ADD_FAILURE() << "math error box: " << report; });
  return texts;
}

TEST(QuotedExamples, TheCalculatorGivesWhatTheDocumentsQuote) {
  const auto examples = LoadQuotedExamples();
  ASSERT_GE(examples.size(), 20u);
  for (const auto& example : examples) {
    const std::vector<std::string> expected(example.results.begin(), example.results.end());
    EXPECT_EQ(CalculatorTexts(example.entries, ','), expected) << example.document << ": " << example.label;
  }
}

TEST(QuotedExamples, EachDocumentPrintsItsExamples) {
  std::map<std::string, std::string> texts;
  for (const auto& example : LoadQuotedExamples()) {
    auto& text = texts[example.document];
    if (text.empty()) text = PdfText(example.document + ".pdf");
    // One table row: the three entries and the five results, in order.
    std::string pattern = "(^|\\s)";
    std::vector<std::string> cells(example.entries.begin(), example.entries.end());
    cells.insert(cells.end(), example.results.begin(), example.results.end());
    for (size_t i = 0; i < cells.size(); ++i)
      pattern += (i ? " +" : "") + std::regex_replace(cells[i], std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
    pattern += "($|\\s)";
    EXPECT_TRUE(std::regex_search(text, std::regex(pattern)))
        << example.document << ".pdf lacks the row of \"" << example.label << "\"";
  }
}

// ---------------------------------------------------------------------------
// Worksheet

struct FormulaCell {
  int sheet;  // 0 for the first worksheet
  uint16_t row, column;
  double cached;  // NaN when the cached result is not a number
};

uint16_t Le16(std::string_view data, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) | (static_cast<uint8_t>(data[at + 1]) << 8));
}

class WorksheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadFile(kReferenceDir / "Dravelin.xls");
    ASSERT_TRUE(bytes_.starts_with(kCompoundFileSignature)) << "not an OLE2 compound file";
    auto stream = ReadCompoundStream(bytes_, "Workbook");
    ASSERT_TRUE(stream.has_value()) << "no Workbook stream: not an Excel 97-2003 workbook";
    workbook_ = std::move(*stream);
    records_ = SplitBiffRecords(workbook_);
    ASSERT_FALSE(records_.empty());
  }

  std::vector<FormulaCell> Formulas() const {
    std::vector<FormulaCell> cells;
    int sheet = -1;
    for (const auto& record : records_) {
      if (record.type == kBiffBof && record.data.size() >= 4 && Le16(record.data, 2) == kBofWorksheet) ++sheet;
      if (record.type != kBiffFormula || record.data.size() < 14) continue;
      double cached = std::nan("");
      if (Le16(record.data, 12) != 0xFFFF) std::memcpy(&cached, record.data.data() + 6, sizeof cached);
      cells.push_back({sheet, Le16(record.data, 0), Le16(record.data, 2), cached});
    }
    return cells;
  }

  // The cached result of the formula in a cell given as on screen ("B25").
  double Cached(int sheet, const std::string& cell) const {
    const uint16_t column = static_cast<uint16_t>(cell[0] - 'A');
    const uint16_t row = static_cast<uint16_t>(std::stoi(cell.substr(1)) - 1);
    for (const auto& f : Formulas())
      if (f.sheet == sheet && f.row == row && f.column == column) return f.cached;
    ADD_FAILURE() << "no formula in sheet " << sheet + 1 << " cell " << cell;
    return std::nan("");
  }

  std::string bytes_;
  std::string workbook_;
  std::vector<BiffRecord> records_;
};

TEST_F(WorksheetTest, IsABiff8WorkbookWithTwoSheetsOfFormulas) {
  const auto& bof = records_.front();
  ASSERT_EQ(bof.type, kBiffBof);
  ASSERT_GE(bof.data.size(), 4u);
  EXPECT_EQ(Le16(bof.data, 0), kBiff8Version);
  EXPECT_EQ(Le16(bof.data, 2), kBofWorkbookGlobals);
  const auto sheets = std::count_if(records_.begin(), records_.end(), [](const BiffRecord& r) {
    return r.type == kBiffBof && r.data.size() >= 4 && Le16(r.data, 2) == kBofWorksheet;
  });
  EXPECT_EQ(sheets, 2);
  const auto formulas = Formulas();
  EXPECT_GE(std::count_if(formulas.begin(), formulas.end(), [](const auto& f) { return f.sheet == 0; }), 15);
  EXPECT_GE(std::count_if(formulas.begin(), formulas.end(), [](const auto& f) { return f.sheet == 1; }), 40);
}

TEST_F(WorksheetTest, LumenMethodGivesTheWorkedExampleOfTheSecondLuxNote) {
  // 8 x 6 m office, 2.8 m high, desks at 0.8 m, 500 lx, 4000 lm luminaires,
  // maintenance factor 0.8: room index 1.71, 10.85 luminaires, so 11, laid
  // out 4 x 3 = 12, which give 553 lx.
  EXPECT_NEAR(Cached(0, "B21"), 1.7142857, 1e-6);
  EXPECT_NEAR(Cached(0, "B22"), 0.6914286, 1e-6);
  EXPECT_NEAR(Cached(0, "B24"), 10.847107, 1e-5);
  EXPECT_EQ(Cached(0, "B25"), 11.0);
  EXPECT_EQ(Cached(0, "B30"), 12.0);
  EXPECT_NEAR(Cached(0, "B34"), 553.142857, 1e-5);
}

TEST_F(WorksheetTest, BeamTableAgreesWithTheCalculator) {
  // The sheet computes in double precision and the calculator stores floats:
  // they may part in the last shown decimal, never by more.
  const std::array<std::array<std::string, 3>, 6> rows{{{"50", "38", "4"},
                                                       {"800", "24", "2"},
                                                       {"1000", "60", "3"},
                                                       {"1500", "36.5", "2.75"},
                                                       {"450", "36", "1.5"},
                                                       {"10000", "19", "8"}}};
  const std::array<std::string, 5> columns{"D", "E", "F", "H", "I"};
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto texts = CalculatorTexts(rows[i], '.');
    ASSERT_EQ(texts.size(), columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
      const double shown = std::stod(texts[k]);
      const double tolerance = (k == 2 ? 1e-4 : 1e-3) + 1e-6 * std::fabs(shown);
      EXPECT_NEAR(Cached(1, columns[k] + std::to_string(6 + i)), shown, tolerance)
          << "row " << 6 + i << " column " << columns[k];
    }
  }
}

}  // namespace
}  // namespace conolux::reference
