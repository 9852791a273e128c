// Find, printing, the Customize dialog, help and About: the handlers of the main window that
// belong to the tools.
#include "app/Main_Unit.h"

void TForm1::FilePrint() {}

void TForm1::FilePrinterSetup() {}

void TForm1::Suchen1Click() {}

void TForm1::Find() {}

void TForm1::StartUpSet() {}

void TForm1::CallHelp() {}

void TForm1::AboutClick() {}

void TForm1::FormPaint() {
    if (!FirstPaint) return;
    FirstPaint = false;
}
