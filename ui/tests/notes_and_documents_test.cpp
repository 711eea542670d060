// SPDX-License-Identifier: GPL-3.0-or-later
// The notes panes filled at creation, the documents of the "Apuntes" menu
// and the About box: what the form reads from the working folder or opens.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "calc/exception.h"
#include "ui/handler_boundary.h"
#include "ui/notes_file.h"
#include "ui/tform1.h"

namespace conolux {
namespace {

// Runs each test in an empty temporary folder made the current directory.
class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
  }
  void TearDown() override { QDir::setCurrent(previous); }

  static void Write(const char* name, const QByteArray& bytes) {
    QFile file(QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir folder;
  QString previous;
};

// What a notes file is in the folder: its bytes, or something else by that name.
struct Fixture {
  enum Kind {
    Missing, File, Directory, Unreadable, SymlinkLoop,
    Fifo, Socket, LinkToDevZero,
    Sparse,  // its bytes, then a hole of 64 GiB (zero bytes) the disk does not hold
  } kind = Missing;
  QByteArray bytes;
};
Fixture Bytes(const char* bytes, qsizetype size = -1) {
  return {Fixture::File, size < 0 ? QByteArray(bytes) : QByteArray(bytes, size)};
}
const Fixture kMissing{};

struct LoadCase {
  const char* what;
  Fixture luxnecesa, equival;
  QString memo1, memo2;      // the panes afterwards
  const char* failure;       // the message FormCreate ends with, or nullptr
};

const QString kMemo1AsBuilt = QStringLiteral("\n"), kMemo2AsBuilt;

const LoadCase kLoadCases[] = {
    {"both present", Bytes("luz"), Bytes("vatios"), "luz", "vatios", nullptr},
    {"first missing: second not tried", kMissing, Bytes("vatios"), kMemo1AsBuilt, kMemo2AsBuilt,
     "Cannot open file luxnecesa.txt"},
    {"second missing", Bytes("luz"), kMissing, "luz", kMemo2AsBuilt,
     "Cannot open file equival.txt"},
    {"both missing", kMissing, kMissing, kMemo1AsBuilt, kMemo2AsBuilt,
     "Cannot open file luxnecesa.txt"},
    {"empty file", Bytes(""), Bytes(""), "", "", nullptr},
    {"trailing break", Bytes("a\r\n"), Bytes("b\n"), "a\n", "b\n", nullptr},
    {"CR LF, LF and CR", Bytes("a\r\nb\nc\rd"), Bytes("x"), "a\nb\nc\nd", "x", nullptr},
    {"LF CR is two breaks", Bytes("a\n\rb"), Bytes("x"), "a\n\nb", "x", nullptr},
    {"text ends at a zero byte", Bytes("ab\0cd\r\n", 7), Bytes("x"), "ab", "x", nullptr},
    {"Windows-1252 bytes", Bytes("Se\xF1or \x80 \xBA"), Bytes("x"), "Señor € º", "x", nullptr},
    {"UTF-8 shown byte by byte", Bytes("\xEF\xBB\xBFni\xC3\xB1o"), Bytes("x"), "ï»¿niÃ±o", "x",
     nullptr},
    {"a directory of that name", {Fixture::Directory, {}}, Bytes("x"), kMemo1AsBuilt, kMemo2AsBuilt,
     "Cannot open file luxnecesa.txt"},
    {"a link that loops", Bytes("luz"), {Fixture::SymlinkLoop, {}}, "luz", kMemo2AsBuilt,
     "Cannot open file equival.txt"},
    {"no permission to read", {Fixture::Unreadable, "luz"}, Bytes("x"), kMemo1AsBuilt,
     kMemo2AsBuilt, "Cannot open file luxnecesa.txt"},
    // Only a regular file is a notes file; nothing else is waited for or read.
    {"a FIFO with no writer", {Fixture::Fifo, {}}, Bytes("x"), kMemo1AsBuilt, kMemo2AsBuilt,
     "Cannot open file luxnecesa.txt"},
    {"a socket", {Fixture::Socket, {}}, Bytes("x"), kMemo1AsBuilt, kMemo2AsBuilt,
     "Cannot open file luxnecesa.txt"},
    {"a link to /dev/zero", Bytes("luz"), {Fixture::LinkToDevZero, {}}, "luz", kMemo2AsBuilt,
     "Cannot open file equival.txt"},
    {"a huge file is read up to its first zero byte", {Fixture::Sparse, "luz"}, Bytes("x"), "luz",
     "x", nullptr},
};

// Ends the test program, failing, unless the scope is left within `limit`:
// a notes file that blocks or never ends must fail the test, not hang it.
class TimeLimit {
 public:
  TimeLimit(std::chrono::seconds limit, std::string what)
      : watchdog_([this, limit, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!left_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "FAIL: %s: still running after %lld s\n", what.c_str(),
                         static_cast<long long>(limit.count()));
            std::_Exit(1);
          }
        }) {}
  ~TimeLimit() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    left_.notify_all();
    watchdog_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable left_;
  bool done_ = false;
  std::thread watchdog_;
};

