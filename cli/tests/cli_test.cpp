// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real conolux-calc and checks what it prints and how it exits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  std::string out, err;
  int exitCode = -1;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConoluxCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("conolux-cli-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `args` is a shell word list; `env` is prefixed to the command.
  Result Run(const std::string& args, const std::string& input = "",
             const std::string& env = "LC_ALL=C") {
    std::ofstream(dir_ / "in", std::ios::binary) << input;
    return RunShell(env + " '" CONOLUX_CALC_BINARY "' " + args + " <'" + (dir_ / "in").string() +
                    "' >'" + (dir_ / "out").string() + "'");
  }

  // `command` is a shell command line that runs conolux-calc (as $CALC) with
  // its own redirections of standard input and output.
  Result RunShell(const std::string& command) {
    std::ofstream(dir_ / "out", std::ios::binary) << "";
    const std::string line = "CALC='" CONOLUX_CALC_BINARY "'; export LC_ALL=C; " + command +
                             " 2>'" + (dir_ / "err").string() + "'";
    const int status = std::system(line.c_str());
    Result r;
    r.out = ReadFile(dir_ / "out");
    r.err = ReadFile(dir_ / "err");
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  fs::path dir_;
};

// One run of conolux-calc and all it must give back.
struct Case {
  std::string args;   // a shell word list
  std::string input;  // standard input
  int exitCode;
  std::string out;
  // The whole of standard error; for exit code 2 the usage text follows it.
  std::string err;
};

const std::string kNotANumber = " is not a valid floating point value.\n";
const std::string kExpectedThree = "conolux-calc: expected FLUX ANGLE DISTANCE\n";
const std::string kNoSeparator =
    "conolux-calc: the separator must be one punctuation character, such as '.' or ','\n";
const std::string kNoIlluminance = "conolux-calc: the illuminance must be more than 0\n";
const std::string kExpectedChart = "conolux-calc: expected --chart FLUX ANGLE\n";
const std::string kNoWholeMetres =
    "conolux-calc: --to takes a whole number of metres from 1 to 100\n";
const std::string kFeetAlone = "conolux-calc: --feet goes with FLUX ANGLE DISTANCE\n";
const std::string kNoAngle =
    "conolux-calc: the beam angle must be more than 0 and less than 360 degrees\n";
const std::size_t kMaxLine = 1 << 20;

TEST_F(ConoluxCalc, RequestsGiveTheirOutputErrorsAndExitCode) {
  const Case cases[] = {
      // Single mode: the five results by name; a failure keeps the results
      // before it and ends with the message and exit 1; a math error report
      // goes to standard error and the run goes on.
      {"50 38 4", "", 0,
       "diametro: 2.755\narea: 5.960\nlado: 2.4412\ncandelas: 146.063\nlux: 9.129\n", ""},
      {"50 38 0", "", 1, "diametro: 0.000\narea: 0.000\nlado: 0.00\ncandelas: 146.063\n",
       "Floating point division by zero.\n"},
      {"'50 lm' 38 4", "", 1, "", "'50 lm'" + kNotANumber},
      {"-50 -38 4", "", 0,  // negative entries are not options
       "diametro: -2.755\narea: 5.960\nlado: 2.4412\ncandelas: -146.063\nlux: -9.129\n", ""},
      {"50 1e19 4", "", 0, "diametro: NAN\narea: INF\nlado: INF\ncandelas: NAN\nlux: NAN\n",
       "pow: OVERFLOW error\npow: OVERFLOW error\n"},
      {"--separator , 1500 36,5 2,75", "", 0,
       "diametro: 1,814\narea: 2,583\nlado: 1,6073\ncandelas: 4746,088\nlux: 627,582\n", ""},
      {"--separator , 50 36.5 4", "", 1, "", "'36.5'" + kNotANumber},
      // Control characters in a message are written visibly.
      {"\"$(printf '5\\n0')\" 38 4", "", 1, "", "'5\\n0'" + kNotANumber},

      // Wrong usage: exit 2, the problem and the usage text.
      {"", "", 2, "", kExpectedThree},
      {"50 38", "", 2, "", kExpectedThree},
      {"50 38 4 5", "", 2, "", kExpectedThree},
      {"--separator", "", 2, "", "conolux-calc: --separator needs a character\n"},
      {"--separator ab 1 2 3", "", 2, "", kNoSeparator},
      {"--separator 5 1 2 3", "", 2, "", kNoSeparator},
      {"--separator a 1 2 3", "", 2, "", kNoSeparator},
      {"--separator Z 1 2 3", "", 2, "", kNoSeparator},
      {"--separator _ 50 38_0 4", "", 0,
       "diametro: 2_755\narea: 5_960\nlado: 2_4412\ncandelas: 146_063\nlux: 9_129\n", ""},
      {"--frobnicate 1 2 3", "", 2, "", "conolux-calc: unknown option\n"},
      {"--batch 1 2 3", "", 2, "", "conolux-calc: --batch reads its entries from standard input\n"},

      // Batch: one line out per line in, whatever the line; CR LF and a last
      // line without LF count as lines.
      {"--batch",
       "50\t0\t4\n"
       "50\t38\t4\r\n"
       "800\t24\t2\n"
       "only one field\n"
       "\n"
       "1\t2\t3\t4\n"
       " 50 \t 38 \t 4 \n"
       "abc\t38\t4\n"
       "50\t1e19\t4\n"
       "1000\t60\t3",
       0,
       "0.000\t0.000\t!Floating point division by zero.\n"
       "2.755\t5.960\t2.4412\t146.063\t9.129\n"
       "0.850\t0.568\t0.7535\t5826.543\t1456.636\n"
       "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 1\n"
       "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 1\n"
       "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 4\n"
       "2.755\t5.960\t2.4412\t146.063\t9.129\n"
       "!'abc' is not a valid floating point value.\n"
       "NAN\tINF\tINF\tNAN\tNAN\n"
       "3.464\t9.425\t3.07\t1187.949\t131.994\n",
       ""},
      // 200000 blanks before the distance: more than the reader's first buffer.
      {"--batch", "50\t38\t" + std::string(200000, ' ') + "4\n800\t24\t2\n", 0,
       "2.755\t5.960\t2.4412\t146.063\t9.129\n"
       "0.850\t0.568\t0.7535\t5826.543\t1456.636\n",
       ""},
      // A line over 1 MiB gets its own answer line and the run goes on.
      {"--batch",
       "50\t38\t" + std::string(kMaxLine - 7, ' ') + "4\n" +    // just fits
           "50\t38\t" + std::string(kMaxLine - 7, ' ') + "4\r\n" +  // its CR is no part of it
           std::string(kMaxLine, 'x') + "\r\r\n" +                 // but a second CR is
           std::string(kMaxLine + 1, 'x') + "\n" +              // one byte over
           "800\t24\t2\n" + std::string(3 * kMaxLine, '\t') + "\r\n" + "1000\t60\t3\n" +
           std::string(kMaxLine + 7, '9'),  // no line end
       0,
       "2.755\t5.960\t2.4412\t146.063\t9.129\n"
       "2.755\t5.960\t2.4412\t146.063\t9.129\n"
       "!line longer than 1048576 bytes\n"
       "!line longer than 1048576 bytes\n"
       "0.850\t0.568\t0.7535\t5826.543\t1456.636\n"
       "!line longer than 1048576 bytes\n"
       "3.464\t9.425\t3.07\t1187.949\t131.994\n"
       "!line longer than 1048576 bytes\n",
       ""},
      // Control characters in messages are written visibly; Ctrl+Z is a
      // character like the others, not the end of the input (as it would be on
      // Windows, read as text).
      {"--batch",
       std::string("50\t3\r8\t4\n") + "5\x01\t1\t1\n" + "\x1a\t1\t1\n" + std::string("0\0", 2) +
           "\t1\t1\n" + "a\\b\x7f\x1b[2J\t1\t1\n",
       0,
       "!'3\\r8' is not a valid floating point value.\n"
       "!'5\\x01' is not a valid floating point value.\n"
       "!'\\x1a' is not a valid floating point value.\n"
       "!'0\\x00' is not a valid floating point value.\n"
       "!'a\\\\b\\x7f\\x1b[2J' is not a valid floating point value.\n",
       ""},
      // So are the characters that readers splitting lines the Unicode way
      // break at: NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR, and a byte 0x85
      // outside a UTF-8 sequence (NEL in Latin-1). Inside a well-formed
      // sequence (Å, U+2005) 0x85 is left alone; so is any other byte. A
      // byte-order mark, which shows as nothing, is written as an escape.
      {"--batch",
       "5\xC2\x85" "0\t1\t1\n" "\xE2\x80\xA8\t1\t1\n" "1\xE2\x80\xA9" "2\t1\t1\n"
       "3\x85" "4\t1\t1\n" "\xC3\x85\xE2\x80\x85\t1\t1\n" "\xE2\x85\xE9\t1\t1\n"
       "\xEF\xBB\xBF" "50\t38\t4\n",
       0,
       "!'5\\u00850' is not a valid floating point value.\n"
       "!'\\u2028' is not a valid floating point value.\n"
       "!'1\\u20292' is not a valid floating point value.\n"
       "!'3\\x854' is not a valid floating point value.\n"
       "!'\xC3\x85\xE2\x80\x85' is not a valid floating point value.\n"
       "!'\xE2\\x85\xE9' is not a valid floating point value.\n"
       "!'\\ufeff50' is not a valid floating point value.\n",
       ""},

      // Solving: in the separator in use (50 lm shows 9.129 lx; a little less
      // does too); impossible requests end with a message and exit 1.
      {"--separator , --solve-flux 9,129 38 4", "", 0,
       "lumen: 49,998\ndiametro: 2,755\narea: 5,960\nlado: 2,4412\ncandelas: 146,058\nlux: 9,129\n",
       ""},
      {"--solve-flux 0 38 4", "", 1, "", kNoIlluminance},
      {"--solve-flux -5 38 4", "", 1, "", kNoIlluminance},
      {"--solve-distance 0 50 38", "", 1, "", kNoIlluminance},
      {"--solve-flux 10 0 4", "", 1, "", kNoAngle},
      {"--solve-flux 10 360 4", "", 1, "", kNoAngle},
      {"--solve-distance 10 50 400", "", 1, "", kNoAngle},
      {"--solve-flux 10 -38 4", "", 1, "", kNoAngle},
      {"--solve-flux 10 38 0", "", 1, "", "conolux-calc: the distance must be more than 0\n"},
      {"--solve-distance 10 -50 38", "", 1, "", "conolux-calc: the flux must be more than 0\n"},
      {"--solve-flux abc 38 4", "", 1, "", "'abc'" + kNotANumber},
      {"--solve-distance 10 50 38x", "", 1, "", "'38x'" + kNotANumber},
      {"--solve-distance 1e9 1 38", "", 1, "",
       "conolux-calc: the lamp gives less than that illuminance even at 0.001 m\n"},
      {"--solve-flux 1e30 1 1", "", 1, "",
       "conolux-calc: no flux up to 4611686018427387.904 lumen gives that illuminance\n"},
      {"--solve-flux 10 38", "", 2, "", "conolux-calc: expected --solve-flux LUX ANGLE DISTANCE\n"},
      {"--solve-distance 1 2 3 4", "", 2, "",
       "conolux-calc: expected --solve-distance LUX FLUX ANGLE\n"},
      {"--solve-flux --solve-distance 1 2 3", "", 2, "",
       "conolux-calc: give one of --solve-flux and --solve-distance\n"},
      {"--batch --solve-flux 1 2 3", "", 2, "", "conolux-calc: --batch does not solve\n"},

      // Chart requests that cannot be drawn.
      {"--chart 800", "", 2, "", kExpectedChart},
      {"--chart 800 24 4", "", 2, "", kExpectedChart},
      {"--to 3 800 24 4", "", 2, "",
       "conolux-calc: --to goes with --chart, --svg with --chart or --grid\n"},
      {"--chart --batch 800 24", "", 2, "", "conolux-calc: --chart goes alone with its options\n"},
      {"--chart 800 24 --to", "", 2, "", "conolux-calc: --to needs METRES\n"},
      {"--chart 800 24 --svg ''", "", 2, "", "conolux-calc: --svg needs FILE\n"},
      {"--chart 800 24 --to ''", "", 2, "", "conolux-calc: --to needs METRES\n"},
      {"--chart 800 24 --to 0", "", 1, "", kNoWholeMetres},
      {"--chart 800 24 --to 2.5", "", 1, "", kNoWholeMetres},
      {"--chart 800 24 --to 101", "", 1, "", kNoWholeMetres},
      {"--chart 800 24 --to x", "", 1, "", "'x'" + kNotANumber},
      {"--chart 800 0", "", 1, "", "Floating point division by zero.\n"},
      {"--chart 8OO 24", "", 1, "", "'8OO'" + kNotANumber},

      // Feet: a failure and wrong usage as in single mode. A distance that is
      // not a number is named as typed.
      {"--feet 50 38 abc", "", 1, "", "'abc'" + kNotANumber},
      {"--feet abc 38 x", "", 1, "", "'abc'" + kNotANumber},
      {"--feet 50 38 0", "", 1, "diametro: 0.000\narea: 0.000\nlado: 0.00\ncandelas: 146.063\n",
       "Floating point division by zero.\n"},
      {"--feet 50 38", "", 2, "", kExpectedThree},
      {"--feet --batch", "", 2, "", kFeetAlone},
      {"--feet --chart 50 38", "", 2, "", kFeetAlone},
      {"--feet --solve-flux 1 2 3", "", 2, "", kFeetAlone},
  };
  const std::string usage = Run("--help").out;
  ASSERT_EQ(usage.rfind("usage: conolux-calc [--separator C] FLUX ANGLE DISTANCE\n", 0), 0u)
      << usage;
  for (const Case& c : cases) {
    SCOPED_TRACE("conolux-calc " + c.args);
    const Result r = Run(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.exitCode == 2 ? c.err + usage : c.err);
  }
}

// Runs of blanks and line ends as one space.
std::string CollapseBlanks(const std::string& text) {
  std::string collapsed;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) {
      collapsed += c;
    } else if (!collapsed.empty() && collapsed.back() != ' ') {
      collapsed += ' ';
    }
  }
  return collapsed;
}

