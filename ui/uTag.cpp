/*
 * Keeps an integer on any QObject as a dynamic property.
 */
#include "ui/uTag.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* kPropriedade = "tag";
}

int Tag(const QObject* objeto) {
    // An unset property gives an invalid QVariant, which toInt turns into 0.
    return objeto->property(kPropriedade).toInt();
}

void DefineTag(QObject* objeto, int tag) {
    objeto->setProperty(kPropriedade, tag);
}
