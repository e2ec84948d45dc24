// The main program: its whole start and message loop are appsetup::run.

#include "app/AppSetup.h"

int main(int argc, char** argv) {
    return appsetup::run(argc, argv);
}
