#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {

// A map whose keys keep the order they were given in. A QVariantMap sorts its keys, so a map that
// must be stored in its own order (the lookup lists, the notifications) is handed to the box store
// in this form, inside a QVariant. It is written as any map is and reads back as a QVariantMap.
using OrderedMap = QList<QPair<QString, QVariant>>;

}  // namespace platform
