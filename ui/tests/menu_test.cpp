// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: captions, automatically assigned access keys, and the keys that
// open the menus and run their items.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/menu_access_keys.h"
#include "ui/tform1.h"

namespace conolux {
namespace {

struct MenuLevel {
  const char* where;
  std::vector<std::pair<const char*, char>> items;  // caption, access key
};

// Every level of the menu with the key each item must get.
const MenuLevel kMenuLevels[] = {
    {"menu bar", {{"Archivo", 'A'}, {"Apuntes", 'P'}, {"Acerca de...", 'C'}}},
    {"Archivo", {{"Salir", 'S'}}},
    {"Apuntes",
     {{"Espectro Electromagnètico", 'E'},
      {"Definiciones y uso de LEDS", 'D'},
      {"Lamparas LED E27", 'L'},
      {"LEDs de alto brillo", 'S'},
      {"Escalas Kelvin de Luz", 'C'},
      {"¿Cuantos LUX necesito 1?", 'U'},
      {"¿Cuantos LUX  necesito 2?", 'A'},
      {"Pasaje de Lumen a Lux", 'P'},
      {"Dravelin (es un Excel)", 'R'}}},
};

QStringList Captions(const MenuLevel& level) {
  QStringList captions;
  for (const auto& [caption, key] : level.items) captions << QString::fromUtf8(caption);
  return captions;
}

TEST(AutomaticAccessKeysTest, GivesEachItemOfTheMenuTableItsKey) {
  for (const MenuLevel& level : kMenuLevels) {
    const QStringList captions = Captions(level);
    const std::vector<qsizetype> positions = AutomaticAccessKeys(captions);
    ASSERT_EQ(positions.size(), level.items.size());
    for (size_t i = 0; i < positions.size(); ++i) {
      ASSERT_GE(positions[i], 0) << captions[i].toStdString();
      EXPECT_EQ(captions[i][positions[i]].toUpper(), QChar(level.items[i].second))
          << level.where << ": " << captions[i].toStdString();
    }
  }
}

TEST(AutomaticAccessKeysTest, PassesOverWhatIsNotADigitOrALetterAToZ) {
  EXPECT_EQ(AutomaticAccessKeys({"¿ñ 1?", "è1", "Éa"}), (std::vector<qsizetype>{3, -1, 1}));
  EXPECT_EQ(AutomaticAccessKeys({"Ab", "ab", "ba", ""}), (std::vector<qsizetype>{0, 1, -1, -1}));
}

TEST(AutomaticAccessKeysTest, MarksTheKeyInTheActionTextAndKeepsAmpersands) {
  QAction first(QStringLiteral("Sal & pimienta")), second(QStringLiteral("&"));
  GiveAutomaticAccessKeys({&first, &second});
  EXPECT_EQ(first.text(), QStringLiteral("&Sal && pimienta"));
  EXPECT_EQ(second.text(), QStringLiteral("&&"));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The documents are there to be opened, in a working folder of the test's own.
    previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (const char* document :
         {"espectro.pdf", "usodeLED.pdf", "BombillasLED27.pdf", "LEDSALTABRILLO.pdf",
          "escalaskelvin.pdf", "CuantosLumenesNecesito.pdf", "CuantosLuxdebotenerDUREDAVE1.pdf",
          "EquivalenciaLumenLux.pdf", "Dravelin.xls"}) {
      QFile file(QString::fromLatin1(document));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    form.SetDocumentOpener([this](const QUrl& url, const std::function<void()>&) {
      opened << url.fileName();
    });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  QList<QList<QAction*>> Levels() const {
    return {form.MainMenu1->actions(), form.Archivo1->actions(), form.Teora1->actions()};
  }

  void TearDown() override { QDir::setCurrent(previous); }

  QTemporaryDir folder;
  QString previous;
  TForm1 form;
  QStringList opened;
};

TEST_F(MenuTest, ItemsCarryTheirCaptionsWithTheKeyMarked) {
  const QList<QList<QAction*>> levels = Levels();
  ASSERT_EQ(levels.size(), std::ssize(kMenuLevels));
  for (qsizetype l = 0; l < levels.size(); ++l) {
    const MenuLevel& expected = kMenuLevels[l];
    ASSERT_EQ(levels[l].size(), std::ssize(expected.items)) << expected.where;
    for (qsizetype i = 0; i < levels[l].size(); ++i) {
      const QString text = levels[l][i]->text();
      QString caption = text;
      caption.remove(caption.indexOf(u'&'), 1);
      EXPECT_EQ(caption, QString::fromUtf8(expected.items[i].first));
      EXPECT_EQ(QKeySequence::mnemonic(text),
                QKeySequence(Qt::ALT | Qt::Key(expected.items[i].second)))
          << text.toStdString();
    }
  }
  EXPECT_EQ(form.Acercade1->menu(), nullptr);
}

TEST_F(MenuTest, AltPThenUOpensTheFirstLuxDocument) {
  QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Teora1->isVisible(); }));
  QTest::keyClick(form.Teora1, Qt::Key_U);
  EXPECT_EQ(opened, QStringList({"CuantosLumenesNecesito.pdf"}));
  EXPECT_FALSE(form.Teora1->isVisible());
}

TEST_F(MenuTest, AccessKeysInTheApuntesMenuRunTheirItems) {
  const std::pair<Qt::Key, const char*> cases[] = {
      {Qt::Key_A, "CuantosLuxdebotenerDUREDAVE1.pdf"},
      {Qt::Key_S, "LEDSALTABRILLO.pdf"},
      {Qt::Key_C, "escalaskelvin.pdf"},
      {Qt::Key_R, "Dravelin.xls"},
  };
  for (const auto& [key, document] : cases) {
    opened.clear();
    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Teora1->isVisible(); }));
    QTest::keyClick(form.Teora1, key);
    EXPECT_EQ(opened, QStringList({document}));
  }
}

// Salir ends the application's event loop with exit code 0, so it is chosen
// inside a running one. (Ending the application with no loop running would
// also make every later modal box return at once, in this test program.)
TEST_F(MenuTest, AltAThenSChoosesSalir) {
  QSignalSpy salir(form.Salir1, &QAction::triggered);
  bool menuShown = false;
  QTimer::singleShot(0, [&] {
    QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
    menuShown = QTest::qWaitFor([&] { return form.Archivo1->isVisible(); });
    QTest::keyClick(form.Archivo1, Qt::Key_S);
  });
  QTimer giveUp;  // ends the loop with another code if Salir does not
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  giveUp.start(60000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(salir.count(), 1);
}

TEST_F(MenuTest, AltCShowsTheAboutBoxAtOnce) {
  QString caption;
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    caption = about->windowTitle();
    about->accept();
  });
  QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(caption, QStringLiteral("Information"));
}

}  // namespace
}  // namespace conolux
