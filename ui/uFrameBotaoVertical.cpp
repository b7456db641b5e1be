/*
 * Builds the seven register buttons in a column, 134 by 25 pixels each.
 */
#include "ui/uFrameBotaoVertical.h"

TFrameBotaoVertical::TFrameBotaoVertical(QWidget* parent)
    : TFrameBotoes(Disposicao::Vertical, QSize(134, 25), parent) {}
