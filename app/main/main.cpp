/*
 * Passes the command line to the desktop shell, whose result becomes the exit code.
 */
#include "app/DesktopApp.h"

int main(int argc, char** argv) {
    return getDesktopApp().run(argc, argv);
}
