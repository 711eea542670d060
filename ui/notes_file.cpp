#include "ui/notes_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPlainTextEdit>
#include <cerrno>

#include "calc/exception.h"

namespace conolux {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The text of the open file `fd` as the pane shows it: cut at the first zero
// byte, every line end made one LF. Reads no further than the first zero byte
// or the first character past `capacity`, so a huge file costs no more than
// the pane could hold. Returns false when reading fails.
bool ReadText(int fd, qsizetype capacity, qsizetype sizeHint, QByteArray& text) {
  text.reserve(std::min(sizeHint, capacity) + 1);
  char chunk[1 << 16];
  bool afterCr = false;
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    const qsizetype kept = text.size();
    text.resize(kept + got);
    char* out = text.data() + kept;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == '\0') {
        text.truncate(out - text.constData());
        return true;
      }
      // CR LF, a lone CR and a lone LF each end one line.
      if (c == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = c == '\r';
      *out++ = afterCr ? '\n' : c;
    }
    text.truncate(out - text.constData());
    // One byte is one character in Windows-1252.
    if (text.size() > capacity) return true;
  }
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

QString FromWindows1252(const QByteArray& bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = byte >= 0x80 && byte < 0xA0 ? kWindows1252From80To9F[byte - 0x80] : byte;
  }
  return text;
}

}  // namespace

void LoadNotesFile(QPlainTextEdit& pane, const QString& fileName, qsizetype capacity) {
  const std::string cannotOpen = "Cannot open file " + fileName.toStdString();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait, for ever, for
  // a writer. Its type is then checked on the open descriptor itself: only a
  // regular file is a notes file; a FIFO, a socket, a device (a link to
  // /dev/zero, say) or a directory is refused as a missing file is.
  const Descriptor file(open(QFile::encodeName(fileName).constData(),
                             O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status;
  if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw EFOpenError(cannotOpen);
  }
  QByteArray bytes;
  // A read that fails once the file is open says as much as a failed open.
  if (!ReadText(file.get(), capacity, status.st_size, bytes)) throw EFOpenError(cannotOpen);
  if (bytes.size() > capacity) throw EInvalidOperation("Text exceeds memo capacity");

  QString text = FromWindows1252(bytes);
  bytes = QByteArray();
  pane.setPlainText(text);
}

}  // namespace conolux
