// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell: the title rule, how every failure reaches the error
// box (and an EAbort none), start-up order, and how the program ends.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include <signal.h>

#include "app/application.h"
#include "app/application_title.h"
#include "calc/exception.h"
#include "ui/handler_boundary.h"
#include "ui/message_box.h"
#include "ui/tform1.h"
#include "ui/window_separator.h"

namespace conolux {
namespace {

Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

TEST(ApplicationTitleTest, IsTheFileNameBeforeItsFirstDotWithTheRestInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"CALC.Main.EXE", "Calc"},
      {"tool.exe", "tool"},
      {"/usr/bin/conolux", "conolux"},
      {"/opt/Mi.Dir/tOOL", "tool"},
      {"/opt/x/ÉLAN.bin", "Élan"},
      {"/opt/x/.hidden", ""},
  };
  for (const auto& [file, title] : cases) {
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(file)), QString::fromUtf8(title)) << file;
  }
  EXPECT_EQ(App().Title(), ApplicationTitle(QCoreApplication::applicationFilePath()));
  EXPECT_EQ(QCoreApplication::applicationName(), App().Title());
}

struct ShownBox {
  QString caption, text;
  bool operator==(const ShownBox&) const = default;
};
void PrintTo(const ShownBox& b, std::ostream* os) {
  *os << '[' << b.caption.toStdString() << "] " << b.text.toStdString();
}

// Records the error boxes instead of showing them, and what was on screen then.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().SetErrorBox([this](const QString& caption, const QString& text) {
      boxes.push_back({caption, text});
      windowsVisibleAtBox.push_back(VisibleWindows());
    });
  }
  void TearDown() override { App().SetErrorBox(ShowErrorBox); }

  static int VisibleWindows() {
    int visible = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) visible += window->isVisible();
    return visible;
  }

  ShownBox Box(const char* text) const { return {App().Title(), QString::fromUtf8(text)}; }

  std::vector<ShownBox> boxes;
  std::vector<int> windowsVisibleAtBox;
};

class ShownFormTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The application took its separator from the caller's locale (',' under
    // Spanish settings); these tests type and expect decimal points.
    SetDecimalSeparator('.');
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  TForm1 form;
};

TEST_F(ShownFormTest, AClickThatFailsShowsItsMessageAndTheNextComputesNormally) {
  form.Flux()->setText(QStringLiteral("abc"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(boxes, std::vector<ShownBox>{Box("'abc' is not a valid floating point value.")});
  EXPECT_EQ(form.Diameter()->text(), QStringLiteral("------------"));

  form.Flux()->setText(QStringLiteral("50"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(form.Illuminance()->text(), QStringLiteral("9.129"));
}

TEST_F(ShownFormTest, EnterThatFailsKeepsWhatTheHandlerWrote) {
  form.Angle()->setText(QStringLiteral("0"));
  QTest::keyClick(form.Angle(), Qt::Key_Return);
  EXPECT_EQ(boxes, std::vector<ShownBox>{Box("Floating point division by zero.")});
  EXPECT_EQ(form.Diameter()->text(), QStringLiteral("0.000"));
  EXPECT_EQ(form.Area()->text(), QStringLiteral("0.000"));
  EXPECT_EQ(form.Side()->text(), QStringLiteral("----"));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), form.Angle());
}

// A window of its own whose handlers fail in chosen ways, reached by click and
// by menu and entered through the handler boundary as the form's are, to see
// the shell handle any failure from any kind of event.
class FailingWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto* bar = new QMenuBar(&window);
    menu = bar->addMenu(QStringLiteral("&Fallos"));
    QAction* item = menu->addAction(QStringLiteral("&Uno"));
    QObject::connect(item, &QAction::triggered, [this] { EnterHandler(fail); });
    button = new QPushButton(QStringLiteral("Falla"), &window);
    button->move(0, 40);
    QObject::connect(button, &QPushButton::clicked, [this] { EnterHandler(fail); });
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void ChooseFromMenu() {
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_U);
  }

  QWidget window;
  QMenu* menu = nullptr;
  QPushButton* button = nullptr;
  std::function<void()> fail;
};

TEST_F(FailingWindowTest, FailuresFromMenuCommandsAreShownAndTheMenuStillWorks) {
  fail = [] { throw Exception("Ends with a colon:"); };
  ChooseFromMenu();
  ChooseFromMenu();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{Box("Ends with a colon:."), Box("Ends with a colon:.")}));
}