// A manual page's words as troff sets them: a macro line gives its arguments
// (.IR and the other two-font macros join them with no space between),
// \- is a hyphen.
std::string ManualText(const std::string& roff) {
  std::istringstream lines(roff);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind('.', 0) == 0) {
      std::istringstream words(line);
      std::string macro, joined;
      words >> macro;
      const bool twoFonts = macro.size() == 3;
      for (std::string word; words >> word;) joined += (twoFonts || joined.empty() ? "" : " ") + word;
      line = joined;
    }
    for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
    text += line + "\n";
  }
  return CollapseBlanks(text);
}

TEST_F(ConoluxCalc, UsageManualAndReadmeGiveOneTextForARequestWithNoAnswer) {
  const std::string usage = CollapseBlanks(Run("--help").out);
  const size_t start = usage.find("A request with no answer");
  ASSERT_NE(start, std::string::npos) << usage;
  const size_t end = usage.find(". ", start);
  ASSERT_NE(end, std::string::npos) << usage;
  const std::string sentence = usage.substr(start, end + 1 - start);
  const fs::path source = CONOLUX_SOURCE_DIR;
  EXPECT_NE(ManualText(ReadFile(source / "packaging/man/conolux-calc.1")).find(sentence), std::string::npos)
      << "the manual page lacks: " << sentence;
  EXPECT_NE(CollapseBlanks(ReadFile(source / "README.md")).find(sentence), std::string::npos)
      << "README.md lacks: " << sentence;
}

