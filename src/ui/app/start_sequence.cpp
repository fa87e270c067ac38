#include "ui/app/start_sequence.h"

#include <QApplication>

int runTavoPlin(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}