TEST_F(FailingWindowTest, AnAbortIsSilentAndTheProgramGoesOn) {
  fail = [] { throw EAbort("never shown"); };
  QTest::mouseClick(button, Qt::LeftButton);
  ChooseFromMenu();
  EXPECT_TRUE(boxes.empty());
  int clicks = 0;
  fail = [&] { ++clicks; };
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FailingWindowTest, FailuresFromOutsideTheExceptionFamily) {
  fail = [] { throw std::runtime_error("out of luck"); };
  QTest::mouseClick(button, Qt::LeftButton);
  fail = [] { throw 42; };
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<ShownBox>{Box("out of luck."), Box("")}));
}

TEST(ErrorBoxTest, IsACriticalBoxCaptionedWithTheTitleWithOneOk) {
  struct {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool ownerless = false, modal = false;
    Qt::TextFormat format = Qt::AutoText;
  } seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->icon(), {}, box->parentWidget() == nullptr,
            box->windowModality() == Qt::ApplicationModal, box->textFormat()};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  // An entry that looks like markup is shown as typed.
  App().ShowException(EConvertError("'<b>5</b>' is not a valid floating point value"));
  EXPECT_EQ(seen.caption, App().Title());
  EXPECT_EQ(seen.text, QStringLiteral("'<b>5</b>' is not a valid floating point value."));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QStringList({"OK"}));
  EXPECT_TRUE(seen.ownerless);
  EXPECT_TRUE(seen.modal);
}

// Start-up and shutdown through Run, in a folder of the test's own.
class RunTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
  }
  void TearDown() override {
    QDir::setCurrent(previous);
    ShellTest::TearDown();
  }

  static void WriteNotes() {
    for (const char* name : {"luxnecesa.txt", "equival.txt"}) {
      QFile file(QString::fromLatin1(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("notas");
    }
  }

  // Runs the program with a TForm1, doing `then` to it once it is showing.
  int RunForm(std::function<void(TForm1&)> then) {
    TForm1* made = nullptr;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(made != nullptr && made->isVisible());
      then(*made);
    });
    return App().Run([&] {
      auto form = std::make_unique<TForm1>();
      made = form.get();
      return form;
    });
  }

  QTemporaryDir folder;
  QString previous;
};

TEST_F(RunTest, SalirEndsTheProgramWithExitCodeZero) {
  WriteNotes();
  bool visibleUntilTheEnd = false;
  const int exitCode = RunForm([&](TForm1& form) {
    form.Salir1->trigger();
    form.Salir1->trigger();  // a second request before the first is taken does no harm
    visibleUntilTheEnd = form.isVisible();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(visibleUntilTheEnd);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RunTest, ClosingTheWindowEndsTheProgramWithoutAQuestion) {
  WriteNotes();
  EXPECT_EQ(RunForm([](TForm1& form) { form.windowHandle()->close(); }), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RunTest, FormCreateFailureIsShownBeforeTheWindowWhichThenWorks) {
  QString memo2;
  const int exitCode = RunForm([&](TForm1& form) {
    memo2 = form.Memo2->toPlainText();
    form.Button1->click();
    form.close();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(boxes, std::vector<ShownBox>{Box("Cannot open file luxnecesa.txt.")});
  EXPECT_EQ(windowsVisibleAtBox, std::vector<int>{0});
  EXPECT_EQ(memo2, QString());
}

TEST_F(RunTest, NotesAreLoadedBeforeTheWindowShows) {
  WriteNotes();
  QString memo1;
  RunForm([&](TForm1& form) {
    memo1 = form.Memo1->toPlainText();
    form.close();
  });
  EXPECT_EQ(memo1, QStringLiteral("notas"));
}

TEST_F(RunTest, ScreenReadersNameTheWindowByTheTitle) {
  WriteNotes();
  QString name;
  RunForm([&](TForm1& form) {
    name = QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name);
    form.close();
  });
  EXPECT_EQ(name, App().Title());
}

TEST_F(RunTest, FailureBuildingTheWindowIsShownAndEndsWithoutAWindow) {
  struct Case {
    std::function<void()> failure;
    const char* shown;
  };
  const Case cases[] = {
      {[] { throw Exception("Resource TForm1 not found"); }, "Resource TForm1 not found."},
      {[] { throw EAbort("Aborted"); }, "Aborted."},  // shown here, unlike in a handler
      {[] { throw 7; }, ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    windowsVisibleAtBox.clear();
    const int exitCode = App().Run([&]() -> std::unique_ptr<QWidget> {
      auto half = std::make_unique<TForm1>();
      c.failure();
      return half;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(boxes, std::vector<ShownBox>{Box(c.shown)});
    EXPECT_EQ(windowsVisibleAtBox, std::vector<int>{0});
    EXPECT_EQ(VisibleWindows(), 0);
  }
}

// The real program, in a folder of its own on the offscreen platform.
class ProgramTest : public ::testing::Test {
 protected:
  void Start() {
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(CONOLUX_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000));
  }
  // Whether the program has taken `signalNumber` over from the default action.
  bool Catches(int signalNumber) const {
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("SigCgt:")) {
        return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
      }
    }
    return false;
  }
  void WriteNotes() const {
    for (const char* name : {"luxnecesa.txt", "equival.txt"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("notas");
    }
  }

  QTemporaryDir folder;
  QProcess program;
};

TEST_F(ProgramTest, TheSessionEndingTheProgramEndsItWithExitCodeZero) {
  WriteNotes();
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Catches(signalNumber); }, 10000));
    kill(static_cast<pid_t>(program.processId()), signalNumber);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
  }
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
 public:
  int shown = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    shown += event->type() == QEvent::Show;
    return false;
  }
};

