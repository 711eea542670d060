// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the reference material as the program hands it to the user: the two
// notes files its panes load, the eight PDF documents and the worksheet of the
// "Apuntes" menu, and that every calculator example the documents quote is
// what the calculator computes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

// The text in reading order, a table cell's lines one after another.
std::string PdfReadingText(const std::string& file) {
  return RunCommand(std::string(CONOLUX_PDFTOTEXT) + " " + ShellQuote((kReferenceDir / file).string()) + " - 2>&1");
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
                         ::testing::Values(NotesFile{"luxnecesa.txt", 54}, NotesFile{"equival.txt", 52}),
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
// The one lux table and the files generated from it

std::string AppendUtf8(std::string out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The pane's bytes as the user reads them on a Windows-1252 system.
std::string Windows1252ToUtf8(const std::string& bytes) {
  static const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    out = AppendUtf8(std::move(out), c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
  }
  return out;
}

struct LuxRow {
  std::string key, label, lux;     // lux: "500" or "300-500"
  std::vector<std::string> extra;  // U0, UGR, Ra when given
};

// The rows of a source table: TAB-separated fields, blank lines and "#"
// comments skipped. Each row comes with its line, for failure messages.
std::vector<std::pair<std::string, std::vector<std::string>>> ReadSourceTable(const char* name) {
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  std::istringstream lines(ReadFile(kReferenceDir / "src" / name));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line.starts_with("#")) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    rows.emplace_back(line, std::move(fields));
  }
  return rows;
}

std::vector<LuxRow> LoadLuxTable() {
  std::vector<LuxRow> rows;
  for (const auto& [line, fields] : ReadSourceTable("lux.tsv")) {
    EXPECT_TRUE(fields.size() == 3 || fields.size() == 6) << line;
    if (fields.size() < 3) continue;
    rows.push_back({fields[0], fields[1], fields[2], {fields.begin() + 3, fields.end()}});
  }
  return rows;
}

// "300-500" as the documents print it, "300 a 500"; numbers of five digits
// or more may be grouped by threes with a no-break space.
std::string DocumentLuxPattern(const std::string& lux) {
  std::string pattern;
  std::istringstream parts(lux);
  for (std::string n; std::getline(parts, n, '-');) {
    if (!pattern.empty()) pattern += " a ";
    for (size_t i = 0; i < n.size(); ++i) {
      if (i > 0 && (n.size() - i) % 3 == 0 && n.size() > 4) pattern += "\u00a0?";
      pattern += n[i];
    }
  }
  return pattern;
}

std::string RegexQuote(const std::string& s) {
  return std::regex_replace(s, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
}

TEST(LuxTable, EveryPlaceHasOneWellFormedValue) {
  const auto rows = LoadLuxTable();
  ASSERT_GE(rows.size(), 40u);
  std::map<std::string, int> keys, labels;
  const std::regex value("([0-9]+)(?:-([0-9]+))?");
  for (const auto& row : rows) {
    EXPECT_EQ(++keys[row.key], 1) << "key twice: " << row.key;
    EXPECT_EQ(++labels[row.label], 1) << "place or task twice, so it could carry two values: " << row.label;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(row.lux, m, value)) << row.key << ": " << row.lux;
    if (m[2].matched) {
      EXPECT_LT(std::stol(m[1]), std::stol(m[2])) << row.key << ": " << row.lux;
    }
    if (row.extra.size() == 3) {
      EXPECT_TRUE(std::regex_match(row.extra[0], std::regex("0,[1-9]0"))) << row.key << " U0 " << row.extra[0];
      EXPECT_TRUE(std::regex_match(row.extra[1], std::regex("16|19|22|25|28"))) << row.key << " UGR " << row.extra[1];
      EXPECT_TRUE(std::regex_match(row.extra[2], std::regex("20|40|60|80|90"))) << row.key << " Ra " << row.extra[2];
    }
  }
}

TEST(LuxTable, ThePaneListsEveryPlaceWithItsTableValue) {
  std::map<std::string, std::string> table;
  for (const auto& row : LoadLuxTable()) table[row.label] = row.lux;
  std::map<std::string, int> seen;
  const std::regex tableRow(" (\\S.*\\S) {2,}([0-9][0-9-]*)");
  for (const auto& line : SplitCrLfLines(Windows1252ToUtf8(ReadFile(kReferenceDir / "luxnecesa.txt")))) {
    std::smatch m;
    if (!std::regex_match(line, m, tableRow)) continue;
    const auto it = table.find(m[1]);
    if (it == table.end()) {
      ADD_FAILURE() << "a pane row that is not in the lux table: " << line;
      continue;
    }
    EXPECT_EQ(m[2].str(), it->second) << line;
    ++seen[m[1]];
  }
  for (const auto& [label, lux] : table) EXPECT_GT(seen[label], 0) << "missing from the pane: " << label;
}