TEST_F(ConoluxCalc, SeparatorComesFromTheLocaleByDefault) {
  // Build a Spanish locale of our own, so the test needs no system locale set-up.
  const fs::path locales = dir_ / "locales";
  fs::create_directories(locales);
  const std::string build = "localedef -i es_ES -f UTF-8 '" + (locales / "es_ES.UTF-8").string() +
                            "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << "localedef (package locales) is needed";
  const std::string spanish = "LOCPATH='" + locales.string() + "' LC_ALL=es_ES.UTF-8";

  const Result r = Run("50 38 4", "", spanish);
  EXPECT_EQ(r.out, "diametro: 2,755\narea: 5,960\nlado: 2,4412\ncandelas: 146,063\nlux: 9,129\n");
  EXPECT_EQ(Run("--batch", "1500\t36,5\t2,75\n", spanish).out,
            "1,814\t2,583\t1,6073\t4746,088\t627,582\n");
  EXPECT_EQ(Run("--separator . 50 38.5 4", "", spanish).exitCode, 0);
  // An unknown locale falls back to '.'.
  EXPECT_EQ(Run("50 38.0 4", "", "LC_ALL=xx_NOWHERE.UTF-8").exitCode, 0);
}

TEST_F(ConoluxCalc, OutputThatCannotBeWrittenEndsWithAMessageAndExitOne) {
  const struct {
    const char* what;
    std::string command;
  } cases[] = {
      {"a full disk", "\"$CALC\" 50 38 4 >/dev/full"},
      {"a full disk after a failure", "\"$CALC\" 50 38 0 >/dev/full"},
      {"a closed standard output", "\"$CALC\" 50 38 4 >&-"},
      {"--batch into a full disk", "printf '50\\t38\\t4\\n' | \"$CALC\" --batch >/dev/full"},
      {"--batch with a closed standard output", "printf '50\\t38\\t4\\n' | \"$CALC\" --batch >&-"},
      {"--batch writing many blocks into a full disk",
       "yes \"$(printf '50\\t38\\t4')\" | head -n 100000 | \"$CALC\" --batch >/dev/full"},
      {"--feet with math errors into a full disk", "\"$CALC\" --feet 50 1e19 4 >/dev/full"},
      {"--solve-flux into a full disk", "\"$CALC\" --solve-flux 9.129 38 4 >/dev/full"},
      {"--chart with a closed standard output", "\"$CALC\" --chart 800 24 >&-"},
      {"--help into a full disk", "\"$CALC\" --help >/dev/full"},
      {"--help with a closed standard output", "\"$CALC\" --help >&-"},
  };
  const std::string message = "conolux-calc: cannot write the results: ";
  for (const auto& c : cases) {
    const Result r = RunShell(c.command);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    const std::size_t at = r.err.find(message);
    EXPECT_NE(at, std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find(message, at + 1), std::string::npos)
        << c.what << ", said twice: " << r.err;
  }
}

// The peak resident memory, in kilobytes, of the largest process that
// `command` starts; measured in a child of our own, so no earlier test's
// processes count.
long PeakKilobytesOf(const std::string& command) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const int status = std::system(command.c_str());
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const long result = status == 0 ? usage.ru_maxrss : -1;
    if (write(pipeEnds[1], &result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  long result = -1;
  if (read(pipeEnds[0], &result, sizeof result) != sizeof result) result = -1;
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return result;
}

TEST_F(ConoluxCalc, BatchMemoryStaysBoundedWhateverTheLine) {
  // 200 MB of TABs in one line, then one of letters; memory once grew with the line.
  const fs::path out = dir_ / "out";
  const std::string command = "{ head -c 200000000 /dev/zero | tr '\\0' '\\t'; echo; "
                              "head -c 200000000 /dev/zero | tr '\\0' x; } | '" CONOLUX_CALC_BINARY
                              "' --batch --separator . >'" + out.string() + "'";
  const long peak = PeakKilobytesOf(command);
  EXPECT_EQ(ReadFile(out), "!line longer than 1048576 bytes\n!line longer than 1048576 bytes\n");
  ASSERT_GT(peak, 0);
  constexpr long kMaxKilobytes = 100 * 1024;
  EXPECT_LT(peak, kMaxKilobytes);
}

// "name: value" lines to values by name.
std::string ValueOf(const std::string& out, const std::string& name) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
  }
  return "";
}

