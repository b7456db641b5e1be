/*
 * Builds the seven register buttons in a row, 91 by 41 pixels each.
 */
#include "ui/uFrameBotaoHorizontal.h"

TFrameBotaoHorizontal::TFrameBotaoHorizontal(QWidget* parent)
    : TFrameBotoes(Disposicao::Horizontal, QSize(91, 41), parent) {}