TEST(LuxTable, TheDocumentsPrintTheTableValues) {
  const auto rows = LoadLuxTable();
  std::map<std::string, LuxRow> byKey;
  for (const auto& row : rows) byKey[row.key] = row;
  const std::regex tableDirective("\\{\\{lux(?:-completa|-m2 [0-9,]+)? ([^}]*)\\}\\}");
  const std::regex inlineLux("\\{lx ([a-z-]+)\\}");
  size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kReferenceDir / "src" / "documentos")) {
    const std::string source = ReadFile(entry.path());
    const std::string pdf = entry.path().stem().string() + ".pdf";
    const std::string text = CollapseBlanks(PdfText(pdf));
    // The rows of the lux tables: the label, then its value in the next cell.
    for (std::sregex_iterator d(source.begin(), source.end(), tableDirective), end; d != end; ++d) {
      std::istringstream keys((*d)[1].str());
      for (std::string key; keys >> key;) {
        ASSERT_TRUE(byKey.contains(key)) << pdf << ": no key " << key;
        const auto& row = byKey[key];
        EXPECT_TRUE(std::regex_search(text, std::regex(RegexQuote(row.label) + " " + DocumentLuxPattern(row.lux) + "( |$)")))
            << pdf << " lacks the row " << row.label << " " << row.lux;
        ++checked;
      }
    }
    for (std::sregex_iterator d(source.begin(), source.end(), inlineLux), end; d != end; ++d) {
      ASSERT_TRUE(byKey.contains((*d)[1])) << pdf << ": no key " << (*d)[1];
      EXPECT_TRUE(std::regex_search(text, std::regex(DocumentLuxPattern(byKey[(*d)[1]].lux) + "(?: |\u00a0)lx")))
          << pdf << " lacks the lux of " << (*d)[1];
      ++checked;
    }
    // A place of the table that a document names beside a figure by hand
    // must carry the table's figure too.
    for (const auto& row : rows) {
      const std::string number = "[0-9]+(?:\u00a0[0-9]{3})*";
      const std::regex named(RegexQuote(row.label) + " (" + number + "(?: a " + number + ")?)( |$)");
      for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m)
        EXPECT_TRUE(std::regex_match((*m)[1].str(), std::regex(DocumentLuxPattern(row.lux))))
            << pdf << ": " << row.label << " " << (*m)[1] << " where the table says " << row.lux;
    }
  }
  EXPECT_GE(checked, 30u);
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

// The edition and date the sources give ("versión 4, diciembre de 2026"):
// a document or a worksheet not regenerated after a new edition shows
// another.
std::string SourceEdition() {
  const std::string source = ReadFile(kReferenceDir / "src" / "apunte.py");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(source, m, std::regex("EDITION = \"(versión [0-9]+, [a-z]+ de 20[0-9]{2})\"")))
      << "no EDITION in apunte.py";
  return m.size() > 1 ? m[1].str() : std::string("?");
}

