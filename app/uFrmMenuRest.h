#pragma once

// The main window of the program.
#include <QMainWindow>

class TFrmMenuRest : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMenuRest(QWidget* parent = nullptr);
};
