// Runs the real conolux-calc and checks what it prints and how it exits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST_F(ConoluxCalc, PrintsTheFiveResultsByName) {
  const Result r = Run("50 38 4");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "diametro: 2.755\narea: 5.960\nlado: 2.4412\ncandelas: 146.063\nlux: 9.129\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ConoluxCalc, FailurePrintsTheResultsBeforeItAndTheMessage) {
  const Result r = Run("50 38 0");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "diametro: 0.000\narea: 0.000\nlado: 0.00\ncandelas: 146.063\n");
  EXPECT_EQ(r.err, "Floating point division by zero.\n");

  const Result bad = Run("'50 lm' 38 4");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "'50 lm' is not a valid floating point value.\n");
}

TEST_F(ConoluxCalc, NegativeEntriesAreNotOptions) {
  const Result r = Run("-50 -38 4");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "diametro: -2.755\narea: 5.960\nlado: 2.4412\ncandelas: -146.063\nlux: -9.129\n");
}

TEST_F(ConoluxCalc, MathErrorReportGoesToStderrAndTheRunGoesOn) {
  const Result r = Run("50 1e19 4");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "diametro: NAN\narea: INF\nlado: INF\ncandelas: NAN\nlux: NAN\n");
  EXPECT_EQ(r.err, "pow: OVERFLOW error\npow: OVERFLOW error\n");
}

TEST_F(ConoluxCalc, SeparatorOption) {
  const Result r = Run("--separator , 1500 36,5 2,75");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "diametro: 1,814\narea: 2,583\nlado: 1,6073\ncandelas: 4746,088\nlux: 627,582\n");
  EXPECT_EQ(Run("--separator , 50 36.5 4").err, "'36.5' is not a valid floating point value.\n");
}

TEST_F(ConoluxCalc, WrongUsageExitsTwoWithUsage) {
  for (const char* args : {"", "50 38", "50 38 4 5", "--separator", "--separator ab 1 2 3",
                           "--separator 5 1 2 3", "--frobnicate 1 2 3", "--batch 1 2 3"}) {
    const Result r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("usage: conolux-calc"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}

TEST_F(ConoluxCalc, BatchWritesOneLinePerInputLine) {
  const std::string input =
      "50\t0\t4\n"
      "50\t38\t4\r\n"
      "800\t24\t2\n"
      "only one field\n"
      "\n"
      "1\t2\t3\t4\n"
      " 50 \t 38 \t 4 \n"
      "abc\t38\t4\n"
      "50\t1e19\t4\n"
      "1000\t60\t3";  // no line end on the last line
  const Result r = Run("--batch", input);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "0.000\t0.000\t!Floating point division by zero.\n"
            "2.755\t5.960\t2.4412\t146.063\t9.129\n"
            "0.850\t0.568\t0.7535\t5826.543\t1456.636\n"
            "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 1\n"
            "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 1\n"
            "!expected 3 TAB-separated fields (FLUX, ANGLE, DISTANCE), found 4\n"
            "2.755\t5.960\t2.4412\t146.063\t9.129\n"
            "!'abc' is not a valid floating point value.\n"
            "NAN\tINF\tINF\tNAN\tNAN\n"
            "3.464\t9.425\t3.07\t1187.949\t131.994\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ConoluxCalc, BatchHandlesLinesLongerThanItsBuffer) {
  // 200000 blanks before the distance: more than the reader's first buffer.
  const std::string longField = std::string(200000, ' ') + "4";
  const Result r = Run("--batch", "50\t38\t" + longField + "\n800\t24\t2\n");
  EXPECT_TRUE(r.out ==
              "2.755\t5.960\t2.4412\t146.063\t9.129\n"
              "0.850\t0.568\t0.7535\t5826.543\t1456.636\n")
      << r.out.substr(0, 200);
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
  };
  for (const auto& c : cases) {
    const Result r = RunShell(c.command);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.err.find("conolux-calc: cannot write the results: "), std::string::npos)
        << c.what << ": " << r.err;
  }
}

TEST_F(ConoluxCalc, BatchGivesAnOverLongLineItsOwnLineAndGoesOn) {
  const std::size_t limit = 1 << 20;
  const std::string input = "50\t38\t" + std::string(limit - 7, ' ') + "4\n" +  // just fits
                            std::string(limit + 1, 'x') + "\n" +                 // one byte over
                            "800\t24\t2\n" + std::string(3 * limit, '\t') + "\r\n" +
                            "1000\t60\t3\n" + std::string(limit + 7, '9');  // no line end
  const Result r = Run("--batch", input);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "2.755\t5.960\t2.4412\t146.063\t9.129\n"
            "!line longer than 1048576 bytes\n"
            "0.850\t0.568\t0.7535\t5826.543\t1456.636\n"
            "!line longer than 1048576 bytes\n"
            "3.464\t9.425\t3.07\t1187.949\t131.994\n"
            "!line longer than 1048576 bytes\n");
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

TEST_F(ConoluxCalc, ControlCharactersInMessagesAreWrittenVisibly) {
  const std::string input = std::string("50\t3\r8\t4\n") + "5\x01\t1\t1\n" +
                            std::string("0\0", 2) + "\t1\t1\n" + "a\\b\x7f\x1b[2J\t1\t1\n";
  const Result r = Run("--batch", input);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "!'3\\r8' is not a valid floating point value.\n"
            "!'5\\x01' is not a valid floating point value.\n"
            "!'0\\x00' is not a valid floating point value.\n"
            "!'a\\\\b\\x7f\\x1b[2J' is not a valid floating point value.\n");

  const Result once = Run("\"$(printf '5\\n0')\" 38 4");
  EXPECT_EQ(once.exitCode, 1);
  EXPECT_EQ(once.err, "'5\\n0' is not a valid floating point value.\n");
}

}  // namespace