class NotesTest : public InTemporaryDirectory {
 protected:
  static void Make(const char* name, const Fixture& fixture) {
    switch (fixture.kind) {
      case Fixture::Missing: break;
      case Fixture::File: Write(name, fixture.bytes); break;
      case Fixture::Directory: ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(name))); break;
      case Fixture::SymlinkLoop: ASSERT_EQ(symlink(name, name), 0); break;
      case Fixture::Unreadable:
        Write(name, fixture.bytes);
        QFile::setPermissions(QString::fromLatin1(name), QFileDevice::WriteOwner);
        break;
      case Fixture::Fifo: ASSERT_EQ(mkfifo(name, 0600), 0); break;
      case Fixture::Socket: {
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, name);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(listener);
        break;
      }
      case Fixture::LinkToDevZero: ASSERT_EQ(symlink("/dev/zero", name), 0); break;
      case Fixture::Sparse:
        Write(name, fixture.bytes);
        ASSERT_EQ(truncate(name, fixture.bytes.size() + (qint64(64) << 30)), 0);
        break;
    }
  }
};

TEST_F(NotesTest, FormCreateFillsBothPanesOrStopsAtTheFirstFailure) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE(c.what);
    if ((c.luxnecesa.kind == Fixture::Unreadable || c.equival.kind == Fixture::Unreadable) &&
        geteuid() == 0) {
      continue;  // root reads any file; the case is covered on ordinary accounts
    }
    for (const char* name : {"luxnecesa.txt", "equival.txt"}) {
      QFile::setPermissions(QString::fromLatin1(name), QFileDevice::WriteOwner | QFileDevice::ReadOwner);
      QFile::remove(QString::fromLatin1(name));
      QDir().rmdir(QString::fromLatin1(name));
    }
    Make("luxnecesa.txt", c.luxnecesa);
    Make("equival.txt", c.equival);

    TForm1 form;
    std::optional<std::string> failure;
    try {
      const TimeLimit limit(std::chrono::seconds(20), c.what);
      form.FormCreate();
    } catch (const EFOpenError& e) {
      failure = e.Message();
    }
    EXPECT_EQ(failure, c.failure ? std::optional<std::string>(c.failure) : std::nullopt);
    EXPECT_EQ(form.Memo1->toPlainText(), c.memo1);
    EXPECT_EQ(form.Memo2->toPlainText(), c.memo2);
  }
}

TEST_F(NotesTest, FilesAreOnlyRead) {
  Write("luxnecesa.txt", "luz");
  TForm1 form;
  EXPECT_THROW(form.FormCreate(), EFOpenError);
  EXPECT_FALSE(QFile::exists(QStringLiteral("equival.txt")));
  EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"luxnecesa.txt"}));
}

