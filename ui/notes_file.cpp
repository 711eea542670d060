// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/notes_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "calc/exception.h"

namespace conolux {
namespace {

// The few system calls the reading needs, on either system.
#ifdef _WIN32
// The C run-time's descriptors, in binary mode: text mode would make CR LF
// one LF and end the text at a Ctrl+Z before the reader saw either.
using FileStatus = struct _stat64;
int OpenForReading(const QString& fileName) {
  return _wopen(reinterpret_cast<const wchar_t*>(fileName.utf16()), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int StatusOf(int fd, FileStatus& status) { return _fstat64(fd, &status); }
long long ReadSome(int fd, char* buffer, unsigned size) { return _read(fd, buffer, size); }
void CloseFile(int fd) { _close(fd); }
char* AllocatePages(std::size_t size) {
  return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}
void FreePages(char* pages, std::size_t) { VirtualFree(pages, 0, MEM_RELEASE); }
#else
using FileStatus = struct stat;
// O_NONBLOCK: opening a FIFO for reading would otherwise wait, for ever, for
// a writer.
int OpenForReading(const QString& fileName) {
  return open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int StatusOf(int fd, FileStatus& status) { return fstat(fd, &status); }
long long ReadSome(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
void CloseFile(int fd) { close(fd); }
char* AllocatePages(std::size_t size) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
}
void FreePages(char* pages, std::size_t size) { munmap(pages, size); }
#endif

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) CloseFile(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A piece of the text read, mapped straight from the system so that freeing
// it gives its pages back at once: pieces freed from malloc's heap while
// others are still held would leave holes the process keeps.
class Piece {
 public:
  static constexpr qsizetype kSize = qsizetype(1) << 20;

  Piece() : data_(AllocatePages(kSize)) {
    if (data_ == nullptr) throw std::bad_alloc();
  }
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  ~Piece() { FreePages(data_, kSize); }

  char* data() { return data_; }
  const char* data() const { return data_; }
  qsizetype size() const { return size_; }
  void setSize(qsizetype size) { size_ = size; }

 private:
  char* data_;
  qsizetype size_ = 0;
};

using Text = std::vector<std::unique_ptr<Piece>>;

// Reads the text of the open file `fd` as the pane shows it, in pieces, a
// step at a time: cut at the first zero byte, every line end made one LF. Reads
// no further than the first zero byte or the first character past the
// capacity, so a huge file costs no more than the pane could hold.
class TextReader {
 public:
  TextReader(int fd, const PaneCapacity& capacity) : fd_(fd), capacity_(capacity) {}

  // Reads about one piece more; false once the whole text is read, or
  // reading has failed or gone past the capacity.
  bool Step() {
    char chunk[1 << 16];
    for (qsizetype stepped = 0; stepped < Piece::kSize; stepped += sizeof chunk) {
      const long long got = ReadSome(fd_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        failed_ = got < 0;
        return false;
      }
      if (!Take(chunk, got)) return false;
    }
    return true;
  }

  bool failed() const { return failed_; }
  bool overCapacity() const { return overCapacity_; }
  Text& text() { return text_; }

 private:
  // False once the text has ended or gone past the capacity.
  bool Take(const char* chunk, long long size) {
    for (long long i = 0; i < size; ++i) {
      const char c = chunk[i];
      if (c == '\0') return false;
      // CR LF, a lone CR and a lone LF each end one line.
      if (c == '\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      const bool lineEnd = afterCr_ || c == '\n';
      if (text_.empty() || text_.back()->size() == Piece::kSize) text_.push_back(std::make_unique<Piece>());
      Piece& piece = *text_.back();
      piece.data()[piece.size()] = lineEnd ? '\n' : c;
      piece.setSize(piece.size() + 1);
      lineLength_ = lineEnd ? 0 : lineLength_ + 1;
      lines_ += lineEnd;
      // One byte is one character in Windows-1252.
      if (++length_ > capacity_.characters || lines_ > capacity_.lines ||
          lineLength_ > capacity_.lineLength) {
        overCapacity_ = true;
        return false;
      }
    }
    return true;
  }

  const int fd_;
  const PaneCapacity capacity_;
  Text text_;
  qsizetype length_ = 0, lines_ = 1, lineLength_ = 0;
  bool afterCr_ = false, failed_ = false, overCapacity_ = false;
};

std::function<bool()> stopAsked;

// Runs `step` until it returns false, asking before each call whether to
// stop; returns false when told to.
bool RunInSteps(const std::function<bool()>& step) {
  do {
    if (stopAsked && stopAsked()) return false;
  } while (step());
  return true;
}

// Whether the open regular file `fd` of `status` is longer than a text within
// `capacity` could come from: every byte is a character but the CR of a CR LF,
// of which there is one fewer than lines at most, and the zero byte that ends
// the text. A file with a hole (unwritten, so zero bytes) may end its text
// there and is read; a zero byte written out is not looked for.
bool PastCapacityBySize([[maybe_unused]] int fd, const FileStatus& status, const PaneCapacity& capacity) {
  if (status.st_size <= capacity.characters + capacity.lines - 1) return false;
#ifdef SEEK_HOLE
  const off_t hole = lseek(fd, 0, SEEK_HOLE);
  const bool past = hole < 0 || hole >= status.st_size;
  return lseek(fd, 0, SEEK_SET) != 0 || past;
#else
  // Windows cannot be asked where a file's holes are: the size decides.
  return true;
#endif
}

// Windows-1252 is Latin-1 except for 0x80-0x9F, which hold these characters;
// the five bytes it leaves undefined there (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stay the C1 controls of the same number, as Windows itself maps them.
// A table of our own rather than the library's converter: opening that one
// loads its conversion data, about 1 MB of memory and a few milliseconds
// before the window first shows.
constexpr char16_t kWindows1252From80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = byte >= 0x80 && byte < 0xA0 ? kWindows1252From80To9F[byte - 0x80] : byte;
  }
  return text;
}

// Gives the pane's view area its final width now, as showing the window
// would. The pane lays out every line once each time that width changes, and
// keeps a layout object for every line it has laid out; its first width
// arrives when the window is first shown, so a pane filled before would pay
// that for every line of a big file (about 300 bytes a line, more than the
// text itself). Settled first, only the lines on screen are ever laid out.
void SettleWidth(QPlainTextEdit& pane) {
  pane.ensurePolished();
  // The pane places its view area when it gets its own size; only then has
  // the view area its final size to be given.
  for (QWidget* widget : {static_cast<QWidget*>(&pane), pane.viewport()}) {
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
      QResizeEvent resize(widget->size(), QSize());
      QCoreApplication::sendEvent(widget, &resize);
      widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
  }
}

// Replaces the pane's text by `text`, as QPlainTextEdit::setPlainText would,
// without ever holding the whole text as one string: the first piece goes in
// by setPlainText (which resets the caret, the view, the formats and the undo
// history), the rest is appended piece by piece, a step each, with undo off,
// each piece freed once it is in. False when stopped before the end.
bool Fill(QPlainTextEdit& pane, Text& text) {
  // One byte is one character, so the pieces can be cut anywhere.
  const auto decodePiece = [](std::unique_ptr<Piece>& piece) {
    QString decoded = FromWindows1252(QByteArrayView(piece->data(), piece->size()));
    piece.reset();
    return decoded;
  };
  pane.setPlainText(text.empty() ? QString() : decodePiece(text.front()));
  if (text.size() < 2) return true;

  QTextDocument& document = *pane.document();
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor end(&document);
  end.movePosition(QTextCursor::End);
  std::size_t next = 1;
  const bool filled = RunInSteps([&] {
    end.insertText(decodePiece(text[next]));
    return ++next < text.size();
  });
  document.setUndoRedoEnabled(undo);
  document.setModified(false);
  return filled;
}

}  // namespace

void SetNotesLoadStop(std::function<bool()> stop) { stopAsked = std::move(stop); }

void LoadNotesFile(QPlainTextEdit& pane, const QString& fileName, const PaneCapacity& capacity) {
  const std::string cannotOpen = "Cannot open file " + fileName.toStdString();
  // The file's type is checked on the open descriptor itself: only a regular
  // file is a notes file; a FIFO, a socket, a device (a link to /dev/zero,
  // say) or a directory is refused as a missing file is.
  const Descriptor file(OpenForReading(fileName));
  FileStatus status;
  if (file.get() < 0 || StatusOf(file.get(), status) != 0 || !S_ISREG(status.st_mode)) {
    throw EFOpenError(cannotOpen);
  }
  const EInvalidOperation overCapacity("Text exceeds memo capacity");
  if (PastCapacityBySize(file.get(), status, capacity)) throw overCapacity;
  // The whole file is read, and judged, before the pane is touched, so a
  // failure leaves the pane as it was.
  TextReader reader(file.get(), capacity);
  if (!RunInSteps([&] { return reader.Step(); })) throw EAbort("");
  // A read that fails once the file is open says as much as a failed open.
  if (reader.failed()) throw EFOpenError(cannotOpen);
  if (reader.overCapacity()) throw overCapacity;

  SettleWidth(pane);
  if (!Fill(pane, reader.text())) throw EAbort("");
}

}  // namespace conolux