// "12.345" moved by `thousandths` (which may be negative), as text again.
std::string StepThousandths(const std::string& text, int thousandths) {
  const std::size_t dot = text.find('.');
  std::int64_t value = std::stoll(text.substr(0, dot)) * 1000 + std::stoll(text.substr(dot + 1));
  value += thousandths;
  std::string fraction = std::to_string(value % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(value / 1000) + "." + fraction;
}

// The five results of single mode as one batch line prints them.
std::string AsBatchLine(const std::string& out) {
  std::string line;
  for (const char* name : {"diametro", "area", "lado", "candelas", "lux"}) {
    if (!line.empty()) line += '\t';
    line += ValueOf(out, name);
  }
  return line + "\n";
}

TEST_F(ConoluxCalc, SolvedAnswersAreTheEdgeOfWhatTheForwardCalculationShows) {
  // Lux, angles and distances over several magnitudes, from a fixed seed; each
  // answer is checked by running the forward calculation at it and one
  // thousandth beyond it.
  std::mt19937 random(14);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto decimal = [&](double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text);
  };
  struct Check {
    std::string request, answer, results;
    std::string atAnswer, beyondAnswer;  // batch lines for the forward runs
    double lux;
  };
  std::vector<Check> checks;
  for (int i = 0; i < 40; ++i) {
    const std::string lux = decimal(std::pow(10.0, -1 + 6 * unit(random)), 1 + i % 3);
    const std::string angle = decimal(0.5 + 358 * unit(random), i % 2);
    const std::string distance = decimal(std::pow(10.0, -1 + 3 * unit(random)), 3);
    const std::string flux = decimal(std::pow(10.0, 1 + 5 * unit(random)), i % 4);

    const std::string fluxRequest = "--solve-flux " + lux + " " + angle + " " + distance;
    const Result solvedFlux = Run(fluxRequest);
    ASSERT_EQ(solvedFlux.exitCode, 0) << fluxRequest << "\n" << solvedFlux.err;
    const std::string x = ValueOf(solvedFlux.out, "lumen");
    checks.push_back({fluxRequest, x, AsBatchLine(solvedFlux.out),
                      x + "\t" + angle + "\t" + distance + "\n",
                      StepThousandths(x, -1) + "\t" + angle + "\t" + distance + "\n",
                      std::stod(lux)});

    const std::string distanceRequest = "--solve-distance " + lux + " " + flux + " " + angle;
    const Result solvedDistance = Run(distanceRequest);
    if (solvedDistance.exitCode != 0) {
      // Only a lamp too weak for LUX even at a millimetre may fail.
      EXPECT_EQ(solvedDistance.err,
                "conolux-calc: the lamp gives less than that illuminance even at 0.001 m\n")
          << distanceRequest;
      continue;
    }
    const std::string d = ValueOf(solvedDistance.out, "distancia");
    checks.push_back({distanceRequest, d, AsBatchLine(solvedDistance.out),
                      flux + "\t" + angle + "\t" + d + "\n",
                      flux + "\t" + angle + "\t" + StepThousandths(d, 1) + "\n", std::stod(lux)});
  }
  ASSERT_GT(checks.size(), 60u);

  std::string input;
  for (const Check& c : checks) input += c.atAnswer + c.beyondAnswer;
  const Result forward = Run("--batch", input);
  std::istringstream lines(forward.out);
  for (const Check& c : checks) {
    std::string at, beyond;
    std::getline(lines, at);
    std::getline(lines, beyond);
    EXPECT_EQ(at + "\n", c.results) << c.request << ": printed results differ from single mode";
    const double luxAt = std::stod(at.substr(at.rfind('\t') + 1));
    const double luxBeyond = std::stod(beyond.substr(beyond.rfind('\t') + 1));
    EXPECT_GE(luxAt, c.lux) << c.request << " -> " << c.answer;
    EXPECT_LT(luxBeyond, c.lux) << c.request << " -> " << c.answer << ", one thousandth beyond";
  }
}

// The rows of a TAB-separated table, each split at its TABs.
std::vector<std::vector<std::string>> TableRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

TEST_F(ConoluxCalc, ChartRowsAreSingleModeAtEachDistance) {
  const struct {
    std::string options, flux, angle;
    int metres;
  } cases[] = {
      {"", "800", "24", 5},
      {"--to 12", "120000", "120", 12},
      {"--separator , --to 3", "1500", "36,5", 3},
      {"--to 1", "-50", "-38", 1},
      {"--to 100", "50", "179.9", 100},
  };
  for (const auto& c : cases) {
    const std::string request = c.options + " --chart " + c.flux + " " + c.angle;
    const Result r = Run(request);
    ASSERT_EQ(r.exitCode, 0) << request << "\n" << r.err;
    const auto rows = TableRows(r.out);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.metres) + 1) << request;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"distancia", "diametro", "lux"}));
    for (int m = 1; m <= c.metres; ++m) {
      const std::string single = c.options.substr(0, c.options.find("--to")) + " " + c.flux +
                                 " " + c.angle + " " + std::to_string(m);
      const Result one = Run(single);
      EXPECT_EQ(rows[m], (std::vector<std::string>{std::to_string(m), ValueOf(one.out, "diametro"),
                                                   ValueOf(one.out, "lux")}))
          << request << ", row " << m;
    }
  }
}

