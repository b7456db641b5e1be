#pragma once

// The banner across the top of the login window, drawn here so that no picture file is needed.
#include <QPixmap>

QPixmap BannerLogin(const QSize& tamanho);
