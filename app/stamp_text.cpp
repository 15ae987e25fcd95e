/*
 * Turns a save stamp of at least 14 characters into dated "YYYY-MM-DD hh:mm:ss" text; shorter
 * stamps come back unchanged.
 */
#include "app/stamp_text.h"

namespace wenlocke {

QString StampText(const std::string& stamp)
{
    const QString s = QString::fromUtf8(stamp.data(), qsizetype(stamp.size()));
    if (stamp.size() < 14)
        return s;
    return s.mid(0, 4) + '-' + s.mid(4, 2) + '-' + s.mid(6, 2) + ' ' + s.mid(8, 2) + ':' + s.mid(10, 2) + ':' +
           s.mid(12, 2);
}

} // namespace wenlocke