TEST_F(ConoluxCalc, ChartPictureRendersWithEveryRowAndTheLampInTheTitle) {
  ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0)
      << "rsvg-convert (package librsvg2-bin) is needed";
  const struct {
    std::string options, flux, angle;
    std::string title;  // as written in the SVG
  } cases[] = {
      {"", "800", "24", "800 lm, 24\u00B0"},
      {"--to 12", "120000", "120", "120000 lm, 120\u00B0"},
      // a separator that XML must escape
      {"--separator '&'", "1500", "36&5", "1500 lm, 36&amp;5\u00B0"},
      {"--to 3", "50", "1e19", "50 lm, 1e19\u00B0"},  // NAN and INF results
  };
  for (const auto& c : cases) {
    const fs::path svg = dir_ / "chart.svg";
    fs::remove(svg);
    const std::string request =
        c.options + " --chart " + c.flux + " '" + c.angle + "' --svg '" + svg.string() + "'";
    const Result r = Run(request);
    ASSERT_EQ(r.exitCode, 0) << request << "\n" << r.err;
    const std::string picture = ReadFile(svg);
    EXPECT_NE(picture.find("Diagrama del haz: " + c.title + "</text>"), std::string::npos)
        << request;
    const auto rows = TableRows(r.out);
    for (std::size_t m = 1; m < rows.size(); ++m) {
      auto escaped = [](std::string text) {
        const std::size_t amp = text.find('&');
        return amp == std::string::npos ? text : text.replace(amp, 1, "&amp;");
      };
      const std::string label = std::to_string(m) + " m</tspan>  di\u00E1metro " +
                                escaped(rows[m][1]) + " m  \u00B7  " + escaped(rows[m][2]) +
                                " lx</text>";
      EXPECT_NE(picture.find(label), std::string::npos) << request << ": " << label;
    }
    const std::string render = "rsvg-convert '" + svg.string() + "' -o '" +
                               (dir_ / "chart.png").string() + "' 2>&1";
    EXPECT_EQ(std::system(render.c_str()), 0) << request;
    EXPECT_GT(fs::file_size(dir_ / "chart.png"), 1000u) << request;
  }
}

TEST_F(ConoluxCalc, ChartPictureReplacesOnlyARegularFileAndOnlyWhenWrittenWhole) {
  const fs::path keep = dir_ / "keep.svg";
  const auto chartInto = [&](const fs::path& svg, const std::string& before = "") {
    return RunShell(before + "timeout 10 \"$CALC\" --chart 800 24 --svg '" + svg.string() +
                    "' >/dev/null");
  };
  const auto filesInDir = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto cannotWrite = [](const fs::path& svg, const std::string& why) {
    return "conolux-calc: cannot write " + svg.string() + ": " + why + "\n";
  };

  // A folder that is not there: nothing is created on the way.
  const fs::path missing = dir_ / "missing" / "chart.svg";
  Result r = chartInto(missing);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, cannotWrite(missing, "No such file or directory"));

  // A FIFO with no reader would hold the run for ever; a folder is no file.
  // (Windows has no FIFOs among its files.)
  std::vector<fs::path> notFiles = {dir_};
#ifndef CONOLUX_CALC_FOR_WINDOWS
  const fs::path fifo = dir_ / "fifo.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  notFiles.push_back(fifo);
#endif
  for (const fs::path& notAFile : notFiles) {
    r = chartInto(notAFile);
    EXPECT_EQ(r.exitCode, 1) << notAFile;  // 124 when timeout ended it
    EXPECT_EQ(r.err, cannotWrite(notAFile, "not a regular file"));
  }
  fs::remove(dir_ / "fifo.svg");

  std::ofstream(keep) << "the previous picture";
#ifdef CONOLUX_CALC_FOR_WINDOWS
  // Windows has neither a file size limit nor symbolic links of this kind:
  // a whole write replaces the picture and leaves nothing beside it.
  r = chartInto(keep);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(keep).rfind("<?xml", 0), 0u);
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"err", "keep.svg", "out"}));
#else
  // A write cut short by the file size limit leaves the previous picture
  // as it was, and no half-written file beside it.
  fs::permissions(keep, fs::perms::owner_read | fs::perms::owner_write);
  r = chartInto(keep, "ulimit -f 1; ");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, cannotWrite(keep, "File too large"));
  EXPECT_EQ(ReadFile(keep), "the previous picture");
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"err", "keep.svg", "out"}));

  // A whole write replaces it, keeping its permissions; through a symbolic
  // link, the file it names is replaced and the link stays.
  const fs::path link = dir_ / "link.svg";
  fs::create_symlink(keep, link);
  r = chartInto(link);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(keep).rfind("<?xml", 0), 0u);
  EXPECT_EQ(fs::status(keep).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(filesInDir(), (std::vector<std::string>{"err", "keep.svg", "link.svg", "out"}));
#endif
}

TEST_F(ConoluxCalc, FeetWithAHundredThousandDecimalsAnswer) {
  // The metre figure nearest a typed step was once sought by rescanning the
  // digits for each step: 131,000 zeros took seconds. How the time grows with
  // the length is BM_FeetToMetresTextLongDecimals' to show; `timeout` ends a
  // run that hangs.
  // Made by the shell: a command line holding them would be too long for it.
#ifdef CONOLUX_CALC_FOR_WINDOWS
  GTEST_SKIP() << "a Windows command line holds at most 32,767 characters";
#endif
  const std::string zeros = "$(head -c 131000 /dev/zero | tr '\\0' 0)";
  const Result r =
      RunShell("timeout 60 \"$CALC\" --feet 50 38 \"0." + zeros + "1\" >/dev/null");
  EXPECT_EQ(r.exitCode, 1);  // a distance too small for extended is 0
  EXPECT_EQ(r.err, "Floating point division by zero.\n");
}

TEST_F(ConoluxCalc, FeetGiveTheMetreResultsInFeetAndFootCandles) {
  const struct {
    std::string options, feet, metres;  // metres: what the feet stand for
  } distances[] = {
      // converted metre figures, typed to three decimals or more, are taken
      // as the metre figure they came from
      {"", "13.1234", "4"},
      {"", "13.123", "4"},
      {"", "3.2808", "1"},
      {"", "4.9213", "1.5"},
      {"", "32.8084", "10"},
      // everything else exactly: 1 ft = 0.3048 m
      {"", "13.12", "3.998976"},
      {"", "10", "3.048"},
      {"", "-10", "-3.048"},
      {"", "' 7 '", "2.1336"},
      {"", "10.500", "3.2004"},  // three decimals, but no round metre figure in reach
      {"--separator ,", "1,5e2", "45,72"},
  };
  const struct {
    const char *flux, *angle;
  } lamps[] = {{"50", "38"}, {"800", "24"}, {"120000", "120"}};
  auto number = [](std::string text) {
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    return std::stod(text);
  };
  for (const auto& d : distances) {
    for (const auto& lamp : lamps) {
      const std::string request =
          d.options + " --feet " + lamp.flux + " " + lamp.angle + " " + d.feet;
      const Result inFeet = Run(request);
      const Result inMetres = Run(d.options + " " + lamp.flux + " " + lamp.angle + " " + d.metres);
      ASSERT_EQ(inFeet.exitCode, 0) << request << "\n" << inFeet.err;
      ASSERT_EQ(inMetres.exitCode, 0) << request;
      EXPECT_EQ(ValueOf(inFeet.out, "candelas"), ValueOf(inMetres.out, "candelas")) << request;
      EXPECT_EQ(ValueOf(inFeet.out, "lux"), ValueOf(inMetres.out, "lux")) << request;

      // The metre results, rounded for display, in feet: within half a shown
      // unit of each side of the feet results.
      const struct {
        const char* name;
        double factor;  // metre units per shown unit
        double halfUnit;
      } converted[] = {
          {"diametro", 0.3048, 0.0005},
          {"area", 0.3048 * 0.3048, 0.0005},
          {"lado", 0.3048, 0.00005},
          {"footcandles", 10.7639, 0.0005},
      };
      for (const auto& c : converted) {
        const std::string metreName = std::string(c.name) == "footcandles" ? "lux" : c.name;
        const double shown = number(ValueOf(inFeet.out, c.name));
        const double fromMetres = number(ValueOf(inMetres.out, metreName)) / c.factor;
        EXPECT_NEAR(shown, fromMetres, c.halfUnit + c.halfUnit / c.factor + 1e-9 * shown)
            << request << ": " << c.name;
      }
      EXPECT_EQ(inFeet.out.substr(0, 9), "diametro:") << request;
      EXPECT_EQ(inFeet.out.substr(inFeet.out.rfind('\n', inFeet.out.size() - 2) + 1, 13),
                "footcandles: ")
          << request;
    }
  }
}