TEST_P(DocumentTest, NamesItsSourcesAndShowsItsEditionOnEveryPage) {
  const std::string text = PdfText(GetParam().file);
  const auto pages = std::count(text.begin(), text.end(), '\f');
  const std::regex edition("versión [0-9]+, (enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|octubre|"
                           "noviembre|diciembre) de 20[0-9]{2}");
  const auto editions = std::distance(std::sregex_iterator(text.begin(), text.end(), edition), std::sregex_iterator());
  EXPECT_EQ(editions, pages) << "a page without the edition and its date";
  const std::string current = SourceEdition();
  for (std::sregex_iterator m(text.begin(), text.end(), edition), end; m != end; ++m)
    EXPECT_EQ(m->str(), current) << "a page of another edition: regenerate the documents with src/build.sh";
  EXPECT_TRUE(std::regex_search(CollapseBlanks(text), std::regex("Fuentes: \\S"))) << "no sources named";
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

// Slips a reader or a reviewer found in earlier editions, and the faults that
// would bring them back. Each pattern must match nowhere in its documents
// (all eight when the document is empty). A pattern about line breaks is
// searched in the text as laid out; any other in the text with its blanks
// collapsed and the menu captions cut out, so that a phrase broken across two
// lines is found all the same.
struct ForbiddenText {
  enum Scope { kLines, kProse } scope;
  const char* document;  // "" for every document
  const char* pattern;   // ECMAScript regular expression
  const char* why;
};

constexpr ForbiddenText kForbiddenTexts[] = {
    {ForbiddenText::kLines, "",
     "[0-9]\n[ \t]*(lm|lx|cd|mcd|sr|kWh|Wh|W|V|mA|A|nm|mm|cm|km/s|m|K|°C|THz|GHz|MHz|Hz|h|s|Ω|%|mired)([ .,;:)/]|$)",
     "a unit at the start of a line, cut from its number: join them with a no-break space"},
    {ForbiddenText::kProse, "", "DB-SU ?4", "the section of the building code is DB-SUA, SUA 4"},
    {ForbiddenText::kProse, "", "¿Cuantos|Lamparas|Electromagnètico|Escalas Kelvin",
     "a document is cited by its title; a menu caption only as the menu spells it, in the captions cut out below"},
    {ForbiddenText::kProse, "", "\\bEnter\\b", "the key is Intro on a Spanish keyboard"},
    {ForbiddenText::kProse, "", "\\b[Ll]a LED\\b", "la lámpara LED: a LED is masculine"},
    {ForbiddenText::kProse, "", "micro grado", "microgrado recíproco, one word"},
    {ForbiddenText::kProse, "", "\\b(UNE-EN|CIE|EN|ISO|IEC) (12464-1|12193|1838|62471|97|21348|60061-1|60601-2-41)\\b(?!:| \\(EN )",
     "a standard cited without its year"},
    {ForbiddenText::kProse, "BombillasLED27.pdf", "volúmenes 1 y 2", "a 230 V luminaire is admitted from volume 2 only"},
    {ForbiddenText::kProse, "EquivalenciaLumenLux.pdf", "suele ser mayor que la media",
     "a real beam's centre gets less than the calculator's uniform cone, not more"},
    {ForbiddenText::kProse, "LEDSALTABRILLO.pdf", "tome la cuenta como un mínimo", "say what the figure is the least of"},
    {ForbiddenText::kProse, "CuantosLuxdebotenerDUREDAVE1.pdf", "Lo nuevo de la edición de 2022",
     "cylindrical and wall values were in the 2011 edition already"},
    {ForbiddenText::kLines, "",
     "(ITC|BT|EA|EN|UNE|DB|HE3?|SUA|[0-9]\\.[0-9])-[ \t]*\n|"
     "(\\b(EN|UNE-EN|ISO|IEC|CIE|SUA|HE|Decreto|ITC-BT|ITC-EA)|\\(UE\\))[ \t]*\n[ \t]*[0-9]",
     "a designation split across two lines (ITC-/BT-27, tabla 3.1-/HE3, (EN/1838): keep it together"},
    {ForbiddenText::kProse, "usodeLED.pdf", "ninguno hasta 2 W|0,4 hasta 5 W|0,5 hasta 25 W",
     "the displacement-factor steps of the repealed Regulation 1194/2012, not those of 2019/2020"},
    {ForbiddenText::kProse, "BombillasLED27.pdf", "no puede ir sobre la bañera",
     "the space above volume 1, from 2.25 m up to the ceiling or 3 m, is volume 2, where a 230 V IPX4 luminaire is allowed"},
    {ForbiddenText::kProse, "BombillasLED27.pdf", "Lo que ya no se fabrica",
     "the rule forbids placing on the market, not making"},
    {ForbiddenText::kProse, "", "(intensidad (es máxima en el eje y )?baja (del eje al borde|hacia el borde)[^.]*?(así que|porque|:)|"
                               "porque (la|su) intensidad baja del eje al borde)",
     "with the same flux in the cone, falling intensity would put more at the centre; the cause is the half-peak angle "
     "and the flux outside it"},
    {ForbiddenText::kProse, "CuantosLuxdebotenerDUREDAVE1.pdf", "banda central[^.]*?\\(CTE SUA 4; ITC-BT-28",
     "ITC-BT-28 sets 1 lx on the escape route's axis, not the 0.5 lx of its central band"},
    {ForbiddenText::kProse, "", "[^-]EN 1838", "in Spain the standard is UNE-EN 1838, cited with its year"},
    {ForbiddenText::kProse, "", "cualquiera sea\\b", "cualquiera que sea"},
    {ForbiddenText::kProse, "", "lux por hora", "the exposure is in lux hora (lx·h), a product, not a rate"},
    {ForbiddenText::kProse, "LEDSALTABRILLO.pdf", "veces más luz", "a lens adds no light: it concentrates the intensity"},
};

const char* const kMenuCaptions[] = {"¿Cuantos LUX necesito 1?", "¿Cuantos LUX necesito 2?", "Escalas Kelvin de Luz",
                                     "Espectro Electromagnètico", "Lamparas LED E27"};

// The prose with its no-break spaces (between a number and its unit, inside
// a designation) read as plain blanks, as a reader reads them.
std::string Prose(const std::string& laidOut) {
  return std::regex_replace(CollapseBlanks(laidOut), std::regex("\u00a0"), " ");
}

std::string WithoutMenuCaptions(std::string text) {
  for (const char* caption : kMenuCaptions)
    for (size_t at; (at = text.find(caption)) != std::string::npos;) text.erase(at, std::strlen(caption));
  return text;
}

TEST(DocumentText, NoneOfTheKnownSlips) {
  const char* const kPdfs[] = {"espectro.pdf", "usodeLED.pdf", "BombillasLED27.pdf", "LEDSALTABRILLO.pdf",
                               "escalaskelvin.pdf", "CuantosLumenesNecesito.pdf",
                               "CuantosLuxdebotenerDUREDAVE1.pdf", "EquivalenciaLumenLux.pdf"};
  for (const char* pdf : kPdfs) {
    const std::string laidOut = PdfText(pdf);
    const std::string prose = WithoutMenuCaptions(Prose(laidOut));
    for (const auto& forbidden : kForbiddenTexts) {
      if (*forbidden.document != '\0' && std::string(forbidden.document) != pdf) continue;
      const std::string& text = forbidden.scope == ForbiddenText::kLines ? laidOut : prose;
      std::smatch m;
      if (std::regex_search(text, m, std::regex(forbidden.pattern)))
        ADD_FAILURE() << pdf << ": \"" << std::regex_replace(m.str(), std::regex("\n"), "\\n") << "\": " << forbidden.why;
    }
  }
}

// What the regulations and the physics say, which an earlier edition got
// wrong: each pattern must be found in its document's prose.
struct RequiredText {
  const char* document;
  const char* pattern;  // ECMAScript regular expression
  const char* what;
};

constexpr RequiredText kRequiredTexts[] = {
    {"usodeLED.pdf", "artículo 3 y anexo II[^.]*ninguno hasta 5 W; 0,5 de más de 5 W a 10 W; "
                     "0,7 de más de 10 W a 25 W, y 0,9 por encima de 25 W",
     "the displacement-factor steps of Regulation (EU) 2019/2020, Annex II"},
    {"BombillasLED27.pdf", "encima del volumen 1, desde 2,25 m hasta el techo o hasta 3 m",
     "the space above volume 1 up to the ceiling or 3 m is volume 2"},
    {"BombillasLED27.pdf", "2,4 m más allá del volumen 2", "volume 3 in the bathroom table"},
    {"BombillasLED27.pdf", "se quita el cebador", "the starter goes with an LED tube"},
    {"BombillasLED27.pdf", "etiqueta[^.]*no admite tubos fluorescentes",
     "a luminaire rewired for mains LED tubes is labelled against fluorescent tubes"},
    {"CuantosLuxdebotenerDUREDAVE1.pdf", "1 lx en el suelo a lo largo del eje \\(CTE SUA 4; ITC-BT-28, apartado 3\\.1\\.1",
     "1 lx on the escape route's axis, from SUA 4 and ITC-BT-28"},
    {"BombillasLED27.pdf", "mitad del flujo sale fuera de ese cono", "the cause of the beam's lower centre"},
    {"CuantosLumenesNecesito.pdf", "mitad del flujo sale fuera de ese cono", "the cause of the beam's lower centre"},
    {"CuantosLuxdebotenerDUREDAVE1.pdf", "mitad de su flujo sale fuera de ese cono", "the cause of the beam's lower centre"},
    {"EquivalenciaLumenLux.pdf", "mitad del flujo sale fuera de ese cono", "the cause of the beam's lower centre"},
};

TEST(DocumentText, StatesWhatTheRulesAndTheBeamSay) {
  std::map<std::string, std::string> prose;
  for (const auto& required : kRequiredTexts) {
    auto& text = prose[required.document];
    if (text.empty()) text = Prose(PdfReadingText(required.document));
    EXPECT_TRUE(std::regex_search(text, std::regex(required.pattern)))
        << required.document << " lacks " << required.what << ": /" << required.pattern << "/";
  }
}

// ---------------------------------------------------------------------------
// Language: Spain's Spanish throughout

// Every text a reader of the material sees: the two panes, the PDF documents
// and the worksheet's cells.
std::vector<std::pair<std::string, std::string>> ReaderTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const char* notes : {"luxnecesa.txt", "equival.txt"})
    texts.emplace_back(notes, Windows1252ToUtf8(ReadFile(kReferenceDir / notes)));
  for (const char* pdf : {"espectro.pdf", "usodeLED.pdf", "BombillasLED27.pdf", "LEDSALTABRILLO.pdf",
                          "escalaskelvin.pdf", "CuantosLumenesNecesito.pdf", "CuantosLuxdebotenerDUREDAVE1.pdf",
                          "EquivalenciaLumenLux.pdf"})
    texts.emplace_back(pdf, PdfText(pdf));
  std::string cells;
  const std::string sheet = ReadFile(kReferenceDir / "src" / "Dravelin.fods");
  const std::regex paragraph("<text:p>([^<]*)</text:p>");
  for (std::sregex_iterator m(sheet.begin(), sheet.end(), paragraph), end; m != end; ++m) cells += (*m)[1].str() + "\n";
  texts.emplace_back("Dravelin.xls", cells);
  return texts;
}

bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80;
}

// Where a word or phrase stands on its own in a text, ignoring the case of
// ASCII letters; each hit with a little context around it.
std::vector<std::string> WholeWordHits(const std::string& text, const std::string& word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  std::vector<std::string> hits;
  for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const bool starts = at == 0 || !IsWordByte(lower[at - 1]);
    const bool ends = at + word.size() == lower.size() || !IsWordByte(lower[at + word.size()]);
    if (starts && ends) hits.push_back(text.substr(at > 30 ? at - 30 : 0, word.size() + 60));
  }
  return hits;
}

TEST(Language, NoWordOfAnotherRegionsSpanish) {
  // Words a reader in Spain would stop at, with the word used there.
  const std::pair<const char*, const char*> kRegional[] = {
      {"computadora", "ordenador"},   {"piso", "suelo"},           {"grilla", "cuadrícula"},
      {"planilla", "hoja de cálculo"}, {"vidriera", "escaparate"},  {"riel", "carril"},
      {"parejo", "uniforme"},         {"pareja", "uniforme"},      {"chico", "pequeño"},
      {"chica", "pequeña"},           {"chicos", "pequeños"},      {"chicas", "pequeñas"},
      {"liviano", "ligero"},          {"alcanza con", "basta con"}, {"heladera", "frigorífico"},
      {"velador", "lámpara de mesilla"}, {"adentro", "dentro"},    {"rubro", "sector"},
      {"artefacto", "aparato, luminaria"}, {"artefactos", "aparatos, luminarias"},
      {"video", "vídeo"},             {"watt", "vatio"},           {"watts", "vatios"},
      {"ohm", "ohmio"},               {"qué tan", "lo ... que"},   {"pizarrón", "pizarra"},
      {"depósito", "almacén"},        {"estacionamiento", "aparcamiento"}, {"vereda", "acera"},
      {"cancha", "pista"},            {"playa de carga", "zona de carga"}, {"consultorio", "consulta"},
      {"control remoto", "mando a distancia"}, {"luces de giro", "intermitentes"},
      {"competencia", "competición"}, {"lamparita", "bombilla"},    {"foquito", "bombilla"},
      {"tomacorriente", "enchufe"},   {"prender", "encender"},     {"celular", "móvil"}};
  for (const auto& [name, text] : ReaderTexts())
    for (const auto& [word, spains] : kRegional)
      for (const auto& hit : WholeWordHits(text, word))
        ADD_FAILURE() << name << ": \"" << word << "\" (in Spain, " << spains << "): ..." << hit << "...";
}

