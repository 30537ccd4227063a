// Widget tests need one QApplication for the whole run. They never need a
// display or a sound card: unless told otherwise they run on the offscreen
// platform with OpenAL's null output, also when CTest lists them at build time.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/whole_file.h"

int main(int argc, char** argv) {
  // Set up as the program sets itself up, so a test under a file-size limit
  // meets what the program meets.
  IgnoreFileSizeSignal();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("ALSOFT_DRIVERS")) qputenv("ALSOFT_DRIVERS", "null");
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