TEST_F(NotesTest, PaneShowsTheTextFromItsFirstLine) {
  QByteArray lines;
  for (int i = 0; i < 200; ++i) lines += "linea " + QByteArray::number(i) + "\r\n";
  Write("luxnecesa.txt", lines);
  Write("equival.txt", "x");
  TForm1 form;
  form.Memo1->setPlainText(QStringLiteral("antes"));
  form.Memo1->moveCursor(QTextCursor::End);
  form.FormCreate();
  EXPECT_EQ(form.Memo1->textCursor().position(), 0);
  EXPECT_TRUE(form.Memo1->toPlainText().startsWith(QStringLiteral("linea 0\nlinea 1\n")));
}

// Every byte but the zero byte and the line ends, against the library's own
// Windows-1252 converter, which maps the five undefined bytes to the C1
// controls of the same number.
TEST_F(NotesTest, EveryByteReadsAsWindows1252) {
  QByteArray bytes;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') bytes += static_cast<char>(byte);
  }
  Write("all.txt", bytes);
  QPlainTextEdit pane;
  LoadNotesFile(pane, QStringLiteral("all.txt"));
  const QString expected = QStringDecoder("windows-1252").decode(bytes);
  ASSERT_EQ(expected.size(), bytes.size());
  // Raw: toPlainText() would give the no-break space (0xA0) as a space.
  const QString shown = pane.document()->toRawText();
  ASSERT_EQ(shown.size(), expected.size());
  for (qsizetype i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].unicode(), expected[i].unicode())
        << "byte 0x" << std::hex << static_cast<int>(static_cast<unsigned char>(bytes[i]));
  }
  EXPECT_EQ(shown.indexOf(QChar(0x20AC)), bytes.indexOf('\x80'));  // the euro sign
  EXPECT_EQ(shown.indexOf(QChar(0x0081)), bytes.indexOf('\x81'));  // undefined: kept as C1
  EXPECT_EQ(shown.indexOf(QChar(0x0178)), bytes.indexOf('\x9F'));  // Y with diaeresis
}

TEST_F(NotesTest, TextBeyondThePaneCapacityIsRefusedAndThePaneKept) {
  QPlainTextEdit pane;
  pane.setPlainText(QStringLiteral("antes"));
  Write("big.txt", "abcd");
  try {
    LoadNotesFile(pane, QStringLiteral("big.txt"), {3});
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Text exceeds memo capacity");
  }
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("antes"));

  // Counted as shown: a CR LF is one character, nothing after a zero byte counts.
  Write("fits.txt", QByteArray("a\r\nb\0zzzz", 9));
  LoadNotesFile(pane, QStringLiteral("fits.txt"), {3});
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("a\nb"));
}

// Lines of notes of about 70 bytes on average, with every kind of line end
// and Windows-1252 letters, `size` bytes in all.
QByteArray NotesOfSize(qsizetype size) {
  static const char* const kWords[] = {"luz", "flujo", "l\xFAmenes", "\xE1ngulo", "haz",
                                       "distancia", "\xE1rea", "bombilla", "se\xF1" "al", "kelvin"};
  static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
  QByteArray notes;
  notes.reserve(size + 100);
  for (unsigned n = 1; notes.size() < size; ++n) {
    for (unsigned w = 0; w <= n % 20; ++w) notes.append(kWords[(n * 7 + w) % 10]).append(' ');
    notes.append(kEnds[n % 4]);
  }
  notes.truncate(size);
  return notes;
}