TEST(Language, OneTermForEachIdea) {
  // The other names these ideas went by in earlier editions.
  const std::pair<const char*, const char*> kVariants[] = {
      {"reproducción cromática", "rendimiento de color"}, {"reproducción de colores", "rendimiento de color"},
      {"reproducción del color", "rendimiento de color"}, {"emedio", "Emedia"},
      {"plano útil", "plano de trabajo"},                 {"spot", "foco"},
      {"spots", "focos"}};
  for (const auto& [name, text] : ReaderTexts())
    for (const auto& [word, term] : kVariants)
      for (const auto& hit : WholeWordHits(text, word))
        ADD_FAILURE() << name << ": \"" << word << "\" where the notes say " << term << ": ..." << hit << "...";
}

TEST(Language, EveryWordIsInSpainsDictionary) {
  // The menu's own captions are quoted exactly as the menu shows them.
  // hunspell converts the words to the caller's character set and back: under
  // an ASCII locale (no LANG at all, or C) every accented letter is cut out and
  // the remains are reported as unknown words. C.UTF-8 is on every system.
  const auto words = std::filesystem::temp_directory_path() / "conolux_reference_words.txt";
  for (const auto& [name, original] : ReaderTexts()) {
    std::ofstream(words, std::ios::binary) << WithoutMenuCaptions(original);
    const std::string unknown =
        RunCommand("LC_ALL=C.UTF-8 " + std::string(CONOLUX_HUNSPELL) + " -d es_ES -p " +
                   ShellQuote((kReferenceDir / "tests" / "vocabulario_tecnico.txt").string()) + " -l < " +
                   ShellQuote(words.string()));
    std::istringstream list(unknown);
    std::set<std::string> distinct{std::istream_iterator<std::string>(list), {}};
    std::string shown;
    for (const auto& w : distinct) shown += " " + w;
    EXPECT_TRUE(distinct.empty()) << name << ": not in the es_ES dictionary nor in the technical list:" << shown;
  }
  std::filesystem::remove(words);
}