TEST_F(ConoluxCalc, RoomToolsAnswerTheirExamplesAndRefuseBadRequestsAtOnce) {
  const std::string office =
      "indice: 1.714\nfu: 0.6914\nflujo total: 43388.430\nluminarias: 11\n"
      "lux medios: 507.048\ncuadricula: 4 x 3\nlux cuadricula: 553.143\n";
  const std::string offSeparator = "conolux-calc: the separator must be one punctuation "
                                   "character, such as '.' or ','\n";
  const Case cases[] = {
      // The documents' office, the picture lamp and the office's panels on a
      // grid (their worked examples, checked further in room/tests); the
      // options in any place, the separator everywhere.
      {"--room 8 6 2.8 500 4000", "", 0, office, ""},
      {"--separator , --room 8 6 2,8 500 4000 --work-plane 0,8 --mf 0,8", "", 0,
       [&] {
         std::string commas = office;
         std::replace(commas.begin(), commas.end(), '.', ',');
         return commas;
       }(),
       ""},
      {"--room --uf 0.5 --mf 1 10 10 3 100 1000 --work-plane 0", "", 0,
       "indice: 1.667\nfu: 0.5000\nflujo total: 20000.000\nluminarias: 20\n"
       "lux medios: 100.000\ncuadricula: 4 x 5\nlux cuadricula: 100.000\n",
       ""},
      {"--aim 450 36 0.7 60", "", 0,
       "distancia eje: 1.400\ncerca: 0.630\nlejos: 3.293\nancho: 0.910\nlux eje: 373.295\n"
       "lux cerca: 1225.637\nlux lejos: 26.840\n",
       ""},
      {"--grid 8 6 2.8 4 3 4000 120", "", 0,
       "puntos: 9 x 7\nlux medios: 640.007\nlux minimos: 458.026\nuniformidad: 0.716\n", ""},
      // A downlight's file, I = 1000 cd × cos γ every 10°: the lamp's own
      // table where the cone had its mean intensity.
      {"--grid 8 6 2.8 4 3 --lamp downlight.ies", "", 0,
       "puntos: 9 x 7\nlux medios: 423.803\nlux minimos: 332.875\nuniformidad: 0.785\n", ""},
      // One lamp over the middle of 7 × 7 points, the rest out of its cone.
      {"--grid 3 3 2 1 1 1000 60 --work-plane 0 --mf 1", "", 0,
       "puntos: 7 x 7\nlux medios: 224.791\nlux minimos: 0.000\nuniformidad: 0.000\n", ""},

      // Requests with no answer: exit 1 with one message and nothing on
      // standard output, whatever the size asked for (their memory: below).
      {"--room 8 6 2.8 500 abc", "", 1, "", "'abc'" + kNotANumber},
      {"--room 0 6 2.8 500 4000", "", 1, "", "conolux-calc: the length must be more than 0\n"},
      {"--room 8 -6 2.8 500 4000", "", 1, "", "conolux-calc: the width must be more than 0\n"},
      {"--room 8 6 2.8 500 0", "", 1, "", "conolux-calc: the flux must be more than 0\n"},
      {"--room 8 6 2.8 500 4000 --work-plane 2.8", "", 1, "",
       "conolux-calc: the work plane must be below the luminaires\n"},
      {"--room 8 6 2.8 500 4000 --mf 0", "", 1, "",
       "conolux-calc: the maintenance factor must be more than 0 and at most 1\n"},
      {"--room 2 2 5.8 500 4000", "", 1, "",
       "conolux-calc: the room index K is 0.200, off the utilisation table (0.6 to 5.0): give "
       "the maker's factor for it with --uf\n"},
      {"--room 1e30 1e30 3 500 4000 --uf 0.5", "", 1, "",
       "conolux-calc: the length must be at most 1e15\n"},
      {"--room 1e15 1e15 3 1e15 1 --uf 1", "", 1, "",
       "conolux-calc: the room needs more than 1e15 luminaires\n"},
      {"--aim 450 36 0.7 72", "", 1, "",
       "conolux-calc: the beam does not close on the plane: TILT + ANGLE/2 must be less than 90 "
       "degrees\n"},
      {"--aim 450 180 0.7 0", "", 1, "",
       "conolux-calc: the beam angle must be more than 0 and less than 180 degrees\n"},
      {"--aim -450 36 0.7 10", "", 1, "", "conolux-calc: the flux must be more than 0\n"},
      {"--grid 8 6 2.8 4 3 4000 0", "", 1, "",
       "conolux-calc: the beam angle must be more than 0 and less than 180 degrees\n"},
      {"--grid 8 6 2.8 2.5 3 4000 120", "", 1, "",
       "conolux-calc: NX and NY must be whole numbers from 1 to 10000\n"},
      {"--grid 8 6 2.8 101 100 4000 120", "", 1, "",
       "conolux-calc: the grid may have at most 10000 lamps\n"},
      {"--grid 1e9 1e9 2.8 1 1 4000 120", "", 1, "",
       "conolux-calc: the room would take more than 1000000 points\n"},
      {"--grid 1e30 6 2.8 1 1 4000 120", "", 1, "",
       "conolux-calc: the length must be at most 1e15\n"},
      {"--grid 8 6 0.8 1 1 4000 120", "", 1, "",
       "conolux-calc: the work plane must be below the lamps\n"},
      {"--grid 8 6 2.8 4 3 --lamp bad.ies", "", 1, "",
       "conolux-calc: bad.ies:1: expected a TILT= line, found the end of the file\n"},
      {"--grid 8 6 2.8 4 3 --lamp .", "", 1, "", "conolux-calc: Cannot open file .: it is a folder\n"},
      {"--grid 8 6 2.8 0 3 --lamp bad.ies", "", 1, "",
       "conolux-calc: NX and NY must be whole numbers from 1 to 10000\n"},
      {"--grid 1e6 1e6 2.8 1 1 4000 120 --svg plan.svg", "", 1, "",
       "conolux-calc: the plan draws at most 40000 points; this grid has more\n"},

      // Wrong usage: exit 2 with the usage text.
      {"--room 8 6 2.8 500", "", 2, "",
       "conolux-calc: expected --room LENGTH WIDTH HEIGHT LUX FLUX\n"},
      {"--aim 450 36 0.7", "", 2, "", "conolux-calc: expected --aim FLUX ANGLE DISTANCE TILT\n"},
      {"--grid 8 6 2.8 4 3 4000", "", 2, "",
       "conolux-calc: expected --grid LENGTH WIDTH HEIGHT NX NY FLUX ANGLE\n"},
      {"--grid 8 6 2.8 4 3 4000 120 --lamp downlight.ies", "", 2, "",
       "conolux-calc: expected --grid LENGTH WIDTH HEIGHT NX NY --lamp FILE\n"},
      {"--room --aim 1 2 3 4", "", 2, "", "conolux-calc: give one of --room, --aim and --grid\n"},
      {"--room --chart 8 6 2.8 500 4000", "", 2, "",
       "conolux-calc: --room, --aim and --grid each go alone with their options\n"},
      {"--aim 450 36 0.7 60 --mf 0.8", "", 2, "",
       "conolux-calc: --aim takes no option but --separator\n"},
      {"--grid 8 6 2.8 4 3 4000 120 --uf 0.5", "", 2, "", "conolux-calc: --uf goes with --room\n"},
      {"--room 8 6 2.8 500 4000 --svg x.svg", "", 2, "",
       "conolux-calc: --svg and --lamp go with --grid\n"},
      {"--room 8 6 2.8 500 4000 --mf ''", "", 2, "",
       "conolux-calc: --work-plane, --mf and --uf need a number\n"},
      {"50 38 4 --mf 0.8", "", 2, "",
       "conolux-calc: --work-plane, --mf and --uf go with --room or --grid\n"},
      {"--room 8 6 2.8 500 4000 --separator x", "", 2, "", offSeparator},
  };
  std::ofstream(dir_ / "downlight.ies", std::ios::binary)
      << "IESNA:LM-63-2002\n[LUMINAIRE] Downlight de prueba\nTILT=NONE\n"
         "1 -1 1 10 1 1 2 0 0 0\n1 1 20\n0 10 20 30 40 50 60 70 80 90\n0\n"
         "1000 984.808 939.693 866.025 766.044 642.788 500 342.02 173.648 0\n";
  std::ofstream(dir_ / "bad.ies", std::ios::binary) << "abc\n";
  const std::string usage = Run("--help").out;
  for (const Case& c : cases) {
    SCOPED_TRACE("conolux-calc " + c.args);
    // Every request ends at once: a run that hung would be stopped here.
    const Result r = Run(c.args, c.input, "cd '" + dir_.string() + "' && LC_ALL=C timeout 10");
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.exitCode == 2 ? c.err + usage : c.err);
  }
  EXPECT_FALSE(fs::exists(dir_ / "plan.svg"));
}