// Lines count as well as characters: a pane of 3 lines of at most 4
// characters, and 20 characters.
TEST_F(NotesTest, TooManyLinesOrTooLongALineIsRefused) {
  const PaneCapacity capacity{20, 3, 4};
  const struct {
    const char* what;
    QByteArray bytes;
    const char* shown;  // nullptr: refused
  } cases[] = {
      {"as many lines as the pane takes", "ab\ncd\nef", "ab\ncd\nef"},
      {"a line end more", "ab\ncd\nef\n", nullptr},
      {"any line end counts", "a\r\nb\rc", "a\nb\nc"},
      {"LF CR is two", "a\n\rb\rc", nullptr},
      {"the longest line, its CR LF not counted", "abcd\r\nabcd", "abcd\nabcd"},
      {"a character more", "ab\nabcde", nullptr},
      {"a long line after a zero byte", QByteArray("ab\0abcdefgh", 11), "ab"},
      // Past 20 + 2 bytes no text within the capacity can come from the file,
      // whatever a zero byte written in it would cut.
      {"refused by its size", QByteArray("ab\0", 3) + QByteArray(20, 'x'), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("notes.txt", c.bytes);
    QPlainTextEdit pane;
    pane.setPlainText(QStringLiteral("antes"));
    std::optional<std::string> failure;
    try {
      LoadNotesFile(pane, QStringLiteral("notes.txt"), capacity);
    } catch (const EInvalidOperation& e) {
      failure = e.Message();
    }
    if (c.shown != nullptr) {
      EXPECT_EQ(failure, std::nullopt);
      EXPECT_EQ(pane.toPlainText(), QString::fromLatin1(c.shown));
    } else {
      EXPECT_EQ(failure, "Text exceeds memo capacity");
      EXPECT_EQ(pane.toPlainText(), QStringLiteral("antes"));
    }
  }
  // A hole is zero bytes, and ends the text before the size could matter.
  Make("sparse.txt", {Fixture::Sparse, "luz"});
  QPlainTextEdit pane;
  LoadNotesFile(pane, QStringLiteral("sparse.txt"), capacity);
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("luz"));
}

