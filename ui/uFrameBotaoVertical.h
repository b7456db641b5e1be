#pragma once

// The register buttons stacked on the right of a window: 134 × 25 each, hand cursor.
#include "ui/uFrameBotoes.h"

class TFrameBotaoVertical : public TFrameBotoes {
    Q_OBJECT
public:
    explicit TFrameBotaoVertical(QWidget* parent = nullptr);
};
