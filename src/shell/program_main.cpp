// The program: the application object, the main window and its dialogs, and
// the event loop until the main window closes.
#include <QApplication>
#include <QThreadPool>

#include "editor/NewPhase.h"
#include "editor/editor.h"
#include "platform/whole_file.h"
#include "shell/main.h"
#include "shell/options.h"

static int ProgramMain(int argc, char** argv) {
  // Before anything is written: the defaults of "options.dat" are written
  // while the options dialog is created.
  IgnoreFileSizeSignal();
  QApplication App(argc, argv);
  // The toolkit splits some large fills of a repaint (a scroll bar drawn
  // anew, say) over its shared pool of threads; they end as soon as that
  // work is done instead of idling for half a minute, so that the program
  // keeps the threads it runs a fight with.
  QThreadPool::globalInstance()->setExpiryTimeout(0);
  EditorInitialization();
  Form1 = new TForm1;
  Form2 = new TForm2(Form1);
  // The options dialog loads the settings into both figures, so it follows
  // the main window, which creates them.
  Form3 = new TForm3(Form1);
  Form1->show();
  // Ask for the focus: the first activation gives the figures their colours,
  // and without a window manager nothing else would activate the window.
  Form1->activateWindow();
  const int Result = App.exec();
  delete Form3;
  Form3 = nullptr;
  delete Form2;
  Form2 = nullptr;
  delete Form1;
  Form1 = nullptr;
  EditorFinalization();
  return Result;
}

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