// What cost the window minutes to come up, or gigabytes: the pane's refusal
// comes at once, and the longest line it takes shows at once.
TEST_F(NotesTest, CostlyFilesAreRefusedAndTheLongestLineShowsAtOnce) {
  const struct {
    const char* what;
    QByteArray bytes;
    bool refused;
  } cases[] = {
      {"one line of 1 MiB", QByteArray(1 << 20, 'x'), true},
      {"20 MB of empty lines", QByteArray(20000000, '\n'), true},
      {"the longest line a pane takes",
       QByteArray(kLongestPaneLine, 'x') + "\r\n" + QByteArray(kLongestPaneLine, 'y'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("luxnecesa.txt", c.bytes);
    Write("equival.txt", c.bytes);
    const TimeLimit limit(std::chrono::seconds(20), c.what);
    TForm1 form;
    std::optional<std::string> failure;
    try {
      form.FormCreate();
    } catch (const EInvalidOperation& e) {
      failure = e.Message();
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    EXPECT_EQ(failure, c.refused ? std::optional<std::string>("Text exceeds memo capacity")
                                 : std::nullopt);
    EXPECT_EQ(form.Memo2->toPlainText().size(), c.refused ? 0 : 2 * kLongestPaneLine + 1);
  }
}

// The stop is asked before every piece of 1 MiB, and stops the load there,
// the pane as it was while the file is still being read.
TEST_F(NotesTest, ALoadAsksItsStopBetweenPieces) {
  Write("big.txt", (QByteArray(63, 'x') + '\n').repeated(1 << 17));
  QPlainTextEdit pane;
  pane.setPlainText(QStringLiteral("antes"));
  int asked = 0;
  SetNotesLoadStop([&] { return ++asked == 3; });
  EXPECT_THROW(LoadNotesFile(pane, QStringLiteral("big.txt")), EAbort);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("antes"));
  SetNotesLoadStop(nullptr);
  LoadNotesFile(pane, QStringLiteral("big.txt"));
  EXPECT_EQ(pane.toPlainText().size(), 8 << 20);
}

// A pane filled from a file of several megabytes is the pane that one
// setPlainText of the whole text gives: same text, lines, formats, caret and
// view, no undo history, and undo working for what the user types next.
TEST_F(NotesTest, ABigFileFillsThePaneAsItsWholeTextWould) {
  QByteArray bytes = NotesOfSize(3 << 20);
  // A CR LF split between two reads of the file is still one line end.
  bytes[65535] = '\r';
  bytes[65536] = '\n';
  Write("luxnecesa.txt", bytes);
  QString expected = QStringDecoder("windows-1252")
                         .decode(QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n'));
  QPlainTextEdit reference;
  reference.setPlainText(expected);

  TForm1 form;
  form.Memo1->setFocus();
  QTest::keyClicks(form.Memo1, QStringLiteral("antes"));
  ASSERT_TRUE(form.Memo1->document()->isUndoAvailable());
  LoadNotesFile(*form.Memo1, QStringLiteral("luxnecesa.txt"));
  const QTextDocument& loaded = *form.Memo1->document();

  ASSERT_EQ(form.Memo1->toPlainText(), expected);
  ASSERT_EQ(loaded.blockCount(), reference.document()->blockCount());
  for (QTextBlock block = loaded.begin(), other = reference.document()->begin(); block.isValid();
       block = block.next(), other = other.next()) {
    ASSERT_EQ(block.blockFormat(), other.blockFormat()) << "line " << block.blockNumber();
    ASSERT_EQ(block.charFormat(), other.charFormat()) << "line " << block.blockNumber();
    QTextBlock::iterator piece = block.begin(), otherPiece = other.begin();
    for (; !piece.atEnd() && !otherPiece.atEnd(); ++piece, ++otherPiece) {
      ASSERT_EQ(piece.fragment().charFormat(), otherPiece.fragment().charFormat())
          << "line " << block.blockNumber();
    }
  }
  EXPECT_FALSE(loaded.isUndoAvailable());
  EXPECT_FALSE(loaded.isRedoAvailable());
  EXPECT_FALSE(loaded.isModified());
  EXPECT_EQ(form.Memo1->textCursor().position(), 0);
  EXPECT_FALSE(form.Memo1->textCursor().hasSelection());
  EXPECT_EQ(form.Memo1->verticalScrollBar()->value(), 0);

  QTest::keyClicks(form.Memo1, QStringLiteral("x"));
  EXPECT_EQ(form.Memo1->toPlainText(), u'x' + expected);
  form.Memo1->undo();
  EXPECT_EQ(form.Memo1->toPlainText(), expected);
  EXPECT_FALSE(loaded.isUndoAvailable());
}

// The peak memory of a process that fills the pane from `file` and shows the
// window, in bytes, or -1 when it fails. Measured by the process itself: a
// child's peak as its parent learns it on waiting can include the parent's
// own, as the child began as a copy of it.
qint64 PeakOfLoading(const QString& file) {
  QProcess probe;
  probe.start(QStringLiteral(NOTES_PEAK_PROBE), {file});
  if (!probe.waitForFinished(120000) || probe.exitStatus() != QProcess::NormalExit ||
      probe.exitCode() != 0) {
    return -1;
  }
  bool ok = false;
  const qint64 kib = probe.readAllStandardOutput().trimmed().toLongLong(&ok);
  return ok ? kib * 1024 : -1;
}

// A big notes file costs a few times its size, counted from the process
// without one. In the pane the text takes two bytes a character, and each line
// about 130 bytes of the pane's structures: about 4 times the size of this
// file of 70-byte lines. One more copy of the whole text as a string takes it
// to about 5.8 times, a layout object for every line to about 8.8.
TEST_F(NotesTest, ABigFileCostsAFewTimesItsSize) {
  const QByteArray notes = NotesOfSize(24 << 20);
  Write("empty.txt", " ");
  Write("big.txt", notes);
  const qint64 withoutNotes = PeakOfLoading(QStringLiteral("empty.txt"));
  const qint64 withNotes = PeakOfLoading(QStringLiteral("big.txt"));
  ASSERT_GT(withoutNotes, 0);
  ASSERT_GT(withNotes, 0);
  const double times = double(withNotes - withoutNotes) / double(notes.size());
  RecordProperty("times_the_file", QString::number(times, 'f', 2).toStdString());
  EXPECT_LT(times, 5.0) << "peak " << withNotes / 1048576 << " MiB, without notes "
                        << withoutNotes / 1048576 << " MiB";
}

TEST(PaneTest, PanesWrapScrollAndLetTabLeave) {
  TForm1 form;
  for (QPlainTextEdit* memo : {form.Memo1, form.Memo2}) {
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(memo->tabChangesFocus());
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_TRUE(memo->font().fixedPitch() || QFontInfo(memo->font()).fixedPitch());
  }
}

class DocumentsTest : public InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    SetFailureSink([this](std::exception_ptr failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const Exception& e) {
        failures.push_back(e.Message());
      }
    });
    form.SetDocumentOpener([this](const QUrl& url, const std::function<void()>& failed) {
      opened << url;
      if (!desktopOpens) failed();
    });
  }
  void TearDown() override {
    SetFailureSink(nullptr);
    InTemporaryDirectory::TearDown();
  }

  TForm1 form;
  QList<QUrl> opened;
  bool desktopOpens = true;
  std::vector<std::string> failures;
};

