// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts that travel with the program are registered from its folder, and
// nothing else found there is taken for one.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/bundled_fonts.h"

namespace conolux {
namespace {

TEST(BundledFontsTest, RegistersTheTrueTypeFilesOfTheFolderAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The same face twice (the family is reported once), a file that only has
  // the name of a font, and a font that is not a .ttf file.
  const QString dejavu = QStringLiteral(CONOLUX_DEJAVU_DIR);
  ASSERT_TRUE(QFile::copy(dejavu + "/DejaVuSansCondensed.ttf", folder.filePath("a.ttf")));
  ASSERT_TRUE(QFile::copy(dejavu + "/DejaVuSansCondensed-Bold.ttf", folder.filePath("b.ttf")));
  ASSERT_TRUE(QFile::copy(dejavu + "/DejaVuSansMono.ttf", folder.filePath("mono.otf")));
  QFile broken(folder.filePath("broken.ttf"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a font\n");
  broken.close();

  // Qt names a face by both of its family names: "DejaVu Sans Condensed" is
  // also "DejaVu Sans".
  const QString families = RegisterBundledFonts(folder.path()).join(u'|');
  EXPECT_EQ(families.toStdString(), "DejaVu Sans|DejaVu Sans Condensed");
}

TEST(BundledFontsTest, AMissingFolderRegistersNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  EXPECT_TRUE(RegisterBundledFonts(folder.filePath(QStringLiteral("fonts"))).isEmpty());
  EXPECT_TRUE(RegisterBundledFonts(folder.path()).isEmpty());
}

}  // namespace
}  // namespace conolux