TEST_F(ConoluxCalc, RoomRefusalsOfHugeRequestsStayBoundedInMemory) {
  // Each would need gigabytes or hours if its limit were checked after the
  // work: 6.7e9 points, 10 100 lamps, 3.9e8 lamp-point sums, 1e15
  // luminaires, a plan of 102 400 cells.
  for (const char* request : {"--grid 1e14 1e14 2.8 1 1 4000 120",
                              "--grid 8 6 2.8 101 100 4000 120",
                              "--grid 2e5 2e5 2.8 100 100 4000 120",
                              "--room 1e15 1e15 3 1e15 1 --uf 1",
                              "--grid 1e6 1e6 2.8 1 1 4000 120 --svg plan.svg"}) {
    const std::string command = "cd '" + dir_.string() + "' && timeout 10 '" CONOLUX_CALC_BINARY
                                "' " + request + " >out 2>err; test $? = 1";
    const long peak = PeakKilobytesOf(command);
    EXPECT_GT(peak, 0) << request << ": " << ReadFile(dir_ / "err");
    EXPECT_LT(peak, 100 * 1024) << request;
    EXPECT_EQ(ReadFile(dir_ / "out"), "") << request;
  }
}

TEST_F(ConoluxCalc, GridPlanRendersWithItsCellsAndLamps) {
  ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0)
      << "rsvg-convert (package librsvg2-bin) is needed";
  const fs::path svg = dir_ / "plan.svg";
  const Result r = Run("--separator , --grid 8 6 2,8 4 3 4000 120 --svg '" + svg.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ValueOf(r.out, "uniformidad"), "0,716");
  const std::string picture = ReadFile(svg);
  EXPECT_NE(picture.find("l\u00E1mparas: 4000 lm, 120\u00B0</text>"), std::string::npos);
  EXPECT_NE(picture.find("U\u2080 0,716"), std::string::npos);
  const std::string render =
      "rsvg-convert '" + svg.string() + "' -o '" + (dir_ / "plan.png").string() + "' 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0);
  EXPECT_GT(fs::file_size(dir_ / "plan.png"), 10000u);
  // Where the picture cannot go, the run says so and prints nothing.
  const Result blocked = Run("--grid 8 6 2.8 4 3 4000 120 --svg '" + dir_.string() + "'");
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_EQ(blocked.out, "");
  EXPECT_EQ(blocked.err, "conolux-calc: cannot write " + dir_.string() + ": not a regular file\n");
}

// A rotationally symmetric beam, I = 1000 cos gamma to 90 degrees every 10,
// read linearly between: 120 degrees wide at half the peak, 2 x 84.241 at a
// tenth (between 173.648 at 80 and 0 at 90), and 3133.593 lm (the table's
// integral, checked by a separate midpoint sum). Across, the bilateral
// lamp keeps 1000 cd to 80 degrees, falling to 0 at 90: 170 and 178
// degrees, and the flux is the mean of both planes' (4434.929 lm).
const std::string kCosineIes =
    "IESNA:LM-63-2002\n[LUMINAIRE] Coseno <&>\nTILT=NONE\n1 -1 1 10 1 1 2 0 0 0\n1 1 10\n"
    "0 10 20 30 40 50 60 70 80 90\n0\n"
    "1000 984.808 939.693 866.025 766.044 642.788 500 342.020 173.648 0\n";