TEST_F(DocumentsTest, EachApuntesItemOpensItsOwnDocumentByAbsolutePath) {
  const std::pair<QAction*, const char*> items[] = {
      {form.EspectroElectromagntico1, "espectro.pdf"},
      {form.DefinicionesyusodeLEDS1, "usodeLED.pdf"},
      {form.LamparasLEDE271, "BombillasLED27.pdf"},
      {form.LEDsdealtobrillo1, "LEDSALTABRILLO.pdf"},
      {form.EscalasKelvindeLuz1, "escalaskelvin.pdf"},
      {form.CuantosLUXnecesito11, "CuantosLumenesNecesito.pdf"},
      {form.CuantosLUXnecesito21, "CuantosLuxdebotenerDUREDAVE1.pdf"},
      {form.PasajedeLumenaLux1, "EquivalenciaLumenLux.pdf"},
      {form.DravelinesunExcel1, "Dravelin.xls"},
  };
  for (const auto& [item, document] : items) Write(document, "%PDF");
  for (const auto& [item, document] : items) {
    opened.clear();
    item->trigger();
    const QString expected = QDir(folder.path()).absoluteFilePath(QString::fromLatin1(document));
    ASSERT_EQ(opened.size(), 1) << document;
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(expected));
    EXPECT_TRUE(QDir::isAbsolutePath(opened[0].toLocalFile()));
  }
  EXPECT_TRUE(failures.empty());
  for (const QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

TEST_F(DocumentsTest, ADocumentThatCannotBeOpenedIsReported) {
  enum Espectro { Missing, File, Directory };
  const struct {
    const char* what;
    Espectro espectro;
    bool desktopOpens;
    int asked;  // how often the desktop was asked
  } cases[] = {
      {"not in the working folder", Missing, true, 0},
      {"a directory of that name", Directory, true, 0},
      {"the desktop could not open it", File, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(QStringLiteral("espectro.pdf"));
    QDir().rmdir(QStringLiteral("espectro.pdf"));
    if (c.espectro == File) Write("espectro.pdf", "%PDF");
    if (c.espectro == Directory) {
      ASSERT_TRUE(QDir().mkdir(QStringLiteral("espectro.pdf")));
    }
    desktopOpens = c.desktopOpens;
    opened.clear();
    failures.clear();
    form.EspectroElectromagntico1->trigger();
    EXPECT_EQ(opened.size(), c.asked);
    EXPECT_EQ(failures, std::vector<std::string>{"Cannot open file espectro.pdf"});
  }
}

// The desktop's own opener, xdg-open, stood in for by a script first on the
// PATH that ends as `script` says.
TEST_F(DocumentsTest, TheDesktopIsAskedWithoutWaitingAndItsFailureReported) {
  const struct {
    const char* what;
    const char* script;  // nullptr: no xdg-open at all
    bool reported;
    bool viewerStaysOpen = false;
  } cases[] = {
      {"opened", "exit 0", false},
      {"no program for the type", "echo 'xdg-open: no method available' >&2; exit 3", true},
      {"the opener killed", "kill -9 $$", true},
      {"no opener installed", nullptr, true},
      // Without a desktop environment xdg-open waits for the viewer to close;
      // this one says who it is and stays open for two minutes.
      {"the viewer still open", "echo $$ > viewer.pid; exec /bin/sleep 120", false, true},
  };
  Write("espectro.pdf", "%PDF");
  const QByteArray path = qgetenv("PATH");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir bin;
    if (c.script != nullptr) {
      QFile opener(bin.filePath(QStringLiteral("xdg-open")));
      ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
      opener.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
      opener.close();
      opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.path().toLocal8Bit());
    QFile::remove(QStringLiteral("viewer.pid"));
    failures.clear();
    const TimeLimit limit(std::chrono::seconds(600), c.what);
    pid_t viewer = 0;
    {
      TForm1 desktopForm;
      desktopForm.EspectroElectromagntico1->trigger();
      if (c.reported) {
        // Heard once the opener has ended, however long that takes here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }, 60000));
      } else {
        // A failure that should not be heard has this long to show.
        QTest::qWait(1000);
      }
      if (c.viewerStaysOpen) {
        // The menu item came back while the viewer was still open: it did
        // not wait for the viewer, which would have ended first. (Closing the
        // window ends the opener; the time limit above fails the test should
        // closing wait for it instead.)
        const bool started =
            QTest::qWaitFor([] { return QFile(QStringLiteral("viewer.pid")).size() > 0; }, 60000);
        EXPECT_TRUE(started) << "the viewer never said who it is";
        QFile pidFile(QStringLiteral("viewer.pid"));
        if (started && pidFile.open(QIODevice::ReadOnly)) {
          viewer = static_cast<pid_t>(pidFile.readAll().trimmed().toLong());
        }
        EXPECT_GT(viewer, 0);
        if (viewer > 0) {
          EXPECT_EQ(kill(viewer, 0), 0);
        }
      }
    }
    qputenv("PATH", path);
    if (viewer > 0) kill(viewer, SIGKILL);
    EXPECT_EQ(failures, c.reported ? std::vector<std::string>{"Cannot open file espectro.pdf"}
                                   : std::vector<std::string>{});
  }
}

TEST(AboutBoxTest, ShowsTheNoticeAsInformationWithOneOkForEnterAndEscape) {
  TForm1 form;
  for (Qt::Key closingKey : {Qt::Key_Return, Qt::Key_Escape}) {
    struct Seen {
      QString caption, text;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QStringList buttons;
      bool defaultIsEscape = false;
      QPoint centre, screenCentre;
    } seen;
    bool closedItself = false;
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(about, nullptr);
      seen.caption = about->windowTitle();
      seen.text = about->text();
      seen.icon = about->icon();
      for (QAbstractButton* button : about->buttons()) seen.buttons << button->text();
      seen.defaultIsEscape = about->defaultButton() == about->escapeButton() &&
                             about->defaultButton() != nullptr;
      seen.centre = about->frameGeometry().center();
      seen.screenCentre = about->screen()->availableGeometry().center();
      QTest::keyClick(about, closingKey);
      closedItself = !about->isVisible();
    });
    form.Acercade1Click();
    EXPECT_TRUE(closedItself) << closingKey;
    EXPECT_EQ(seen.caption, QStringLiteral("Information"));
    EXPECT_EQ(seen.text, QStringLiteral("Conolux 1.0, cálculo de iluminación. © J. Conolux"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QStringList({"OK"}));
    EXPECT_TRUE(seen.defaultIsEscape);
    EXPECT_LE((seen.centre - seen.screenCentre).manhattanLength(), 2);
  }
}

}  // namespace
}  // namespace conolux
