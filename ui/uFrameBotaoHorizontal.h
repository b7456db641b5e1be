#pragma once

// The register buttons side by side: 91 × 41 each, picture above the caption, hand cursor.
#include "ui/uFrameBotoes.h"

class TFrameBotaoHorizontal : public TFrameBotoes {
    Q_OBJECT
public:
    explicit TFrameBotaoHorizontal(QWidget* parent = nullptr);
};