TEST_F(ConoluxCalc, LampFilesGiveTheirFiguresOrOneMessage) {
  std::ofstream(dir_ / "cos.ies", std::ios::binary) << kCosineIes;
  // The same beam wider across: the C90-C270 plane differs.
  std::string bilateral = kCosineIes;
  bilateral.replace(bilateral.find("10 1 1 2"), 8, "10 2 1 2");
  bilateral.replace(bilateral.find("\n0\n"), 3, "\n0 90\n");
  bilateral += "1000 1000 1000 1000 1000 1000 1000 1000 1000 0\n";
  std::ofstream(dir_ / "bilateral.ies", std::ios::binary) << bilateral;
  std::ofstream(dir_ / "empty.ldt", std::ios::binary) << "";
  std::ofstream(dir_ / "word.ies", std::ios::binary) << "TILT=NONE\n1 -1 1 diez";
  fs::create_directory(dir_ / "folder.ies");
  ASSERT_EQ(mkfifo((dir_ / "fifo.ies").c_str(), 0600), 0);
  std::ofstream(dir_ / "huge.ies").close();
  fs::resize_file(dir_ / "huge.ies", (16 << 20) + 1);  // sparse: refused by its size, unread
  const std::string d = dir_.string() + "/";
  const std::string figures =
      "luminaria: Coseno <&>\nflujo: 3133.593\npico: 1000.000\napertura: 120.000\ncampo: 168.482\n";
  const Case cases[] = {
      {"--lamp " + d + "cos.ies", "", 0, figures, ""},
      {"--lamp " + d + "cos.ies 2", "", 0, figures + "lux centro: 250.000\ndiametro: 6.928\n", ""},
      {"--separator , --lamp " + d + "cos.ies 2,5", "", 0,
       "luminaria: Coseno <&>\nflujo: 3133,593\npico: 1000,000\napertura: 120,000\ncampo: 168,482\n"
       "lux centro: 160,000\ndiametro: 8,660\n", ""},
      {"--lamp " + d + "bilateral.ies", "", 0,
       "luminaria: Coseno <&>\nflujo: 4434.929\npico: 1000.000\napertura: 120.000\ncampo: 168.482\n"
       "apertura C90-C270: 170.000\ncampo C90-C270: 178.000\n", ""},
      {"--lamp " + d + "cos.ies --chart --to 2", "", 0,
       "distancia\tdiametro\tlux\n1\t3.464\t1000.000\n2\t6.928\t250.000\n", ""},
      // Bad files: exit 1, nothing on standard output, one line that names
      // the file.
      {"--lamp " + d + "missing.ies", "", 1, "",
       "conolux-calc: Cannot open file " + d + "missing.ies: No such file or directory\n"},
      {"--lamp " + d + "folder.ies", "", 1, "",
       "conolux-calc: Cannot open file " + d + "folder.ies: it is a folder\n"},
      {"--lamp " + d + "fifo.ies", "", 1, "",
       "conolux-calc: Cannot open file " + d + "fifo.ies: it is not a regular file\n"},
      {"--lamp /dev/zero", "", 1, "", "conolux-calc: Cannot open file /dev/zero: it is not a regular file\n"},
      {"--lamp " + d + "huge.ies", "", 1, "",
       "conolux-calc: Cannot open file " + d + "huge.ies: it has 16777217 bytes, more than 16777216\n"},
      {"--lamp " + d + "empty.ldt", "", 1, "", "conolux-calc: " + d + "empty.ldt: the file is empty\n"},
      {"--lamp " + d + "word.ies", "", 1, "",
       "conolux-calc: " + d + "word.ies:2: expected the number of vertical angles, found \"diez\"\n"},
      {"--lamp " + d + "cos.ies 0", "", 1, "", "conolux-calc: DISTANCE must be above 0\n"},
      {"--lamp " + d + "cos.ies dos", "", 1, "", "conolux-calc: 'dos'" + kNotANumber},
      {"--lamp " + d + "cos.ies --chart --to 0", "", 1, "", kNoWholeMetres},
      // Wrong usage.
      {"--lamp", "", 2, "", "conolux-calc: --lamp needs FILE\n"},
      {"--lamp x.ies 1 2", "", 2, "", "conolux-calc: expected --lamp FILE [DISTANCE]\n"},
      {"--lamp x.ies --chart 3", "", 2, "", "conolux-calc: expected --lamp FILE --chart\n"},
      {"--polar p.svg 1 2 3", "", 2, "", "conolux-calc: --polar goes with --lamp\n"},
      {"--lamp x.ies --feet 1", "", 2, "",
       "conolux-calc: --lamp goes with DISTANCE, --chart or --polar, or with --grid\n"},
      {"--grid 8 6 2.8 4 3 --lamp x.ies --polar p.svg", "", 2, "",
       "conolux-calc: --polar goes with --lamp FILE alone\n"},
      {"--lamp x.ies --svg p.svg", "", 2, "",
       "conolux-calc: --svg goes with --chart FLUX ANGLE; with --lamp, --polar\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunShell("timeout 10 \"$CALC\" " + c.args + " >'" + (dir_ / "out").string() + "'");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
    if (c.exitCode == 2) {
      EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args;
    } else {
      EXPECT_EQ(r.err, c.err) << c.args;
    }
  }
}

TEST_F(ConoluxCalc, LampPolarCurveRendersWithTheBeamAndTheName) {
  ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null"), 0)
      << "rsvg-convert (package librsvg2-bin) is needed";
  std::ofstream(dir_ / "cos.ies", std::ios::binary) << kCosineIes;
  const fs::path svg = dir_ / "polar.svg";
  const Result r = Run("--separator , --lamp '" + (dir_ / "cos.ies").string() + "' --polar '" +
                       svg.string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string picture = ReadFile(svg);
  EXPECT_NE(picture.find("Curva polar: Coseno &lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_NE(picture.find("apertura 120,000\u00B0 (50 % del pico 1000,000 cd)"), std::string::npos);
  EXPECT_EQ(picture.find("C90\u2013C270"), std::string::npos);  // one curve: the lamp is round
  const std::string render = "rsvg-convert '" + svg.string() + "' -o '" +
                             (dir_ / "polar.png").string() + "' 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0);
  // A polar curve replaces only a regular file, as --svg does.
  const Result folder = Run("--lamp '" + (dir_ / "cos.ies").string() + "' --polar '" + dir_.string() + "'");
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.out, "");
  EXPECT_EQ(folder.err, "conolux-calc: cannot write " + dir_.string() + ": not a regular file\n");
}

}  // namespace