TEST(Language, EveryDocumentDeclaresSpainsSpanishAndDescribesItsFigures) {
  for (const char* pdf : {"espectro.pdf", "usodeLED.pdf", "BombillasLED27.pdf", "LEDSALTABRILLO.pdf",
                          "escalaskelvin.pdf", "CuantosLumenesNecesito.pdf", "CuantosLuxdebotenerDUREDAVE1.pdf",
                          "EquivalenciaLumenLux.pdf"}) {
    const std::string bytes = ReadFile(kReferenceDir / pdf);
    std::set<std::string> tags;
    const std::regex lang("/Lang\\s*\\(([^)]*)\\)");
    for (std::sregex_iterator m(bytes.begin(), bytes.end(), lang), end; m != end; ++m) tags.insert((*m)[1]);
    EXPECT_EQ(tags, std::set<std::string>{"es-ES"}) << pdf;
    // Catalogues and archives read the language from the XMP metadata, and a
    // screen reader describes each figure by its alternative text.
    EXPECT_TRUE(std::regex_search(bytes, std::regex("<dc:language>\\s*<rdf:Bag>\\s*<rdf:li>es-ES</rdf:li>")))
        << pdf << ": no dc:language in the XMP metadata";
    const std::string source = ReadFile(kReferenceDir / "src" / "documentos" /
                                        (std::filesystem::path(pdf).stem().string() + ".txt"));
    const std::regex figure("\\n!\\["), alternative("/Alt\\s*[(<]");
    const auto figures = std::distance(std::sregex_iterator(source.begin(), source.end(), figure), std::sregex_iterator());
    const auto descriptions =
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), alternative), std::sregex_iterator());
    EXPECT_EQ(descriptions, figures) << pdf << ": figures without alternative text";
  }
}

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
  for (const auto& [line, fields] : ReadSourceTable("ejemplos.tsv")) {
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

// The calculator's cone worked out independently, in double precision:
// diameter, area, side, intensity, illuminance.
std::array<double, 5> ConeInDouble(double flux, double angleDegrees, double distance) {
  const double half = angleDegrees / 2 * std::numbers::pi / 180;
  const double radius = distance * std::tan(half);
  const double area = std::numbers::pi * radius * radius;
  const double intensity = flux / (2 * std::numbers::pi * (1 - std::cos(half)));
  return {2 * radius, area, std::sqrt(area), intensity, intensity / (distance * distance)};
}

double DecimalComma(const std::string& text) { return std::stod(std::regex_replace(text, std::regex(","), ".")); }

std::vector<std::string> CalculatorTexts(const std::array<std::string, 3>& entries, char separator) {
  std::vector<std::string> texts;
  Calculate(
      {entries[0], entries[1], entries[2]}, separator,
      [&](ResultField, std::string_view text) { texts.emplace_back(text); },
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

TEST(QuotedExamples, AgreeWithTheFormulasInDouble) {
  // The calculator keeps each quantity in single precision, so a quoted
  // figure may differ from the exact one by float rounding as well as by the
  // rounding of the last digit shown: a few parts in ten million, which is
  // some hundredths at 418 245 cd. A quoted row off by more than that is
  // not what the formulas give, whatever the calculator says.
  const char* const kNames[] = {"diameter", "area", "side", "intensity", "illuminance"};
  for (const auto& example : LoadQuotedExamples()) {
    const auto exact = ConeInDouble(DecimalComma(example.entries[0]), DecimalComma(example.entries[1]),
                                    DecimalComma(example.entries[2]));
    for (size_t k = 0; k < exact.size(); ++k) {
      const std::string& shown = example.results[k];
      const size_t comma = shown.find(',');
      const int decimals = comma == std::string::npos ? 0 : static_cast<int>(shown.size() - comma - 1);
      const double tolerance = 0.5 * std::pow(10.0, -decimals) + 5e-7 * std::abs(exact[k]);
      EXPECT_NEAR(DecimalComma(shown), exact[k], tolerance)
          << example.document << ": " << example.label << ", " << kNames[k];
    }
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
    // A long number may be grouped by thousands with no-break spaces.
    for (size_t i = 0; i < cells.size(); ++i) {
      const std::string cell = std::regex_replace(cells[i], std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&");
      const size_t whole = std::min(cell.find(','), cell.size());
      std::string grouped;
      for (size_t k = 0; k < cell.size(); ++k) {
        if (k > 0 && k < whole && whole > 4 && (whole - k) % 3 == 0) grouped += "(?: |\u00a0)?";
        grouped += cell[k];
      }
      pattern += (i ? " +" : "") + grouped;
    }
    pattern += "($|\\s)";
    EXPECT_TRUE(std::regex_search(text, std::regex(pattern)))
        << example.document << ".pdf lacks the row of \"" << example.label << "\"";
  }
}

// The conolux-calc commands the documents quote (src/ordenes.tsv): each
// prints exactly the lines quoted, and its document shows the command and
// every line.
TEST(QuotedExamples, TheCommandsPrintWhatTheDocumentsQuote) {
  size_t commands = 0;
  std::map<std::string, std::string> texts;
  for (const auto& [line, fields] : ReadSourceTable("ordenes.tsv")) {
    ASSERT_GE(fields.size(), 4u) << line;
    ++commands;
    const std::string& document = fields[1];
    const std::string& arguments = fields[2];
    const std::vector<std::string> quoted(fields.begin() + 3, fields.end());
    std::vector<std::string> printed;
    // A lamp file a command reads lies beside the documents' sources.
    std::istringstream output(RunCommand("cd " + ShellQuote((kReferenceDir / "src").string()) + " && " +
                                         std::string(CONOLUX_CALC) + " " + arguments + " 2>&1"));
    for (std::string out; std::getline(output, out);) printed.push_back(out);
    EXPECT_EQ(printed, quoted) << fields[0] << ": conolux-calc " << arguments;

    auto& text = texts[document];
    if (text.empty()) text = Prose(PdfReadingText(document + ".pdf"));
    std::vector<std::string> shown{"$ conolux-calc " + arguments};
    shown.insert(shown.end(), quoted.begin(), quoted.end());
    // The document shows the lamp file too, line by line.
    std::smatch lampFile;
    if (std::regex_search(arguments, lampFile, std::regex("--lamp (\\S+)"))) {
      std::istringstream file(ReadFile(kReferenceDir / "src" / lampFile[1].str()));
      for (std::string fileLine; std::getline(file, fileLine);) shown.push_back(fileLine);
    }
    for (const auto& expected : shown)
      EXPECT_NE(text.find(CollapseBlanks(expected)), std::string::npos)
          << document << ".pdf lacks \"" << expected << "\" of " << fields[0];
  }
  EXPECT_GE(commands, 3u);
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

  // The cached result of a formula that yields a text: the text, or nothing
  // when the result is not a text. BIFF8 stores an empty text in the FORMULA
  // record itself and any other text in the STRING record that follows it.
  std::optional<std::string> CachedText(int sheet, const std::string& cell) const {
    const uint16_t column = static_cast<uint16_t>(cell[0] - 'A');
    const uint16_t row = static_cast<uint16_t>(std::stoi(cell.substr(1)) - 1);
    int current = -1;
    for (size_t i = 0; i < records_.size(); ++i) {
      const auto& data = records_[i].data;
      if (records_[i].type == kBiffBof && data.size() >= 4 && Le16(data, 2) == kBofWorksheet) ++current;
      if (records_[i].type != kBiffFormula || data.size() < 14 || current != sheet || Le16(data, 0) != row ||
          Le16(data, 2) != column)
        continue;
      if (Le16(data, 12) != 0xFFFF) return std::nullopt;
      if (data[6] == 3) return std::string();
      if (data[6] != 0 || i + 1 >= records_.size() || records_[i + 1].type != kBiffString) return std::nullopt;
      const auto& text = records_[i + 1].data;  // length, 8/16-bit flag, characters
      if (text.size() < 3) return std::nullopt;
      const size_t length = Le16(text, 0);
      if ((text[2] & 1) == 0) return std::string(text.substr(3, length));
      std::string ascii;
      for (size_t k = 0; k < length && 3 + 2 * k + 1 < text.size(); ++k) ascii += text[3 + 2 * k];
      return ascii;
    }
    ADD_FAILURE() << "no formula in sheet " << sheet + 1 << " cell " << cell;
    return std::nullopt;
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

TEST_F(WorksheetTest, NamesItsSourcesEditionAndDate) {
  // Cell texts are stored as 8-bit characters when they fit, else UTF-16.
  EXPECT_NE(bytes_.find("Fuentes: UNE-EN 12464-1"), std::string::npos);
  EXPECT_TRUE(std::regex_search(bytes_, std::regex("n [0-9]+, [a-z]+ de 20[0-9]{2}\\. Fuentes: "))) << "no edition and date";
  // The same edition as the documents, "Versión 4, diciembre de 2026".
  const std::string current = SourceEdition().substr(std::string("versión").size());
  EXPECT_NE(bytes_.find(current + ". Fuentes: "), std::string::npos) << "the worksheet is not of edition" << current;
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

TEST_F(WorksheetTest, StoresTheResultsAViewerShowsWithoutRecalculating) {
  // Many viewers show the results stored in the file rather than work the
  // formulas out; these are what they show for the worked office (8 x 6 m,
  // h = 2 m, twelve 36 W panels giving 553.14 lx) and the first lamp of the
  // beam sheet (50 lm, 38 degrees, 4 m).
  const auto lamp = ConeInDouble(50, 38, 4);
  const double edge = lamp[4] * std::pow(std::cos(19 * std::numbers::pi / 180), 3);
  struct Stored {
    int sheet;
    const char* cell;
    double value;  // NaN: an empty text, so that the warning cell shows nothing
  };
  const Stored kStored[] = {{0, "B19", 48},
                            {0, "B20", 2.0},
                            {0, "B36", 12 * 36 / 48.0},
                            {0, "B37", 12 * 36 / 48.0 / (553.142857 / 100)},
                            {0, "D22", std::nan("")},
                            {1, "J6", 50 / lamp[1]},
                            {1, "K6", edge}};
  for (const auto& stored : kStored) {
    if (std::isnan(stored.value)) {
      EXPECT_EQ(CachedText(stored.sheet, stored.cell), std::optional<std::string>(""))
          << "sheet " << stored.sheet + 1 << " cell " << stored.cell << " must store an empty text";
    } else {
      EXPECT_NEAR(Cached(stored.sheet, stored.cell), stored.value, 1e-5 * stored.value)
          << "sheet " << stored.sheet + 1 << " cell " << stored.cell;
    }
  }
}

// The lamps of the worksheet's beam table, rows 6 to 11, as typed with a
// decimal point: examples of the documents for which the sheet, in double
// precision, and the calculator, in floats, show the same digits.
const std::array<std::array<std::string, 3>, 6> kBeamRows{{{"50", "38", "4"},
                                                           {"800", "24", "2"},
                                                           {"1000", "60", "3"},
                                                           {"1400", "40", "3"},
                                                           {"450", "36", "1.5"},
                                                           {"1000", "60", "2"}}};

TEST_F(WorksheetTest, BeamTableShowsWhatTheCalculatorShows) {
  // The side of the square with two to four decimals like the calculator's
  // "Lado".
  const auto& rows = kBeamRows;
  const std::array<std::string, 5> columns{"D", "E", "F", "H", "I"};
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto texts = CalculatorTexts(rows[i], '.');
    ASSERT_EQ(texts.size(), columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
      char shown[64];
      std::snprintf(shown, sizeof shown, k == 2 ? "%.4f" : "%.3f", Cached(1, columns[k] + std::to_string(6 + i)));
      std::string text = shown;
      if (k == 2) {
        while (text.size() - text.find('.') > 3 && text.back() == '0') text.pop_back();
      }
      EXPECT_EQ(text, texts[k]) << "row " << 6 + i << " column " << columns[k];
    }
  }
}

TEST_F(WorksheetTest, BeamRowsNameTheExampleTheyComeFrom) {
  // Each lamp of the beam table is labelled "«Document title»: case", a case
  // that the documents quote with the same entries. Cell texts whose
  // characters all fit in Latin-1 are stored as 8-bit characters.
  const std::map<std::string, std::string> kTitles{
      {"EquivalenciaLumenLux", "De lúmenes a lux"},
      {"BombillasLED27", "Lámparas LED con rosca E27"},
      {"CuantosLumenesNecesito", "¿Cuántos lúmenes necesito?"},
      {"CuantosLuxdebotenerDUREDAVE1", "¿Cuántos lux debe tener un local?"},
      {"LEDSALTABRILLO", "LED de alto brillo y de potencia"}};
  const auto latin1 = [](const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
        out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  };
  const auto examples = LoadQuotedExamples();
  for (const auto& row : kBeamRows) {
    std::array<std::string, 3> typed;
    for (size_t k = 0; k < typed.size(); ++k) typed[k] = std::regex_replace(row[k], std::regex("\\."), ",");
    std::vector<std::string> labels;
    for (const auto& example : examples)
      if (example.entries == typed && kTitles.contains(example.document))
        labels.push_back("«" + kTitles.at(example.document) + "»: " + example.label);
    ASSERT_FALSE(labels.empty()) << row[0] << " lm, " << row[1] << "°, " << row[2]
                                 << " m: a row that no document quotes";
    const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
      return bytes_.find(latin1(label)) != std::string::npos;
    });
    std::string expected;
    for (const auto& label : labels) expected += " \"" + label + "\"";
    EXPECT_TRUE(labelled) << row[0] << " lm, " << row[1] << "°, " << row[2] << " m: labelled none of" << expected;
  }
}

}  // namespace
}  // namespace conolux::reference
