#pragma once

// The database password of a tool or a service. A password typed on the command line is seen by
// every user of the machine (ps, /proc), so it may also come from a file or from ISC_PASSWORD.
#include <QString>

// The file's first line when a file is named; otherwise ISC_PASSWORD when set; otherwise the
// fallback. A file that cannot be read throws std::runtime_error, in Portuguese.
QString SenhaBanco(const QString& arquivo, const QString& padrao);
