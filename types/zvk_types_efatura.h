#pragma once
// E-invoice records shared with the shell (the endpoint records filled at login).

#include <QString>

struct TEFtrConnInfo {
    bool cnn_efatura_testLinkiKullan = false;
    bool cnn_UseWSDL = false;
    QString cnn_defWSDL;
    QString cnn_defURL;
};

struct TEIrsConnInfo {
    bool cnn_UseWSDL = false;
    QString cnn_defWSDL;
    QString cnn_defURL;
};