TEST_F(RunTest, TheSessionEndingTheProgramDuringTheStartUpBoxEndsItWithoutAWindow) {
  // No notes: FormCreate's box is up, in a loop of its own, when SIGTERM comes.
  App().SetErrorBox([](const QString&, const QString&) {
    raise(SIGTERM);
    QEventLoop box;
    box.exec();
  });
  ShowCounter counter;
  // Should the program carry on, its window is closed after a while so that
  // the test ends and says so.
  bool carriedOn = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] {
    carriedOn = true;
    QCoreApplication::exit(0);
  });
  limit.start(10000);
  const int exitCode = App().Run([&] {
    auto form = std::make_unique<TForm1>();
    form->installEventFilter(&counter);
    return form;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(carriedOn);
  EXPECT_EQ(counter.shown, 0);
}

// A form that notes, as the program lets it go, how much text its two notes
// panes hold.
class PaneProbe : public TForm1 {
 public:
  explicit PaneProbe(qsizetype& held) : held_(held) {}
  ~PaneProbe() override { held_ = Memo1->toPlainText().size() + Memo2->toPlainText().size(); }

 private:
  qsizetype& held_;
};

TEST_F(RunTest, TheSessionEndingTheProgramDuringABigLoadEndsItAtOnceWithoutAWindow) {
  // 64 MiB of short lines, which the pane would take whole, and SIGTERM
  // before their load begins: the load stops at its first piece and the
  // panes keep the texts they were built with, instead of the program
  // reading and showing it all first.
  QByteArray line(63, 'x');
  line += '\n';
  QFile notes(QStringLiteral("luxnecesa.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  for (int i = 0; i < (1 << 20); ++i) notes.write(line);
  notes.close();
  ShowCounter counter;
  // Should the program carry on to its loop, the loop is ended at once so
  // that the test ends and says so; the timer goes with the test.
  bool carriedOn = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] {
    carriedOn = true;
    QCoreApplication::exit(0);
  });
  limit.start(0);
  qsizetype asBuilt = 0;
  {
    const TForm1 built;
    asBuilt = built.Memo1->toPlainText().size() + built.Memo2->toPlainText().size();
  }
  qsizetype held = -1;
  const int exitCode = App().Run([&] {
    auto form = std::make_unique<PaneProbe>(held);
    form->installEventFilter(&counter);
    raise(SIGTERM);
    return form;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(carriedOn);
  EXPECT_EQ(counter.shown, 0);
  EXPECT_EQ(held, asBuilt);
}

TEST(LocaleTest, ALocaleChangeReadsTheDecimalSeparatorAgain) {
  qputenv("LC_ALL", "C");
  SetDecimalSeparator(',');
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(&App(), &change);
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST(DisplayTest, WithoutADisplayTheProgramSaysSoInOneLine) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(CONOLUX_BINARY), {});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(program.exitCode(), 0);
  const QString said = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("xvfb-run"))) << said.toStdString();
}

TEST(DisplayTest, ADisplayThatCannotBeOpenedIsSaidSoInOneLineToo) {
  QTemporaryDir runtime;
  const struct {
    const char* variable;
    const char* value;
  } cases[] = {
      {"DISPLAY", ":99"},  // no X server there
      {"QT_QPA_PLATFORM", "bogus"},
      {"WAYLAND_DISPLAY", "dead-socket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CONOLUX_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(said, QStringLiteral("conolux: no display to show the window on (%1=%2 names one "
                                   "that cannot be opened); start it from a desktop session, or "
                                   "on a virtual display with: xvfb-run conolux\n")
                        .arg(QString::fromLatin1(c.variable), QString::fromLatin1(c.value)));
  }
}

}  // namespace
}  // namespace conolux
